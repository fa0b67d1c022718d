// The four list files of the data folder ("SendTo.lst", "Himitu.lst", "Meiwaku.lst",
// "Schedule.lst"): CP932 text, one entry per line, CR LF after every line. In memory every
// entry is UTF-8.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/file_status.h"

namespace pelimo {

inline constexpr const char* kSendToListFile = "SendTo.lst";
inline constexpr const char* kHimituListFile = "Himitu.lst";
inline constexpr const char* kMeiwakuListFile = "Meiwaku.lst";
inline constexpr const char* kScheduleListFile = "Schedule.lst";

// Lines of a text, each ending at CR LF, a bare CR or a bare LF; a last line without a line
// end counts, and a final line end does not start another (empty) line. Bytes are kept as
// they are.
std::vector<std::string> SplitTextLines(std::string_view bytes);

// A list file's CP932 bytes to UTF-8 entries; the text ends at the first NUL byte.
std::vector<std::string> ParseListText(std::string_view cp932);

// UTF-8 entries to the file's bytes: CP932, CR LF after each; no entries give no bytes.
std::string FormatListText(const std::vector<std::string>& lines);

// The entries of `fileName` in `dataFolder` (a folder path ending in a separator); an empty
// list when the file does not exist or cannot be read. For readers only: what is loaded this
// way must never be saved back (an unreadable file would be replaced by an empty list).
std::vector<std::string> LoadListFile(const std::string& dataFolder, std::string_view fileName);

// The entries for an editor that will save them back: an empty list when the file does not
// exist; kUnreadable (with the OS's reason) when it exists but cannot be read, and then the
// list must not be saved.
FileResult<std::vector<std::string>> ReadListFile(const std::string& dataFolder,
                                                  std::string_view fileName);

// The first entry with a character the CP932 file cannot hold (it would be saved as "?"):
// its index and that character; nullopt when every entry can be stored. The settings dialog
// refuses such an entry where the user adds it.
struct UnstorableEntry {
  std::size_t index = 0;
  char32_t character = 0;
};
std::optional<UnstorableEntry> FindUnstorableEntry(const std::vector<std::string>& lines);

// A save's outcome: the file, the step and the OS's reason when it failed.
using ListSaveResult = FileStatus;

// Replaces the file with the entries. A failed save leaves the old file as it was. Refused
// (kRefused) while the file exists but cannot be read: it would be lost.
ListSaveResult SaveListFile(const std::string& dataFolder, std::string_view fileName,
                            const std::vector<std::string>& lines);

// "%s に書き込めません" with the path: the text of every failed write of a data file.
std::string CannotWriteMessage(std::string_view path);

}  // namespace pelimo
