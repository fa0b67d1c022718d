#include "setup/win32/running_program.h"

#include <windows.h>

namespace pelimo::setup::win32 {

void CloseRunningProgram(unsigned timeoutMs) {
  HWND window = ::FindWindowW(kMainProgramClass, kMainProgramTitle);
  if (window == nullptr) return;
  ::PostMessageW(window, WM_CLOSE, 0, 0);
  const ULONGLONG start = ::GetTickCount64();
  while (::FindWindowW(kMainProgramClass, kMainProgramTitle) != nullptr &&
         ::GetTickCount64() - start < timeoutMs) {
    ::Sleep(100);
  }
}

}  // namespace pelimo::setup::win32
