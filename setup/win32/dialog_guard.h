// No exception may leave a dialog procedure: the system's code between us and the message
// loop cannot unwind it. Each procedure runs its handler inside this guard, which shows what
// went wrong and lets the dialog go on as if the message had not been handled.
#pragma once

#include <windows.h>

#include <exception>
#include <string>

#include "platform/win32/wide.h"

namespace pelimo::setup::win32 {

template <typename Handler>
INT_PTR GuardedDialogCall(HWND dialog, Handler&& handler) noexcept {
  try {
    return handler();
  } catch (const std::exception& error) {
    const std::wstring text =
        L"予期しないエラーが発生しました。\r\n" + pelimo::win32::ToWide(error.what());
    ::MessageBoxW(dialog, text.c_str(), L"setup", MB_OK | MB_ICONERROR);
  } catch (...) {
    ::MessageBoxW(dialog, L"予期しないエラーが発生しました。", L"setup", MB_OK | MB_ICONERROR);
  }
  return FALSE;
}

}  // namespace pelimo::setup::win32
