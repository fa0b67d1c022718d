// "_Error.txt" in the data folder: one line per error that reached the application's error
// handler, in CP932.
//
//   [2024/01/31 9:05:07]:Version 178<TAB>EClassName<TAB>message
//
// The first entry of a new file is written without a line end; every later write rewrites
// the file with all entries, each followed by CR LF.
#pragma once

#include <string>
#include <string_view>

#include "core/file_status.h"
#include "core/local_time.h"

namespace pelimo {

inline constexpr const char* kErrorLogFileName = "_Error.txt";

// The user's regional formats, as Windows pictures ("yyyy/MM/dd", "H:mm:ss").
struct DateTimeFormats {
  std::string shortDate = "yyyy/MM/dd";
  std::string longTime = "H:mm:ss";
};

// A date/time picture in the Windows notation: d dd ddd dddd, M MM MMM MMMM, y yy yyyy,
// h hh H HH, m mm, s ss, t tt, g gg (era, left out), '...' literal text; names are the
// Japanese ones. Any other character stands for itself.
std::string FormatDateTimePicture(const LocalDateTime& when, std::string_view picture);

// One entry, CR and LF removed from all of it.
std::string BuildErrorLogEntry(const LocalDateTime& now, const DateTimeFormats& formats,
                               std::string_view errorClass, std::string_view message);

// The outcome of adding an entry: the file, the step and the OS's reason when it failed.
using ErrorLogWriteResult = FileStatus;

// Adds a UTF-8 entry to the log at `logPath`. A log that exists but cannot be read is left
// alone (the entry is lost rather than the log); a failed write leaves the old log intact.
ErrorLogWriteResult AppendErrorLogEntry(const std::string& logPath, std::string_view entry);

// Implemented in platform/: the user's short date and long time formats (Windows), or the
// defaults above.
DateTimeFormats QueryUserDateTimeFormats();

}  // namespace pelimo
