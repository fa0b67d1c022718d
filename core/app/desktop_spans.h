// Where on the desktop the character may stand.
//
// The character window is kept within horizontal spans of the desktop: the monitor it stands
// on, its neighbour, and the whole run of monitors. The spans are computed from four numbers
// the system reports (monitor count, primary width, the virtual screen's left edge and width),
// so the computation is kept here, away from any window.
#pragma once

namespace pelimo {

// A horizontal stretch of screen coordinates, left edge included, right edge excluded.
struct Span {
  int left = 0;
  int right = 0;
  int width() const { return right - left; }
  bool operator==(const Span&) const = default;
};

struct DesktopSpans {
  Span first;   // the monitor left of the primary one, or the primary one
  Span second;  // the monitor right of the first span
  Span whole;   // every position where the character is visible
  bool operator==(const DesktopSpans&) const = default;
};

struct MonitorLayout {
  int monitorCount = 1;
  int primaryWidth = 0;  // W
  int virtualLeft = 0;   // XV, negative when a monitor lies left of the primary one
  int virtualWidth = 0;  // CXV
};

// One monitor: first 0..W, second W..2W, whole 0..W.
// Several, XV < 0: first XV..0, second 0..W, whole XV..W (XV is the leftmost position at which
// the whole character is still on a monitor; the older arithmetic XV - W put it off-screen).
// Several, XV >= 0: first 0..W, second W..CXV, whole 0..CXV.
DesktopSpans ComputeDesktopSpans(const MonitorLayout& layout);

}  // namespace pelimo
