// What loading the settings needs to know about the machine: the defaults that come from
// the system rather than from the file. platform/ implements these for Windows (registry,
// monitors, folders) and plainly for POSIX; tests use fakes.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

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

// Read-only access to the Windows registry, enough for the mail-client lookup.
class RegistryReader {
 public:
  enum class Root { CurrentUser, LocalMachine };
  virtual ~RegistryReader() = default;
  // A string value of a key ("" names the key's default value). nullopt when the key cannot
  // be opened; an empty text when the key opens but the value is missing.
  virtual std::optional<std::string> ReadString(Root root, std::string_view keyPath,
                                                std::string_view valueName) = 0;
  virtual std::string ExpandEnvironmentVariables(std::string_view text) = 0;
};

// The program file of a shell command: up to and including the first ".EXE" (letter case
// ignored) with every double quote removed; the whole command when it names no ".EXE".
std::string ProgramPathFromCommand(std::string_view command);

// The program path of the default mail client: the default value of
// HKLM\Software\Clients\Mail names the client, whose "shell\open\command" gives the
// command. Empty when the first key cannot be opened. The file is not tested for existence.
std::string DefaultMailerPathFromRegistry(RegistryReader& registry);

// Implemented in platform/: the running system's answers.
std::unique_ptr<SettingsSystem> CreatePlatformSettingsSystem();
SystemFolders QuerySystemFolders();

}  // namespace pelimo
