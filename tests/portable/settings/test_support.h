// Shared by the settings tests: a private temporary folder and a scripted system.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <set>
#include <string>

#include "core/files.h"
#include "core/settings/system.h"
#include "platform/os_error.h"

namespace pelimo::testing {

// A fresh folder per test, removed afterwards. path() ends in a separator, like the
// program's folders.
class TempFolder {
 public:
  TempFolder() {
    std::random_device random;
    const auto base = std::filesystem::temp_directory_path();
    for (;;) {
      dir_ = base / ("pelimo-settings-" + std::to_string(random()));
      if (std::filesystem::create_directory(dir_)) break;
    }
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  std::string path() const {
    const auto u8 = dir_.u8string();
    return std::string(u8.begin(), u8.end()) + "/";
  }
  std::string file(const std::string& name) const { return path() + name; }

  void Write(const std::string& name, const std::string& bytes) const {
    std::error_code error;
    ASSERT_TRUE(WriteFileAtomically(file(name), bytes, error)) << name;
  }
  std::string Read(const std::string& name) const {
    return ReadWholeFile(file(name)).value_or("<missing>");
  }

 private:
  std::filesystem::path dir_;
};

inline std::filesystem::path NativePath(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

inline void MakeFolder(const std::string& utf8) {
  std::filesystem::create_directories(NativePath(utf8));
}

// What a save of `path` reports when a folder stands where its temporary file goes (the
// failure the file tests provoke): the file, the step and the OS's reason, which the C
// runtime gives as "is a directory" on POSIX and "access denied" on Windows.
inline std::string TempFileIsAFolderReason(const std::string& path) {
#ifdef _WIN32
  const auto error = std::make_error_code(std::errc::permission_denied);
#else
  const auto error = std::make_error_code(std::errc::is_a_directory);
#endif
  return path + " に書き込めません（一時ファイルの作成: " + OsErrorText(error) + "）";
}

class FakeSettingsSystem : public SettingsSystem {
 public:
  std::string mailer = "C:\\Program Files\\Mailer\\mailer.exe";
  int monitors = 1;
  std::set<std::string> existing;
  int mailerQueries = 0;

  std::string DefaultMailerPath() override {
    ++mailerQueries;
    return mailer;
  }
  int MonitorCount() override { return monitors; }
  bool FileExists(const std::string& path) override { return existing.count(path) > 0; }
};

}  // namespace pelimo::testing
