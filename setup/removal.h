// Removing an installation: the registry keys the information file names, the installed
// files, the install and data folders (asking about files setup did not put there), the
// Uninstall key and the shortcuts. And the old way of deleting a file at the next start of
// Windows, for systems without delayed deletion.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/app/prompts.h"
#include "setup/entries.h"
#include "setup/install.h"
#include "setup/machine.h"
#include "setup/setup_info.h"

namespace pelimo::setup {

struct RegKey {
  RegRoot root;
  std::string subkey;
};

// A Reg entry: "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE" or "HKEY_CLASSES_ROOT" exactly so,
// a backslash and the subkey. Because the information file lies beside the installed program
// and could be replaced, only keys of the product itself are accepted: some part of the
// subkey's path must be the product's Folder or Title (or, for a class name, start with it and
// a dot). nullopt for anything else, a bare root included.
std::optional<RegKey> ParseRegEntry(std::string_view value, const SetupInfo& info);

// Deletes a key and everything below it. A subkey that cannot be deleted is stepped over, so
// the walk always ends. Failures are not reported.
void DeleteKeyTree(SetupRegistry& registry, RegRoot root, const std::string& subkey);

// The main program's data folder under the user's application data.
std::string DataFolderOf(const ShellFolders& shell);

class Removal {
 public:
  Removal(const SetupInfo& info, const SetupPlace& place, const ShellFolders& shell,
          SetupFiles& files, SetupRegistry& registry, ShortcutMaker& links, Prompts& prompts,
          DeleteConfirmation& confirm);

  // Everything; true when nothing was left behind.
  bool RemoveInstallation();

  // Deletes `folder` (ending in a backslash) with what is in it, asking about each file
  // until the user answers "delete all". False when the user cancelled.
  bool DeleteTree(const std::string& folder);

  // Text 1010 when removal has finished.
  std::string FinalText(bool removed) const;

 private:
  bool DeleteListedFile(const std::string& path);

  const SetupInfo& info_;
  const SetupPlace& place_;
  const ShellFolders& shell_;
  SetupFiles& files_;
  SetupRegistry& registry_;
  ShortcutMaker& links_;
  Prompts& prompts_;
  DeleteConfirmation& confirm_;
  bool deleteAll_ = false;
  bool result_ = true;
};

// The question of dialog 111 for one file.
std::string DeleteQuestion(const std::string& path);

// True for a file removal deletes without asking: a Windows help index ("*.gid").
bool IsHelpIndexFile(std::string_view name);

// WININIT.INI with the file added to its [Rename] section as "NUL=<short path>", the way
// Windows before delayed deletion removed a file at its next start. The section is moved to
// the end of the file (over a trailing end-of-file mark 0x1A). nullopt, and the file is left
// alone, when the section's entries already exceed 30000 bytes.
std::optional<std::string> ScheduleWininitDeletion(std::string_view wininit,
                                                   std::string_view shortPath);

}  // namespace pelimo::setup
