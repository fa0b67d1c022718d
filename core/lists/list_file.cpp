/*
 * Converts list files between CP932 bytes on disk and UTF-8 entries in memory, and reads and saves
 * them through the data-file functions. ParseListText cuts at the first NUL, splits with
 * SplitTextLines and converts each line; FormatListText converts back and ends every entry with CR
 * LF. LoadListFile turns every read failure into an empty list, ReadListFile turns only a missing
 * file into one, and SaveListFile reads the file again first so that an unreadable file is refused
 * rather than overwritten.
 */
#include "core/lists/list_file.h"

#include "core/files.h"
#include "core/text/cp932.h"

namespace pelimo {

std::vector<std::string> SplitTextLines(std::string_view bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\r' && bytes[i] != '\n') continue;
    lines.emplace_back(bytes.substr(start, i - start));
    // CR LF counts as one line end: for "a\r\nb", i stops at 1, skips to 2, start becomes 3,
    // giving "a" and "b".
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    start = i + 1;
  }
  // When the text ends in a line end, start equals the size here, so no empty last line is added.
  if (start < bytes.size()) lines.emplace_back(bytes.substr(start));
  return lines;
}

std::vector<std::string> ParseListText(std::string_view cp932) {
  if (const auto nul = cp932.find('\0'); nul != std::string_view::npos) {
    cp932 = cp932.substr(0, nul);
  }
  std::vector<std::string> lines = SplitTextLines(cp932);
  for (auto& line : lines) line = Cp932ToUtf8(line);
  return lines;
}

std::string FormatListText(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& line : lines) {
    out += Utf8ToCp932(line);
    out += "\r\n";
  }
  return out;
}

std::optional<UnstorableEntry> FindUnstorableEntry(const std::vector<std::string>& lines) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (const auto missing = FirstCharWithoutCp932Form(lines[i])) {
      return UnstorableEntry{i, *missing};
    }
  }
  return std::nullopt;
}

std::vector<std::string> LoadListFile(const std::string& dataFolder, std::string_view fileName) {
  const auto bytes = ReadDataFile(dataFolder + std::string(fileName));
  if (!bytes.ok()) return {};
  return ParseListText(*bytes);
}

FileResult<std::vector<std::string>> ReadListFile(const std::string& dataFolder,
                                                  std::string_view fileName) {
  const auto bytes = ReadDataFile(dataFolder + std::string(fileName));
  if (bytes.ok()) return ParseListText(*bytes);
  if (bytes.status().kind() == FileErrorKind::kMissing) return std::vector<std::string>();
  return bytes.status();
}

ListSaveResult SaveListFile(const std::string& dataFolder, std::string_view fileName,
                            const std::vector<std::string>& lines) {
  const std::string path = dataFolder + std::string(fileName);
  // The bytes are thrown away; only a failure other than kMissing stops the save.
  if (const auto now = ReadDataFile(path);
      !now.ok() && now.status().kind() != FileErrorKind::kMissing) {
    return {FileErrorKind::kRefused,
            now.status().reason() + "。上書きすると内容が失われるため、保存しません"};
  }
  // A missing file passes the check above and is created by the atomic write.
  return SaveFileAtomically(path, FormatListText(lines));
}

std::string CannotWriteMessage(std::string_view path) {
  return std::string(path) + " に書き込めません";
}

}  // namespace pelimo
