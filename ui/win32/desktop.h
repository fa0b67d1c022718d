// The desktop as the character sees it: the taskbar, the monitors, the system's folders and
// version.
#pragma once

#include <windows.h>

#include <string>

#include "core/app/desktop_spans.h"

namespace pelimo {

// Puts the window's bottom edge on the taskbar's top edge (one pixel of overlap, so no gap
// shows). With the taskbar at the top or a side, or none at all, the bottom of the screen.
void SnapToTaskbar(HWND window, int height);

// The top a window of the given height takes on the taskbar.
int TaskbarTop(int height);

// 0 Windows 95/98/Me, 4 NT 4, 5 NT 5 or later, -1 anything else.
int WindowsGeneration();

// The shell folder with that CSIDL number, without a trailing backslash; empty when the
// system has none.
std::string SpecialFolderPath(int csidl);

// Below every other window and out of the topmost band, without activating it. Wine keeps an
// owned window topmost whatever it is told, so for this one move the window stands without
// its owner.
void SendToBottom(HWND hwnd);

// The spans of the current monitor layout.
DesktopSpans ComputeDesktopSpans();

}  // namespace pelimo
