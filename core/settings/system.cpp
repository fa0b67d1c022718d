#include "core/settings/system.h"

namespace pelimo {
namespace {

constexpr std::string_view kMailClientsKey = "Software\\Clients\\Mail";

}  // namespace

std::string ProgramPathFromCommand(std::string_view command) {
  std::string upper(command);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  const auto exe = upper.find(".EXE");
  if (exe == std::string::npos) return std::string(command);
  std::string path;
  for (char c : command.substr(0, exe + 4)) {
    if (c != '"') path += c;
  }
  return path;
}

std::string DefaultMailerPathFromRegistry(RegistryReader& registry) {
  using Root = RegistryReader::Root;
  const auto client = registry.ReadString(Root::LocalMachine, kMailClientsKey, "");
  if (!client) return {};
  const std::string commandKey =
      std::string(kMailClientsKey) + "\\" + *client + "\\shell\\open\\command";
  const std::string command =
      registry.ReadString(Root::LocalMachine, commandKey, "").value_or(std::string());
  return ProgramPathFromCommand(registry.ExpandEnvironmentVariables(command));
}

}  // namespace pelimo
