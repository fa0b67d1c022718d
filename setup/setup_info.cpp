/*
 * Reads the setup information file, profile-format text in CP932, into a SetupInfo, and derives
 * the paths and registry strings that setup and removal share. ParseSetupInfo cuts each [Install]
 * value to a CP932 byte limit before converting it to UTF-8, and collects the numbered entries of
 * [Install], [Group] and [Reg]. The path helpers work on backslash paths. UninstallString and
 * InstallFolderFromUninstallString are built to match, so the folder written at install is found
 * again when setup next proposes a folder.
 */
#include "setup/setup_info.h"

#include "core/settings/profile_file.h"
#include "core/text/cp932.h"

namespace pelimo::setup {
namespace {

// The read sizes the format has always had, counted in bytes of the file's encoding.
constexpr std::size_t kTitleBytes = 99;
constexpr std::size_t kFolderBytes = 99;
constexpr std::size_t kOpenBytes = 259;

std::string ReadValue(const ProfileDocument& doc, std::string_view section, std::string_view key,
                      std::size_t maxBytes) {
  const std::optional<std::string> raw = doc.Read(section, key);
  if (!raw) return {};
  // The cut happens before the conversion, so the limit counts CP932 bytes and not UTF-8 bytes.
  return Cp932ToUtf8(CutCp932(*raw, maxBytes));
}

// Entries 1, 2, ... until the first missing number. An entry that is present but empty still
// counts, as the profile functions have always seen it.
std::vector<std::string> ReadNumbered(const ProfileDocument& doc, std::string_view section) {
  std::vector<std::string> values;
  // Numbered values have no byte limit. With keys 1, 2 and 4, the result holds two values.
  for (int k = 1;; ++k) {
    const std::optional<std::string> raw = doc.Read(section, std::to_string(k));
    if (!raw) break;
    values.push_back(Cp932ToUtf8(*raw));
  }
  return values;
}

}  // namespace

std::optional<SetupInfo> ParseSetupInfo(std::string_view cp932Bytes) {
  const ProfileDocument doc(cp932Bytes);
  SetupInfo info;
  info.Title = ReadValue(doc, "Install", "Title", kTitleBytes);
  info.Folder = ReadValue(doc, "Install", "Folder", kFolderBytes);
  // Title and Folder are both required. Without either, the file is not accepted.
  if (info.Title.empty() || info.Folder.empty()) return std::nullopt;
  // Only a leading '1' turns this on: "1" and "10" give true, "0" and a missing value give false.
  info.resident = ReadValue(doc, "Install", "TSR", kTitleBytes).starts_with('1');
  info.Open = ReadValue(doc, "Install", "Open", kOpenBytes);
  info.entries = ReadNumbered(doc, "Install");
  info.groups = ReadNumbered(doc, "Group");
  info.regKeys = ReadNumbered(doc, "Reg");
  return info;
}

std::string SetupInfoName(std::string_view programName) {
  // The last three characters are replaced, so "SETUP.EXE" gives "SETUP.INF". A name shorter than
  // three gives "INF".
  const std::size_t keep = programName.size() >= 3 ? programName.size() - 3 : 0;
  return std::string(programName.substr(0, keep)) + "INF";
}

std::string FolderOfPath(std::string_view path) {
  // The folder keeps its trailing backslash: "C:\A\b.exe" gives "C:\A\", and a path without a
  // backslash gives an empty string.
  const std::size_t slash = path.find_last_of('\\');
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

std::string NameOfPath(std::string_view path) {
  const std::size_t slash = path.find_last_of('\\');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string DefaultInstallFolder(std::string_view windowsFolder, std::string_view folderValue) {
  const bool hasDrive = windowsFolder.size() >= 2 && windowsFolder[1] == ':';
  std::string folder = hasDrive ? std::string(windowsFolder.substr(0, 2)) : std::string("c:");
  // A Folder value starting with a backslash is placed at the drive root, so "\Soft" gives
  // "C:\Soft\". Otherwise it goes under Program Files, so "Soft" gives "C:\Program Files\Soft\".
  // Without a drive the default is lowercase "c:".
  if (folderValue.starts_with('\\')) {
    folder += "\\";
    folder += folderValue.substr(1);
  } else {
    folder += "\\Program Files\\";
    folder += folderValue;
  }
  if (!folder.ends_with('\\')) folder += '\\';
  return folder;
}

std::string UninstallKeyPath(std::string_view folderValue) {
  return "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + std::string(folderValue);
}

std::string UninstallString(std::string_view installFolder, std::string_view setupName) {
  // "C:\Soft\" with "SETUP.EXE" gives "C:\Soft\SETUP.EXE" in quotes, followed by " /r".
  return "\"" + std::string(installFolder) + std::string(setupName) + "\" /r";
}

std::string InstallFolderFromUninstallString(std::string_view command) {
  std::string_view program = command;
  // A quoted command is read up to its closing quote, or to the end when there is none. An
  // unquoted one is read up to its first space.
  if (program.starts_with('"')) {
    program.remove_prefix(1);
    program = program.substr(0, program.find('"'));
  } else {
    program = program.substr(0, program.find(' '));
  }
  return FolderOfPath(program);
}

}  // namespace pelimo::setup
