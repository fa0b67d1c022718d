/*
 * Draws a display list's runs in order, each at the origin plus its own offset: text in its
 * style's font and a colour chosen by its anchor, icons from the paint's strip, and rules as
 * rectangles in the text colour. The DC's background mode, text alignment and text colour are put
 * back at the end.
 */
#include "ui/win32/label/label_painter.h"

#include <string>

#include "core/text/utf8.h"

namespace pelimo::win32 {

void PaintDisplayList(HDC dc, const markup::DisplayList& list, LabelFonts& fonts,
                      const LabelPaint& paint, int originX, int originY) {
  const int oldMode = ::SetBkMode(dc, TRANSPARENT);
  const UINT oldAlign = ::SetTextAlign(dc, TA_TOP | TA_LEFT | TA_NOUPDATECP);
  const COLORREF oldColour = ::GetTextColor(dc);

  for (const markup::Run& run : list.runs) {
    const int x = originX + run.x;
    const int y = originY + run.y;
    switch (run.kind) {
      case markup::RunKind::kText: {
        const std::u16string text = Utf8ToUtf16(run.text);
        // Plain text has an anchor below zero. With no hovered anchor (-1), every link stays blue.
        const COLORREF colour = run.anchor < 0                     ? paint.text
                                : run.anchor == paint.hoveredAnchor ? kHoveredLinkColour
                                                                     : kLinkColour;
        ::SetTextColor(dc, colour);
        // Selected for this run only; the old font returns at the break.
        ScopedSelectObject select(dc, fonts.Get(run.style));
        ::ExtTextOutW(dc, x, y, 0, nullptr, reinterpret_cast<const wchar_t*>(text.data()),
                      static_cast<UINT>(text.size()), nullptr);
        break;
      }
      case markup::RunKind::kIcon:
        if (paint.icons != nullptr) paint.icons->Draw(dc, run.icon, x, y);
        break;
      case markup::RunKind::kRule: {
        ScopedBrush brush(::CreateSolidBrush(paint.text));
        const RECT rect{x, y, x + run.width, y + run.height};
        if (brush) ::FillRect(dc, &rect, brush.get());
        break;
      }
    }
  }

  ::SetTextColor(dc, oldColour);
  ::SetTextAlign(dc, oldAlign);
  ::SetBkMode(dc, oldMode);
}

}  // namespace pelimo::win32
