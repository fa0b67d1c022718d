/*
 * Finds the program file of the default mail client through the registry: the default value of the
 * mail-clients key names the client, that client's open command is read and its environment
 * references expanded, and ProgramPathFromCommand cuts the program path from it.
 */
#include "core/settings/system.h"

namespace pelimo {

std::string ProgramPathFromCommand(std::string_view command) {
  std::string upper(command);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  // The search runs on an upper-case copy so ".exe" in any case matches, while the cut takes the
  // original letters; "\"C:\\Mail\\m.exe\" /x" gives C:\Mail\m.exe.
  const auto exe = upper.find(".EXE");
  if (exe == std::string::npos) return std::string(command);
  std::string path;
  for (char c : command.substr(0, exe + 4)) {
    if (c != '"') path += c;
  }
  return path;
}

std::string MailClientProgramPath(RegistryReader& registry, std::string_view client) {
  const std::string commandKey =
      std::string(kMailClientsKey) + "\\" + std::string(client) + "\\shell\\open\\command";
  const std::string command =
      registry.ReadString(RegistryReader::Root::kLocalMachine, commandKey, "").value_or(std::string());
  return ProgramPathFromCommand(registry.ExpandEnvironmentVariables(command));
}

std::string DefaultMailerPathFromRegistry(RegistryReader& registry) {
  const auto client = registry.ReadString(RegistryReader::Root::kLocalMachine, kMailClientsKey, "");
  if (!client) return {};
  return MailClientProgramPath(registry, *client);
}

}  // namespace pelimo
