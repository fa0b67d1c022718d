// Where the character may stand: the monitor spans and the three position rules.
#include <gtest/gtest.h>

#include "core/app/desktop_spans.h"
#include "core/app/window_position.h"

namespace pelimo {
namespace {

struct SpansCase {
  const char* name;
  MonitorLayout layout;
  DesktopSpans expected;
};

TEST(DesktopSpans, EachMonitorLayout) {
  const SpansCase cases[] = {
      {"one monitor", {1, 1024, 0, 1024}, {{0, 1024}, {1024, 2048}, {0, 1024}}},
      // The whole span starts at the leftmost monitor's edge, not at XV - W (off every
      // monitor).
      {"second monitor left of the primary", {2, 1280, -1024, 2304}, {{-1024, 0}, {0, 1280}, {-1024, 1280}}},
      {"second monitor right of the primary", {2, 1280, 0, 2560}, {{0, 1280}, {1280, 2560}, {0, 2560}}},
      {"three monitors, one on the left", {3, 1920, -1920, 5760}, {{-1920, 0}, {0, 1920}, {-1920, 1920}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ComputeDesktopSpans(c.layout), c.expected);
  }
}

struct PositionCase {
  const char* name;
  MonitorLayout layout;
  int left;
  int width;
  int onMouseMove;  // KeepOnMonitor
  int onTimer;      // ClampToWholeSpan
};

TEST(WindowPosition, MouseMoveAndTimerRules) {
  const MonitorLayout single{1, 1024, 0, 1024};
  const MonitorLayout rightPair{2, 1024, 0, 2048};
  const MonitorLayout leftPair{2, 1024, -800, 1824};
  const PositionCase cases[] = {
      {"1024 screen, Left 980, picture 100", single, 980, 100, 924, 924},
      {"already inside", single, 500, 100, 500, 500},
      {"exactly at the right limit", single, 924, 100, 924, 924},
      {"off the left edge", single, -50, 100, 0, 0},
      {"default Left -1", single, -1, 118, 0, 0},
      {"stored 32767 on a single monitor", single, 32767, 100, 924, 924},
      // Straddling the border between two monitors: the mouse rule pulls it back onto the
      // first one, the timer only keeps it inside the whole span.
      {"straddles the monitor border", rightPair, 1000, 100, 924, 1000},
      {"on the second monitor, near its right edge", rightPair, 2000, 100, 1948, 1948},
      {"on the second monitor, inside", rightPair, 1500, 100, 1500, 1500},
      {"left monitor, straddling the primary's edge", leftPair, -50, 100, -100, -50},
      {"left of the left monitor", leftPair, -900, 100, -800, -800},
      {"primary of the left pair, right edge", leftPair, 1000, 100, 924, 924},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const DesktopSpans spans = ComputeDesktopSpans(c.layout);
    EXPECT_EQ(KeepOnMonitor(c.left, c.width, spans), c.onMouseMove);
    EXPECT_EQ(ClampToWholeSpan(c.left, c.width, spans), c.onTimer);
  }
}

TEST(WindowPosition, KeepWithinSpanTestsTheSecondSpanWithTheChangedValue) {
  // A picture wider than the first span: pulled back onto the first span, the new value lies
  // in the second span's reach only if it still touches it; here it does not move twice.
  const DesktopSpans spans{{0, 100}, {100, 200}, {0, 200}};
  EXPECT_EQ(KeepWithinSpan(90, 30, spans), 70);
  EXPECT_EQ(KeepWithinSpan(100, 30, spans), 70);  // the first span includes its right edge
  EXPECT_EQ(KeepWithinSpan(180, 30, spans), 170);
  EXPECT_EQ(KeepWithinSpan(150, 30, spans), 150);
}

}  // namespace
}  // namespace pelimo
