// The setup information file beside the setup program (setup.INF beside setup.exe): the
// product's title and folder, the files to copy, the menu group and the registry keys that
// removal deletes. Shift_JIS (CP932), read with the private-profile rules.
//
//   [Install]
//   Title=Pelimo               captions, texts, shortcut names, uninstall display name
//   Folder=Pelimo              install folder under "\Program Files\" ("\Tools": under the root)
//   TSR=1                      a resident program: no shortcut page, always a startup shortcut
//   Open=Readme.txt            opened with the shell when the wizard finishes
//   1=Pelimo.exe               file entries 1, 2, ... up to the first missing number
//   2=Katanuki.dll,lib\K.dll   source,dest   (dest below the install folder)
//   3=,old.dll                 empty source: delete old.dll from the install folder
//   4=x.dll,W!x.dll            into the Windows folder; any other letter: the system folder
//   [Group]
//   1=Pelimo,Pelimo.exe        caption,target[,arguments] of one program-menu shortcut
//   [Reg]
//   1=HKEY_CURRENT_USER\Software\Pelimo     a key tree removal deletes
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelimo::setup {

struct SetupInfo {
  std::string Title;
  std::string Folder;
  bool resident = false;  // TSR
  std::string Open;
  std::vector<std::string> entries;  // Install 1, 2, ... (index 0 holds entry 1)
  std::vector<std::string> groups;   // Group 1, 2, ...
  std::vector<std::string> regKeys;  // Reg 1, 2, ...
};

// Parses the file's bytes. nullopt when Title or Folder is missing or empty.
std::optional<SetupInfo> ParseSetupInfo(std::string_view cp932Bytes);

// The information file's name for a setup program's file name: its last three characters
// replaced by "INF".
std::string SetupInfoName(std::string_view programName);

// The folder part of a path, up to and including its last backslash; and the rest.
std::string FolderOfPath(std::string_view path);
std::string NameOfPath(std::string_view path);

// Where a first installation goes: "\Program Files\" + Folder on the Windows folder's drive
// ("c:" when that has no drive letter), or the drive root when Folder starts with a
// backslash. Ends in a backslash.
std::string DefaultInstallFolder(std::string_view windowsFolder, std::string_view folderValue);

// The product's key under HKEY_LOCAL_MACHINE that the system's program list reads.
std::string UninstallKeyPath(std::string_view folderValue);

// The command the program list runs to remove the product: the installed setup program,
// quoted, and " /r".
std::string UninstallString(std::string_view installFolder, std::string_view setupName);

// The folder of the program an UninstallString names (ending in a backslash), so that a
// re-installation goes where the product already is; empty when it names no folder.
std::string InstallFolderFromUninstallString(std::string_view command);

// The Uninstall value names.
inline constexpr const char* kDisplayName = "DisplayName";
inline constexpr const char* kUninstallStringName = "UninstallString";

}  // namespace pelimo::setup
