// setup.exe's three ways of running: the install wizard, the launcher of removal ("/r"), and
// removal itself ("x" and the installed setup program's path).
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "setup/win32/setup_services.h"

namespace pelimo::setup::win32 {

// The product of the information file beside `setupPath` (setup.exe -> setup.INF), with the
// machine's folders and the proposed install folder. nullopt when the file is missing or
// lacks its title or folder.
std::optional<SetupProduct> LoadSetupInfo(const std::string& setupPath, SetupRegistry& registry);

// The message shown, without an owner, when that fails.
inline constexpr const char* kBrokenSetupInfo = "設定ファイルが壊れているか、または見つかりません。";

// The machine as it is: real files, registry, links and boxes, the running main program
// closed by its window, programs started for real.
SetupServices RealServices();

// "/r": closes the main program, copies this program into the system folder and starts that
// copy to remove the installation this program belongs to. False (after telling the user)
// when the copy cannot be started.
bool LaunchUninstaller(const SetupProduct& product, const std::string& ownPath,
                       const SetupServices& services);

// The whole program for its command line; the process's exit code.
int RunSetupProgram(HINSTANCE instance, const std::string& arguments);

}  // namespace pelimo::setup::win32
