// The system's settings defaults on Linux, where the command-line checker reads the same
// settings file: no registered mail client, one monitor, no Windows folder.
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "core/errorlog/error_log.h"
#include "core/files.h"
#include "core/settings/system.h"

namespace pelimo {
namespace {

class PosixSettingsSystem final : public SettingsSystem {
 public:
  std::string DefaultMailerPath() override { return {}; }
  int MonitorCount() override { return 1; }
  bool FileExists(const std::string& path) override { return pelimo::FileExists(path); }
};

std::string WithSlash(std::string path) {
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

std::string EnvOr(const char* name, const std::string& fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? std::string(value) : fallback;
}

}  // namespace

std::unique_ptr<SettingsSystem> CreatePlatformSettingsSystem() {
  return std::make_unique<PosixSettingsSystem>();
}

SystemFolders QuerySystemFolders() {
  SystemFolders folders;
  char exe[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n > 0) {
    std::string path(exe, static_cast<std::size_t>(n));
    folders.ProgramFolder = path.substr(0, path.rfind('/') + 1);
  } else {
    folders.ProgramFolder = "./";
  }
  // The XDG counterpart of the application-data folder.
  const std::string home = EnvOr("HOME", "");
  const std::string config = EnvOr("XDG_CONFIG_HOME", home.empty() ? "" : home + "/.config");
  folders.DataFolder =
      config.empty() ? folders.ProgramFolder + "Pelimo/" : WithSlash(config) + "Pelimo/";
  folders.TempFolder = WithSlash(EnvOr("TMPDIR", "/tmp"));
  return folders;
}

DateTimeFormats QueryUserDateTimeFormats() { return {}; }

}  // namespace pelimo
