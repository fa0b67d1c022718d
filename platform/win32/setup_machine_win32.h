// The setup program's machine on Windows: files, the registry, shell links (IShellLinkW),
// the folders it installs into, and deleting a file at the next start of Windows.
#pragma once

#include <string>

#include "setup/install.h"
#include "setup/machine.h"

namespace pelimo::win32 {

class Win32SetupFiles : public setup::SetupFiles {
 public:
  bool FileExists(const std::string& path) override;
  bool FolderExists(const std::string& path) override;
  setup::FileResult CopyOver(const std::string& from, const std::string& to) override;
  setup::FileResult MoveOver(const std::string& from, const std::string& to) override;
  setup::FileResult RemoveFile(const std::string& path) override;
  setup::FileResult SetNormalAttributes(const std::string& path) override;
  setup::FileResult CreateFolder(const std::string& path) override;
  setup::FileResult RemoveFolder(const std::string& path) override;
  std::vector<setup::FolderEntry> ListFolder(const std::string& folder) override;
  std::optional<std::uint64_t> FreeBytes(const std::string& folder) override;
};

class Win32SetupRegistry : public setup::SetupRegistry {
 public:
  std::optional<std::string> ReadString(setup::RegRoot root, const std::string& key,
                                        const std::string& name) override;
  bool WriteString(setup::RegRoot root, const std::string& key, const std::string& name,
                   const std::string& value) override;
  std::optional<std::string> SubkeyAt(setup::RegRoot root, const std::string& key,
                                      int index) override;
  bool DeleteKey(setup::RegRoot root, const std::string& key) override;
};

class Win32ShortcutMaker : public setup::ShortcutMaker {
 public:
  bool CreateLink(const setup::ShellLink& link) override;
};

// The Windows and system folders, each ending in a backslash.
std::string WindowsFolderPath();
std::string SystemFolderPath();

// The user's program menu, desktop, startup and application-data folders, and the all-users
// program menu when it exists.
setup::ShellFolders QueryShellFolders(const std::string& windowsFolder);

// The running program's own file.
std::string OwnProgramPath();

// Asks Windows to delete the file at its next start. Where the system has no such request
// (Windows 95/98/Me), the file is entered in WININIT.INI instead. False when neither worked.
bool DeleteAtReboot(const std::string& path);

}  // namespace pelimo::win32
