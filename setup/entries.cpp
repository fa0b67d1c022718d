/*
 * Resolves an information-file entry into its source, destination and flags, and checks that a
 * relative destination cannot leave its folder.
 */
#include "setup/entries.h"

#include <cctype>

namespace pelimo::setup {

bool StaysInsideFolder(std::string_view relative) {
  if (relative.empty()) return false;
  if (relative.find(':') != std::string_view::npos) return false;  // drives and streams
  if (relative.front() == '\\' || relative.front() == '/') return false;
  std::size_t start = 0;
  // The <= makes the part after the last separator get checked. For "a\..\b" the part ".." returns
  // false.
  while (start <= relative.size()) {
    std::size_t end = relative.find_first_of("\\/", start);
    if (end == std::string_view::npos) end = relative.size();
    const std::string_view part = relative.substr(start, end - start);
    // Empty parts ("a\\b") are harmless; a part of only dots and blanks is "." or ".." to
    // Windows, which drops trailing dots and blanks from names.
    if (!part.empty() && part.find_first_not_of(". ") == std::string_view::npos) return false;
    start = end + 1;
  }
  return true;
}

FileEntry ResolveFileEntry(const SetupInfo& info, const SetupPlace& place, int k) {
  FileEntry entry;
  if (k == kSetupProgramEntry || k == kSetupInfoEntry) {
    entry.source = k == kSetupProgramEntry ? place.setupName : SetupInfoName(place.setupName);
    entry.destination = place.installFolder + entry.source;
    return entry;
  }
  // An entry number out of range gives an empty entry, whose empty destination means the entry
  // does not exist.
  if (k < 1 || k > static_cast<int>(info.entries.size())) return entry;
  const std::string& value = info.entries[k - 1];

  const std::size_t comma = value.find(',');
  entry.source = value.substr(0, comma);
  // "src,dest" splits at the first comma. With no comma, the destination is the whole value, the
  // same as the source.
  std::string destPart = comma == std::string::npos ? value : value.substr(comma + 1);
  // Entry 1 may carry a third field: "p.exe,p.exe,/min" gives the arguments "/min" and the
  // destination "p.exe".
  if (k == 1) {
    const std::size_t argsComma = destPart.find(',');
    if (comma != std::string::npos && argsComma != std::string::npos) {
      entry.arguments = destPart.substr(argsComma + 1);
      destPart.resize(argsComma);
    }
  }
  // "src," with nothing after the comma installs under the source's name.
  if (destPart.empty()) destPart = entry.source;

  std::string folder = place.installFolder;
  // "W!" or "w!" sends the file to the Windows folder. Any other letter, as in "S!x.dll", sends it
  // to the system folder.
  if (destPart.size() >= 2 && destPart[1] == '!' &&
      std::isalpha(static_cast<unsigned char>(destPart[0]))) {
    const bool windows = destPart[0] == 'W' || destPart[0] == 'w';
    folder = windows ? place.windowsFolder : place.systemFolder;
    entry.inSystemFolder = !windows;
    destPart.erase(0, 2);
  }
  // The check runs after the two-character prefix is removed, on the part that is actually
  // appended.
  entry.refused = !StaysInsideFolder(destPart);
  entry.destination = folder + destPart;
  return entry;
}

}  // namespace pelimo::setup
