/*
 * Derives the three spans from the layout, chosen by monitor count and by whether the virtual
 * screen starts left of zero.
 */
#include "core/app/desktop_spans.h"

namespace pelimo {

DesktopSpans ComputeDesktopSpans(const MonitorLayout& layout) {
  const int w = layout.primaryWidth;
  DesktopSpans spans;
  if (layout.monitorCount <= 1) {
    // With W 1920: first 0..1920, second 1920..3840, whole 0..1920.
    spans.first = {0, w};
    spans.second = {w, 2 * w};
    spans.whole = {0, w};
  } else if (layout.virtualLeft < 0) {
    spans.first = {layout.virtualLeft, 0};
    spans.second = {0, w};
    spans.whole = {layout.virtualLeft, w};
  } else {
    spans.first = {0, w};
    spans.second = {w, layout.virtualWidth};
    spans.whole = {0, layout.virtualWidth};
  }
  return spans;
}

}  // namespace pelimo
