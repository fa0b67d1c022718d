/*
 * Finds the main program by window class and title, posts it WM_CLOSE, then polls every 100 ms
 * until that window is gone or the timeout has passed.
 */
#include "setup/win32/running_program.h"

#include <windows.h>

#include "core/app/program_identity.h"

namespace pelimo::setup::win32 {

void CloseRunningProgram(unsigned timeoutMs) {
  HWND window = ::FindWindowW(kMainWindowClass, kMainWindowTitle);
  if (window == nullptr) return;
  ::PostMessageW(window, WM_CLOSE, 0, 0);
  const ULONGLONG start = ::GetTickCount64();
  while (::FindWindowW(kMainWindowClass, kMainWindowTitle) != nullptr &&
         ::GetTickCount64() - start < timeoutMs) {
    ::Sleep(100);
  }
}

}  // namespace pelimo::setup::win32
