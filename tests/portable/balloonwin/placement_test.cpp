/*
 * Tests the balloon's geometry. PlaceBalloon picks the rectangle, the tail side and scrolling from
 * the monitor span holding the character, the label size and the taskbar. BalloonTop gives the top
 * row, CharacterMonitor picks a span for an x position, and ShapeOfBalloon gives the rounded
 * outline and the tail triangle. Each PlacementCase row fixes the picture at 118 x 125 and the
 * screen at 800 high, and compares all six output fields.
 */
#include <gtest/gtest.h>

#include "check/balloon_window/placement.h"

namespace pelimo {
namespace {

// One 1280-wide monitor, taskbar 30 high along the bottom of an 800-high screen.
const DesktopSpans kOneMonitor{{0, 1280}, {1280, 2560}, {0, 1280}};
// A second monitor left of the primary one.
const DesktopSpans kTwoMonitors{{-1024, 0}, {0, 1280}, {-1024, 1280}};

struct PlacementCase {
  const char* name;
  DesktopSpans spans;
  int characterLeft;
  int labelWidth;
  int labelHeight;
  TaskbarEdges taskbar;
  BalloonPlacement expected;
};

// The rows show the rules. The height is the label height plus 10, so 200 gives 210. Left of the
// monitor's middle, the left edge is characterLeft + 29; from the middle rightwards, the right
// edge is characterLeft + 58. The top is taskbar top - height - 125 + 2, so 770 - 210 - 125 + 2 =
// 437. When that would rise above the screen, the balloon starts at the screen top, or below a top
// taskbar, and scrolls.
TEST(BalloonPlacement, StandsAboveTheCharacterTowardsTheMiddleOfItsMonitor) {
  // The picture is 118 x 125: a quarter is 29.
  const PlacementCase cases[] = {
      {"left half: left edge a quarter into the picture", kOneMonitor, 100, 300, 200, {770, 800},
       {129, 770 - 210 - 125 + 2, 300, 210, true, false}},
      {"just left of the middle", kOneMonitor, 639, 300, 200, {770, 800},
       {668, 437, 300, 210, true, false}},
      {"the middle itself counts as the right half", kOneMonitor, 640, 300, 200, {770, 800},
       {640 + 58 - 300, 437, 300, 210, false, false}},
      {"right half: right edge at Left + 2 quarters", kOneMonitor, 1100, 300, 200, {770, 800},
       {1100 + 58 - 300, 437, 300, 210, false, false}},
      {"left monitor, its own right half", kTwoMonitors, -300, 250, 100, {770, 800},
       {-300 + 58 - 250, 770 - 110 - 125 + 2, 250, 110, false, false}},
      {"the shared edge belongs to the second span", kTwoMonitors, 0, 250, 100, {770, 800},
       {29, 537, 250, 110, true, false}},
      {"no taskbar along the bottom: the screen's bottom", kOneMonitor, 100, 300, 200, {0, 30},
       {129, 800 - 210 - 125 + 2, 300, 210, true, false}},
      {"too tall: from the top of the screen down to the character, scrolling", kOneMonitor, 100, 300, 900,
       {770, 800}, {129, 0, 300, 770 + 2 - 125, true, true}},
      {"too tall with the taskbar on top: from its bottom edge", kOneMonitor, 100, 300, 900, {0, 30},
       {129, 30, 300, 800 - 125 - 30 + 2, true, true}},
  };
  for (const PlacementCase& c : cases) {
    SCOPED_TRACE(c.name);
    BalloonPlacementInput in;
    in.spans = c.spans;
    in.characterLeft = c.characterLeft;
    in.pictureWidth = 118;
    in.pictureHeight = 125;
    in.labelWidth = c.labelWidth;
    in.labelHeight = c.labelHeight;
    in.taskbar = c.taskbar;
    in.screenHeight = 800;
    const BalloonPlacement got = PlaceBalloon(in);
    EXPECT_EQ(got.left, c.expected.left);
    EXPECT_EQ(got.top, c.expected.top);
    EXPECT_EQ(got.width, c.expected.width);
    EXPECT_EQ(got.height, c.expected.height);
    EXPECT_EQ(got.tailOnLeft, c.expected.tailOnLeft);
    EXPECT_EQ(got.autoScroll, c.expected.autoScroll);
  }
}

// With top 437 and height 210, the bottom row is 646, which equals 770 - 125 + 1, the top row of a
// character standing on the taskbar.
TEST(BalloonPlacement, LowestRowLiesOnTheCharactersTopRow) {
  // Character top on the taskbar: base - pictureHeight + 1; balloon bottom row: top + h - 1.
  const TaskbarEdges taskbar{770, 800};
  const int top = BalloonTop(taskbar, 800, 210, 125);
  EXPECT_EQ(top + 210 - 1, 770 - 125 + 1);
}

// 1000 is the first span's end and still belongs to it, and 1100 opens the second span. 1050 lies
// between the two and falls back to the third, whole-desktop span.
TEST(BalloonPlacement, MonitorOfTheCharacterWhenSpansLeaveAGap) {
  const DesktopSpans gap{{0, 1000}, {1100, 2000}, {0, 2000}};
  EXPECT_EQ(CharacterMonitor(gap, 1050), (Span{0, 2000}));
  EXPECT_EQ(CharacterMonitor(gap, 1000), (Span{0, 1000}));
  EXPECT_EQ(CharacterMonitor(gap, 1100), (Span{1100, 2000}));
}

// The bubble runs from (1,1) to (width, height - 10) with a corner ellipse of 15. The tail is a
// triangle reaching 10 below the bubble; on the right side it is mirrored about the width, so x
// values 10 and 20 become 290 and 280.
TEST(BalloonShape, RoundedBubbleWithTheTailOnItsSide) {
  const BalloonShape left = ShapeOfBalloon(300, 210, true);
  EXPECT_EQ(left.left, 1);
  EXPECT_EQ(left.top, 1);
  EXPECT_EQ(left.right, 300);
  EXPECT_EQ(left.bottom, 200);
  EXPECT_EQ(left.ellipse, 15);
  EXPECT_EQ(left.tail, (std::array<Point, 3>{Point{10, 199}, Point{20, 199}, Point{10, 209}}));

  const BalloonShape right = ShapeOfBalloon(300, 210, false);
  EXPECT_EQ(right.tail, (std::array<Point, 3>{Point{290, 199}, Point{280, 199}, Point{290, 209}}));
}

}  // namespace
}  // namespace pelimo
