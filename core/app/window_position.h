// Horizontal position rules for the character window. Every function takes the window's
// left edge and the picture's width and returns the corrected left edge.
#pragma once

#include "core/app/desktop_spans.h"

namespace pelimo {

// The main timer's rule: not left of the whole span, and not so far right that the picture
// leaves it.
int ClampToWholeSpan(int left, int pictureWidth, const DesktopSpans& spans);

// A window that straddles the right edge of the first or the second span is pulled back onto
// that span (the first span is tested first, the second with the possibly changed value).
int KeepWithinSpan(int left, int pictureWidth, const DesktopSpans& spans);

// The rule applied on every mouse move over the character: the whole-span clamp when the
// window is outside it, otherwise KeepWithinSpan.
int KeepOnMonitor(int left, int pictureWidth, const DesktopSpans& spans);

}  // namespace pelimo
