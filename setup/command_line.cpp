/*
 * Turns setup's argument string into a SetupCommand and builds the argument string for the second
 * removal stage.
 */
#include "setup/command_line.h"

#include "core/text/ascii.h"

namespace pelimo::setup {

SetupCommand ParseSetupCommandLine(std::string_view arguments) {
  std::string_view rest = TrimBlanks(arguments);
  if (rest.starts_with('/')) rest.remove_prefix(1);
  SetupCommand command;
  // A leading r or R, with or without the slash, selects the first stage; the rest is ignored.
  if (rest.starts_with('r') || rest.starts_with('R')) {
    command.mode = SetupMode::kLaunch;
  } else if (rest.starts_with("x ")) {
    std::string_view path = TrimBlanks(rest.substr(2));
    // Quotes around the path are accepted too, though the first stage writes none.
    if (path.size() >= 2 && path.front() == '"' && path.back() == '"') {
      path = path.substr(1, path.size() - 2);
    }
    if (!path.empty()) {
      command.mode = SetupMode::kUninstall;
      command.path = std::string(path);
    }
  }
  return command;
}

std::string UninstallerArguments(std::string_view installedPath) {
  return "x " + std::string(installedPath);
}

}  // namespace pelimo::setup
