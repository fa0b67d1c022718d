// The installation: the folder page's checks, folder creation, copying one entry, the
// shortcuts and the Uninstall key, and the copying page's chain of steps. The wizard's
// windows only show what these decide.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/app/prompts.h"
#include "setup/entries.h"
#include "setup/machine.h"
#include "setup/setup_info.h"

namespace pelimo::setup {

// The user's shell folders, each ending in a backslash; allUsersPrograms is empty when the
// machine has no such folder.
struct ShellFolders {
  std::string programs;
  std::string desktop;
  std::string startup;
  std::string allUsersPrograms;
  std::string appData;
};

// "\ProgramData\Microsoft\Windows\Start Menu\Programs\" on the Windows folder's drive.
std::string AllUsersProgramsFolder(std::string_view windowsFolder);

// The install folder proposed on the folder page: where an earlier installation's
// UninstallString points, otherwise the default place.
std::string ProposedInstallFolder(const SetupInfo& info, std::string_view windowsFolder,
                                  SetupRegistry& registry);

// Creates each missing level of `folder` (a drive root and levels below it) in turn. Reports
// a level that is a file or cannot be made, and stops there. `created` receives the levels
// made by this call.
bool CreateFolderLevels(const std::string& folder, SetupFiles& files, Prompts& prompts,
                        std::vector<std::string>* created = nullptr);

// Less than this many free bytes on the install drive asks the user first.
inline constexpr std::uint64_t kEnoughFreeBytes = 104857600;  // 100 MiB
bool FreeSpaceIsShort(std::uint64_t freeBytes);
std::string FreeSpaceQuestion(std::uint64_t freeBytes);

// The folder page's Next: the edit's text checked and made into the install folder (ending in
// a backslash), the folder test and the free-space question. nullopt keeps the page.
std::optional<std::string> AcceptInstallFolder(std::string text, SetupFiles& files,
                                               Prompts& prompts);

// Copies (or, with an empty source, deletes) one resolved entry. The new file is copied under
// a temporary name beside the destination and then moved over it, so a copy that fails
// leaves the installed file as it was. Failures are reported; false when it failed.
bool CopyEntry(const FileEntry& entry, const SetupPlace& place, SetupFiles& files,
               Prompts& prompts);

// The temporary name CopyEntry copies to.
std::string CopyTempPath(const std::string& destination);

enum class ShortcutKind { kPrograms, kDesktop, kStartup, kAllUsers };

// Creates or removes the product's shortcuts of one kind.
void UpdateShortcuts(ShortcutKind kind, bool remove, const SetupInfo& info,
                     const SetupPlace& place, const ShellFolders& shell, SetupFiles& files,
                     ShortcutMaker& links);

// DisplayName and UninstallString of the product under the machine's Uninstall key. Failures
// are not reported: the product works without the entry.
void WriteUninstallKey(const SetupInfo& info, const SetupPlace& place, SetupRegistry& registry);

// Deletes a file the way both setup and removal do: a missing file counts as deleted.
FileResult DeleteFileIfPresent(const std::string& path, SetupFiles& files);

// The copying page: steps 0 ... StepCount()-1, run one at a time from the page's messages.
class InstallRun {
 public:
  struct Choices {
    bool startup = true;
    bool desktop = false;
  };
  InstallRun(const SetupInfo& info, const SetupPlace& place, const ShellFolders& shell,
             Choices choices, SetupFiles& files, SetupRegistry& registry, ShortcutMaker& links,
             Prompts& prompts);

  // The progress bar's range is 0 ... StepCount().
  int StepCount() const { return static_cast<int>(info_.entries.size()) + 4; }
  // Runs one step; false when the run stops early (nothing further is done).
  bool RunStep(int step);

  bool failed() const { return failed_; }
  // Text 1008 after the last step.
  std::string FinalText() const;

 private:
  const SetupInfo& info_;
  const SetupPlace& place_;
  const ShellFolders& shell_;
  Choices choices_;
  SetupFiles& files_;
  SetupRegistry& registry_;
  ShortcutMaker& links_;
  Prompts& prompts_;
  bool failed_ = false;
};

}  // namespace pelimo::setup
