// What the files of the main window share about the character window itself: its timers, its
// own message and its full opacity.
#pragma once

#include <windows.h>

namespace pelimo {

// Timer ids of the character window.
inline constexpr UINT_PTR kTickTimer = 1;        // every 250 ms: TimerTimer
inline constexpr UINT_PTR kMailTimer = 2;        // every Kankaku minutes: a check cycle
inline constexpr UINT_PTR kFirstCheckTimer = 3;  // once, WaitTime after the first activation
inline constexpr UINT kTickIntervalMs = 250;
inline constexpr UINT kFirstActivationMessage = WM_APP + 1;

inline constexpr int kFullOpacity = 255;

}  // namespace pelimo
