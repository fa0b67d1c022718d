/*
 * Corrects the character window's left edge against the desktop spans, either clamping it to the
 * whole span or pulling it back off the right edge of the first or second span.
 */
#include "core/app/window_position.h"

namespace pelimo {
namespace {

bool Inside(int left, const Span& span) { return left >= span.left && left <= span.right; }

int PullBack(int left, int pictureWidth, const Span& span) {
  // With span 0..1920 and width 100, a left edge of 1850 becomes 1820; 1930 lies outside the span
  // and is kept.
  if (Inside(left, span) && left > span.right - pictureWidth) return span.right - pictureWidth;
  return left;
}

}  // namespace

int ClampToWholeSpan(int left, int pictureWidth, const DesktopSpans& spans) {
  if (left < spans.whole.left) left = spans.whole.left;
  if (left > spans.whole.right - pictureWidth) left = spans.whole.right - pictureWidth;
  return left;
}

int KeepWithinSpan(int left, int pictureWidth, const DesktopSpans& spans) {
  left = PullBack(left, pictureWidth, spans.first);
  return PullBack(left, pictureWidth, spans.second);
}

int KeepOnMonitor(int left, int pictureWidth, const DesktopSpans& spans) {
  // These checks return at once, so KeepWithinSpan only sees positions already inside the whole
  // span.
  if (left < spans.whole.left) return spans.whole.left;
  if (left > spans.whole.right - pictureWidth) return spans.whole.right - pictureWidth;
  return KeepWithinSpan(left, pictureWidth, spans);
}

}  // namespace pelimo
