/*
 * Pure arithmetic from desktop numbers to the balloon's rectangle and outline: PlaceBalloon picks
 * the character's monitor, chooses the tail side and left edge, stands the balloon on the base
 * line and falls back to a scrolling balloon when it does not fit.
 */
#include "check/balloon_window/placement.h"

namespace pelimo {

namespace {

bool Holds(const Span& span, int x) { return span.left <= x && x <= span.right; }

}  // namespace

int BalloonBase(const TaskbarEdges& taskbar, int screenHeight) {
  return taskbar.top > 0 ? taskbar.top : screenHeight;
}

int BalloonTop(const TaskbarEdges& taskbar, int screenHeight, int balloonHeight, int pictureHeight) {
  return BalloonBase(taskbar, screenHeight) - balloonHeight - pictureHeight + 2;
}

Span CharacterMonitor(const DesktopSpans& spans, int characterLeft) {
  if (Holds(spans.second, characterLeft)) return spans.second;
  if (Holds(spans.first, characterLeft)) return spans.first;
  return spans.whole;
}

BalloonPlacement PlaceBalloon(const BalloonPlacementInput& in) {
  BalloonPlacement out;
  out.width = in.labelWidth;
  out.height = in.labelHeight + kBalloonTailHeight;

  const Span monitor = CharacterMonitor(in.spans, in.characterLeft);
  const int middle = monitor.left + (monitor.right - monitor.left) / 2;
  const int quarter = in.pictureWidth / 4;
  out.tailOnLeft = in.characterLeft < middle;
  // Example: pictureWidth 100, labelWidth 300, characterLeft 900 on a right half gives left = 900
  // + 50 - 300 = 650.
  out.left = out.tailOnLeft ? in.characterLeft + quarter : in.characterLeft + 2 * quarter - in.labelWidth;

  const int base = BalloonBase(in.taskbar, in.screenHeight);
  out.top = base - out.height - in.pictureHeight + 2;
  if (out.top < 0) {
    // Too tall for the room above the character: from the top of the screen (or the bottom
    // of a taskbar along the top) down to the character, scrolling.
    out.top = 0;
    // At top 0 the bottom still lies on the character's top row; without a bottom taskbar the top
    // moves below a taskbar along the top instead.
    out.height = base + 2 - in.pictureHeight;
    if (in.taskbar.top <= 0) {
      out.top = in.taskbar.bottom;
      out.height = in.screenHeight - in.pictureHeight - in.taskbar.bottom + 2;
    }
    out.autoScroll = true;
  }
  return out;
}

BalloonShape ShapeOfBalloon(int width, int height, bool tailOnLeft) {
  BalloonShape shape;
  shape.right = width;
  shape.bottom = height - kBalloonTailHeight;
  if (tailOnLeft) {
    // The triangle's top edge at height - 11 lies in the bubble's last row, whose exclusive bottom
    // is height - 10.
    shape.tail = {Point{10, height - 11}, Point{20, height - 11}, Point{10, height - 1}};
  } else {
    shape.tail = {Point{width - 10, height - 11}, Point{width - 20, height - 11}, Point{width - 10, height - 1}};
  }
  return shape;
}

}  // namespace pelimo
