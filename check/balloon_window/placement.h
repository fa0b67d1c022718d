// Where the balloon stands and what shape it has. The balloon sits on top of the character
// with its tail pointing down at it: on the character's left quarter when the character is in
// the left half of its monitor, on its middle otherwise, so that the balloon grows towards
// the middle of the screen. Everything here is arithmetic on numbers the window reads from
// the desktop, so it is tested without a window.
#pragma once

#include <array>

#include "core/app/desktop_spans.h"

namespace pelimo {

// Height of the tail below the bubble (added to the label's height).
inline constexpr int kBalloonTailHeight = 10;
// Corner ellipse of the rounded bubble.
inline constexpr int kBalloonCornerEllipse = 15;
// The text stands this far below the balloon's top.
inline constexpr int kBalloonLabelTop = 3;
// While scrolling by itself the text waits this many ticks (of 100 ms) before moving.
inline constexpr int kAutoScrollDelayTicks = 10;
inline constexpr int kAutoScrollStep = 8;
inline constexpr int kWheelScrollStep = 16;

struct TaskbarEdges {
  int top = 0;     // the taskbar's top edge; 0 or less when it is not along the bottom
  int bottom = 0;  // its bottom edge
};

struct BalloonPlacementInput {
  DesktopSpans spans;
  int characterLeft = 0;
  int pictureWidth = 0;
  int pictureHeight = 0;
  int labelWidth = 0;   // the laid-out text
  int labelHeight = 0;  // the laid-out text, without the tail
  TaskbarEdges taskbar;
  int screenHeight = 0;
};

struct BalloonPlacement {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool tailOnLeft = true;
  // The text is taller than the room above the character: it scrolls up by itself.
  bool autoScroll = false;
  bool operator==(const BalloonPlacement&) const = default;
};

// The line the balloon and the character stand on: the taskbar's top edge when the taskbar
// is along the bottom, the bottom of the screen otherwise.
int BalloonBase(const TaskbarEdges& taskbar, int screenHeight);

// The balloon's top for its height: its lowest row lies on the character's top row.
int BalloonTop(const TaskbarEdges& taskbar, int screenHeight, int balloonHeight, int pictureHeight);

// The span of the monitor the character stands on: the second span when its Left lies in it
// (edges included), else the first when it lies there, else the whole desktop (spans leave a
// gap only on unusual layouts; the whole desktop then gives the sensible middle).
Span CharacterMonitor(const DesktopSpans& spans, int characterLeft);

BalloonPlacement PlaceBalloon(const BalloonPlacementInput& input);

struct Point {
  int x = 0;
  int y = 0;
  bool operator==(const Point&) const = default;
};

// The outline: a rounded rectangle (right and bottom edges exclusive, as the system's
// rounded-rectangle regions take them) combined by exclusive-or with the tail triangle.
struct BalloonShape {
  int left = 1;
  int top = 1;
  int right = 0;
  int bottom = 0;
  int ellipse = kBalloonCornerEllipse;
  std::array<Point, 3> tail{};
  bool operator==(const BalloonShape&) const = default;
};

BalloonShape ShapeOfBalloon(int width, int height, bool tailOnLeft);

}  // namespace pelimo
