// What the setup program was asked to do by its command line (without the program's name).
//   (nothing, or anything else)   the install wizard
//   /r  r  R                      removal, first stage: start a copy of setup from the
//                                 system folder (the installed file cannot delete itself)
//   x <path>                      removal, second stage: remove the installation whose setup
//                                 program is <path>
#pragma once

#include <string>
#include <string_view>

namespace pelimo::setup {

enum class SetupMode { kInstall, kLaunch, kUninstall };

struct SetupCommand {
  SetupMode mode = SetupMode::kInstall;
  std::string path;  // Uninstall: the installed setup program
};

SetupCommand ParseSetupCommandLine(std::string_view arguments);

// The second stage's command line for the installed setup program at `installedPath`.
std::string UninstallerArguments(std::string_view installedPath);

}  // namespace pelimo::setup
