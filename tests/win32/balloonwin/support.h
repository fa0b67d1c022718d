// Helpers of the balloon's Win32 tests: folders, files, message pumping, and the fakes the
// balloon window is given instead of the system's players, boxes and shell.
#pragma once

#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

#include "check/balloon_window/behaviour.h"
#include "ui/win32/balloon/form_message.h"

namespace pelimo::test {

// A folder of its own for one test, removed afterwards. path() ends in a backslash.
class TempFolder {
 public:
  explicit TempFolder(const std::string& name);
  ~TempFolder();
  std::string path() const;

 private:
  std::filesystem::path root_;
};

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);
// A file of the build tree as a Windows path.
std::string BuiltFile(const std::string& relative);

// Dispatches what is pending for this thread, for about `ms` milliseconds.
void Pump(int ms = 20);

// Fades that take no time: a 1 ms sleep "takes" 50 ms, so a fade has ten steps.
class QuickPacer : public FadePacer {
 public:
  void Wait(int) override { ++waits; }
  int MeasureOneMsSleep() override { return 50; }
  int waits = 0;
};

}  // namespace pelimo::test
