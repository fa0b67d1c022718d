#include "tests/support/win32_files.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

namespace pelimo::test {

namespace fs = std::filesystem;

TempFolder::TempFolder(const std::string& name)
    : root_(fs::temp_directory_path() / ("pelimo_" + name + "_" + std::to_string(GetCurrentProcessId()))) {
  fs::remove_all(root_);
  fs::create_directories(root_);
}

TempFolder::~TempFolder() {
  std::error_code ec;
  fs::remove_all(root_, ec);
}

std::string TempFolder::path() const {
  const std::u8string u8 = root_.u8string();
  return std::string(u8.begin(), u8.end()) + "\\";
}

std::string ReadFile(const std::string& path) {
  // A path that cannot be opened gives an empty string.
  std::ifstream in(fs::path(std::u8string(path.begin(), path.end())), std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(fs::path(std::u8string(path.begin(), path.end())), std::ios::binary);
  out << bytes;
  // ASSERT_TRUE in a void helper returns only from this function, and the calling test carries on.
  ASSERT_TRUE(out.good()) << path;
}

std::string WinePath(const std::string& unixPath) {
  // "/home/x/a.bmp" becomes "Z:\home\x\a.bmp".
  std::string path = "Z:" + unixPath;
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

void Pump(int ms) {
  const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(ms);
  do {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      // WM_QUIT is skipped rather than dispatched, and the pump keeps running until the time is
      // up.
      if (msg.message == WM_QUIT) continue;
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    // The do-while runs at least once, so Pump(0) still dispatches what is pending.
    Sleep(1);
  } while (GetTickCount64() < end);
}

void HoldForScreenshot(std::string_view what, void (*wait)(int ms)) {
  const char* hold = std::getenv("PELIMO_TEST_HOLD_MS");
  if (hold == nullptr) return;
  std::printf("[ SCREEN   ] %.*s\n", static_cast<int>(what.size()), what.data());
  std::fflush(stdout);
  // A value that atoi cannot read waits 0 ms.
  wait(std::atoi(hold));
}

}  // namespace pelimo::test
