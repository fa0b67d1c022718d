// Helpers shared by the Win32 test programs that run real windows under Wine: a temporary
// folder per test, whole-file reads and writes with UTF-8 paths, Unix paths as Wine sees
// them, and a short message pump.
#pragma once

#include <windows.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace pelimo::test {

// A folder of its own for one test, removed afterwards.
class TempFolder {
 public:
  explicit TempFolder(const std::string& name);
  ~TempFolder();
  // The folder's path with a trailing backslash, UTF-8.
  std::string path() const;
  std::filesystem::path fs() const { return root_; }

 private:
  std::filesystem::path root_;
};

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);

// A Unix path (of the source or build tree) as a Windows path through Wine's drive Z:.
std::string WinePath(const std::string& unixPath);

// Dispatches what is pending for this thread, for about `ms` milliseconds.
void Pump(int ms = 20);

// For the screenshots of tests/support/bare_prefix_screens.sh: with PELIMO_TEST_HOLD_MS set,
// prints "[ SCREEN   ] <what>" and keeps the window up that long by `wait` — Sleep from a
// thread other than the window's (the default), Pump from the window's own. Otherwise nothing.
void HoldForScreenshot(std::string_view what, void (*wait)(int ms) = [](int ms) { Sleep(static_cast<DWORD>(ms)); });

}  // namespace pelimo::test
