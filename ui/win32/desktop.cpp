/*
 * Answers desktop questions with direct Win32 calls: where the taskbar's top edge lies, which
 * system family is running, where the shell folders are, and the monitor metrics that the core's
 * span computation takes. TaskbarTop feeds SnapToTaskbar; the other functions stand alone.
 */
#include "ui/win32/desktop.h"

#include <shlobj.h>

#include <vector>

#include "platform/win32/wide.h"

namespace pelimo {
int TaskbarTop(int height) {
  if (HWND tray = FindWindowW(L"Shell_TrayWnd", nullptr)) {
    RECT r{};
    // A top above zero means the tray sits at the bottom edge. With its top at 1040 and a height
    // of 100, the window's top is 941, so its last row lies on the tray's first row. A tray at the
    // top or at a side has top 0 and falls through.
    if (GetWindowRect(tray, &r) && r.top > 0) return r.top - height + 1;
  }
  return GetSystemMetrics(SM_CYSCREEN) - height + 1;
}

void SnapToTaskbar(HWND window, int height) {
  RECT r{};
  if (!GetWindowRect(window, &r)) return;
  const int top = TaskbarTop(height);
  // The window only moves when its top differs; the height is used to compute the top and is never
  // applied as a size.
  if (r.top != top) {
    SetWindowPos(window, nullptr, r.left, top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
  }
}

int WindowsGeneration() {
  OSVERSIONINFOW info{};
  info.dwOSVersionInfoSize = sizeof info;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  if (!GetVersionExW(&info)) return -1;
#pragma GCC diagnostic pop
  if (info.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS) return 0;
  if (info.dwPlatformId == VER_PLATFORM_WIN32_NT) {
    if (info.dwMajorVersion == 4) return 4;
    if (info.dwMajorVersion >= 5) return 5;
  }
  return -1;
}

void SendToBottom(HWND hwnd) {
  constexpr UINT kFlags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
  const LONG_PTR owner = GetWindowLongPtrW(hwnd, GWLP_HWNDPARENT);
  if (owner != 0) SetWindowLongPtrW(hwnd, GWLP_HWNDPARENT, 0);
  SetWindowPos(hwnd, HWND_NOTOPMOST, 0, 0, 0, 0, kFlags);
  SetWindowPos(hwnd, HWND_BOTTOM, 0, 0, 0, 0, kFlags);
  if (owner != 0) SetWindowLongPtrW(hwnd, GWLP_HWNDPARENT, owner);
}

std::string SpecialFolderPath(int csidl) {
  std::vector<wchar_t> buffer(MAX_PATH + 1, L'\0');
  if (FAILED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, buffer.data()))) return {};
  std::wstring path(buffer.data());  // cut at the first NUL
  while (!path.empty() && path.back() == L'\\') path.pop_back();
  return win32::ToUtf8(path);
}

DesktopSpans ComputeDesktopSpans() {
  MonitorLayout layout;
  layout.monitorCount = GetSystemMetrics(SM_CMONITORS);
  layout.primaryWidth = GetSystemMetrics(SM_CXSCREEN);
  layout.virtualLeft = GetSystemMetrics(SM_XVIRTUALSCREEN);
  layout.virtualWidth = GetSystemMetrics(SM_CXVIRTUALSCREEN);
  return pelimo::ComputeDesktopSpans(layout);
}

}  // namespace pelimo
