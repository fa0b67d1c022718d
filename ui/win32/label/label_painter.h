// Draws a laid-out balloon text (ui/markup/layout.h) on a DC, run by run, in the label's
// fonts and colours. Link text is blue, red while its anchor is the hovered one.
#pragma once

#include <windows.h>

#include "ui/markup/layout.h"
#include "ui/win32/label/icon_strip.h"
#include "ui/win32/fonts/label_fonts.h"

namespace pelimo::win32 {

inline constexpr COLORREF kLinkColour = RGB(0, 0, 255);
inline constexpr COLORREF kHoveredLinkColour = RGB(255, 0, 0);

struct LabelPaint {
  COLORREF text = RGB(0, 0, 0);
  int hoveredAnchor = -1;
  const IconStrip* icons = nullptr;  // no icons drawn without one
};

// The background is left as it is. (originX, originY) is where the label's top left lies
// on the DC.
void PaintDisplayList(HDC dc, const markup::DisplayList& list, LabelFonts& fonts,
                      const LabelPaint& paint, int originX = 0, int originY = 0);

}  // namespace pelimo::win32
