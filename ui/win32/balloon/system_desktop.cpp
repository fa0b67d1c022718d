/*
 * Answers the balloon's questions about the real desktop through Win32 calls and the platform
 * clock, and paces fades by waiting while this thread's messages go on being dispatched.
 */
#include "ui/win32/balloon/system_desktop.h"

#include <windows.h>

#include <cstdio>

#include "platform/clock.h"
#include "ui/win32/desktop.h"
#include "ui/win32/pumping_wait.h"

namespace pelimo {

TaskbarEdges SystemBalloonDesktop::Taskbar() {
  TaskbarEdges edges;
  // Without a taskbar window, or when its rectangle cannot be read, the edges stay as TaskbarEdges
  // default-constructs them.
  if (HWND tray = FindWindowW(L"Shell_TrayWnd", nullptr)) {
    RECT r{};
    if (GetWindowRect(tray, &r)) edges = {r.top, r.bottom};
  }
  return edges;
}

int SystemBalloonDesktop::ScreenHeight() { return GetSystemMetrics(SM_CYSCREEN); }

Point SystemBalloonDesktop::CursorPos() {
  POINT p{-1, -1};
  GetCursorPos(&p);
  return {p.x, p.y};
}

std::string SystemBalloonDesktop::TimeOfDay() {
  const LocalDateTime t = platform::Now();
  char text[16];
  // Each field is padded to two digits, e.g. 9, 5 and 7 give "09:05:07".
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.hour, t.minute, t.second);
  return text;
}

int SystemBalloonDesktop::WindowsGeneration() { return pelimo::WindowsGeneration(); }

void MessagePumpFadePacer::Wait(int ms) { WaitPumpingMessages(static_cast<unsigned>(ms < 0 ? 0 : ms)); }

int MessagePumpFadePacer::MeasureOneMsSleep() {
  LARGE_INTEGER frequency{}, start{}, end{};
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&start);
  Wait(1);
  QueryPerformanceCounter(&end);
  // A zero frequency would divide by zero, so one millisecond is reported instead.
  if (frequency.QuadPart == 0) return 1;
  // Elapsed ticks are scaled to whole milliseconds and truncated: 15,600 ticks at a frequency of
  // 10,000,000 gives 1.
  return static_cast<int>((end.QuadPart - start.QuadPart) * 1000 / frequency.QuadPart);
}

}  // namespace pelimo
