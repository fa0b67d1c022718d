// Helpers of the balloon's Win32 tests: folders, files, message pumping, and the fakes the
// balloon window is given instead of the system's players, boxes and shell.
#pragma once

#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

#include "check/balloon_window/behaviour.h"
#include "tests/support/win32_files.h"
#include "ui/win32/balloon/form_message.h"

namespace pelimo::test {

// A file of the build tree as a Windows path.
std::string BuiltFile(const std::string& relative);

// Fades that take no time: a 1 ms sleep "takes" 50 ms, so a fade has ten steps.
class QuickPacer : public FadePacer {
 public:
  void Wait(int) override { ++waits; }
  int MeasureOneMsSleep() override { return 50; }
  int waits = 0;
};

}  // namespace pelimo::test
