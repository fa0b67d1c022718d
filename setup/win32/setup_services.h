// What the wizard and the uninstaller window work with: the product, its places, and the
// machine. setup.exe passes the real machine; the tests under Wine pass the real machine with
// parts replaced (a free-space query, recorded questions, no programs started).
#pragma once

#include <functional>
#include <string>

#include "core/app/prompts.h"
#include "setup/install.h"
#include "setup/machine.h"
#include "setup/setup_info.h"

namespace pelimo::setup::win32 {

struct SetupServices {
  SetupFiles* files = nullptr;
  SetupRegistry* registry = nullptr;
  ShortcutMaker* links = nullptr;
  // Null: real message boxes owned by the window on screen, captioned with the title.
  Prompts* prompts = nullptr;
  // Null: dialog 111.
  DeleteConfirmation* confirm = nullptr;
  // Closes a running main program before its files are replaced or removed.
  std::function<void()> closeRunningProgram;
  // Starts a program in a folder, and opens a file or address with its default program.
  std::function<void(const std::string& program, const std::string& folder)> startProgram;
  std::function<void(const std::string& target)> openWithShell;
};

struct SetupProduct {
  SetupInfo info;
  SetupPlace place;
  ShellFolders shell;
};

}  // namespace pelimo::setup::win32
