// Copies of deleted spam, kept in the folder "SPAM" of the data folder when meiwakuSave2File
// is 1, one mail file per message:
//
//   SPAM/[20240131 090507123] Big Sale■ today.eml
//
// The name is the local time to the millisecond and the subject made safe for a file name.
// When that name is taken, the copy is "... (2).eml", "... (3).eml" and so on: both are kept.
// A copy is complete before the message is deleted on the server: it is written to a
// temporary file and renamed, so a failure never leaves half a message under the real name.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "core/local_time.h"

namespace pelimo {

inline constexpr const char* kSpamFolderName = "SPAM";

// The local time, to the millisecond.
using ArchiveTime = LocalDateTime;

// The local time for archive names; the program reads the system clock (SystemArchiveClock,
// platform/archive_clock.h), tests a fixed one.
class ArchiveClock {
 public:
  virtual ~ArchiveClock() = default;
  virtual ArchiveTime Now() = 0;
};

// "[yyyymmdd hhnnsszzz] " + SanitizeFileName(subject) + ".eml".
std::string SpamArchiveFileName(const ArchiveTime& time, std::string_view subject);

// The folder "SPAM" in `dataFolder` (a path ending in a separator), with a separator at the
// end.
std::string SpamFolderPath(const std::string& dataFolder);

// The folder could not be made or the copy could not be written. Nobody on the way catches
// it: the message stays on the server and the application error handler reports it.
class SpamArchiveError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Writes `message` (the retrieved mail as it came from the server) to the archive folder,
// creating the folder when missing. Returns the full path of the file.
// Throws SpamArchiveError.
std::string SaveSpamCopy(const std::string& dataFolder, const ArchiveTime& time,
                         std::string_view subject, std::string_view message);

}  // namespace pelimo
