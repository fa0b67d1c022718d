// What loading the settings needs to know about the machine: the defaults that come from
// the system rather than from the file. platform/ implements these for Windows (registry,
// monitors, folders) and plainly for POSIX; tests use fakes.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelimo {

// Folders of the run, each ending in a path separator ("\" on Windows).
struct SystemFolders {
  std::string ProgramFolder;  // folder of the running program file
  std::string DataFolder;     // "Pelimo" under the user's application-data folder
  std::string WindowsFolder;  // empty where there is none
  std::string TempFolder;
  std::string SystemFolder;   // empty where there is none
};

class SettingsSystem {
 public:
  virtual ~SettingsSystem() = default;
  // Program path of the system's default mail client; empty when none is registered.
  virtual std::string DefaultMailerPath() = 0;
  virtual int MonitorCount() = 0;
  virtual bool FileExists(const std::string& path) = 0;
};

// Read-only access to the Windows registry: the mail-client lookup and the browser's proxy.
class RegistryReader {
 public:
  enum class Root { kCurrentUser, kLocalMachine };
  virtual ~RegistryReader() = default;
  // A string value of a key ("" names the key's default value). nullopt when the key cannot
  // be opened; an empty text when the key opens but the value is missing.
  virtual std::optional<std::string> ReadString(Root root, std::string_view keyPath,
                                                std::string_view valueName) = 0;
  virtual std::string ExpandEnvironmentVariables(std::string_view text) = 0;
  // At most `maxBytes` of a value's data, whatever its type. nullopt when the key cannot be
  // opened; empty when the value is missing. A reader without binary values opens no key.
  virtual std::optional<std::string> ReadBinary(Root root, std::string_view keyPath,
                                                std::string_view valueName, std::size_t maxBytes) {
    (void)root, (void)keyPath, (void)valueName, (void)maxBytes;
    return std::nullopt;
  }
  // The names of a key's subkeys, in the order the registry lists them; nullopt when the key
  // cannot be opened. A reader without subkey listing opens no key.
  virtual std::optional<std::vector<std::string>> SubkeyNames(Root root,
                                                              std::string_view keyPath) {
    (void)root, (void)keyPath;
    return std::nullopt;
  }
};

// Under HKEY_LOCAL_MACHINE: one subkey per registered mail client; the default value names
// the default client.
inline constexpr std::string_view kMailClientsKey = "Software\\Clients\\Mail";

// The program file of a shell command: up to and including the first ".EXE" (letter case
// ignored) with every double quote removed; the whole command when it names no ".EXE".
std::string ProgramPathFromCommand(std::string_view command);

// The program file of a registered mail client: the command of
// HKLM\Software\Clients\Mail\<client>\shell\open\command with environment references
// expanded. Empty when the key or its default value is missing; the file is not tested.
std::string MailClientProgramPath(RegistryReader& registry, std::string_view client);

// The program path of the default mail client: the default value of
// HKLM\Software\Clients\Mail names the client, whose "shell\open\command" gives the
// command. Empty when the first key cannot be opened. The file is not tested for existence.
std::string DefaultMailerPathFromRegistry(RegistryReader& registry);

// Implemented in platform/: the running system's answers.
std::unique_ptr<SettingsSystem> CreatePlatformSettingsSystem();
SystemFolders QuerySystemFolders();

}  // namespace pelimo
