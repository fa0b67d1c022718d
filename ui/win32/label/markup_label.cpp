/*
 * Shows laid-out markup in a child window. Create, SetFont and SetMarkup all go through Relayout,
 * which lays the text out with the current fonts, clears hover and press, and sizes the window to
 * the list. WM_PAINT draws off screen, with either a solid background or the parent's own
 * painting. Mouse messages are turned into anchors with markup::AnchorAt: hoveredAnchor_ drives
 * the link colour and the hand pointer, and pressedAnchor_ pairs a left press with its release to
 * report a click.
 */
#include "ui/win32/label/markup_label.h"

#include <windowsx.h>

#include <algorithm>

#include "ui/win32/base/japanese_font.h"
#include "ui/win32/label/label_painter.h"

namespace pelimo::win32 {
namespace {

// The pointer is chosen per label in WM_SETCURSOR; the background is painted in WM_PAINT.
constexpr WindowClass kLabelClass{L"PelimoMarkupLabel", CS_DBLCLKS};

// This face name is paired with a 12-pixel height in the constructor.
std::wstring DefaultFaceName() {
  LOGFONTW lf{};
  ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
  return lf.lfFaceName;
}

}  // namespace

MarkupLabel::MarkupLabel() : fonts_(std::make_unique<LabelFonts>(DefaultFaceName(), 12)) {}

MarkupLabel::~MarkupLabel() = default;

bool MarkupLabel::Create(HWND parent, int x, int y, int controlId) {
  // The window starts with only its position; Relayout then gives it the laid-out text's width and
  // height.
  if (CreateWindowOf(kLabelClass, 0, L"", WS_CHILD | WS_VISIBLE, {x, y, x, y}, parent, controlId) == nullptr) {
    return false;
  }
  Relayout();
  return true;
}

bool MarkupLabel::SetFont(const std::wstring& face, int pixelHeight) {
  // Checked first, so a missing family leaves fonts_ and the layout untouched.
  if (!FaceInstalled(face)) return false;
  fonts_ = std::make_unique<LabelFonts>(face, pixelHeight);
  Relayout();
  return true;
}

void MarkupLabel::SetColours(COLORREF text, COLORREF background) {
  textColour_ = text;
  background_ = background;
  if (hwnd() != nullptr) ::InvalidateRect(hwnd(), nullptr, TRUE);
}

void MarkupLabel::SetIcons(const IconStrip* icons) {
  icons_ = icons;
  if (hwnd() != nullptr) ::InvalidateRect(hwnd(), nullptr, TRUE);
}

void MarkupLabel::SetMarkup(std::string_view markup) {
  markup_ = std::string(markup);
  Relayout();
}

void MarkupLabel::Relayout() {
  // Before Create, hwnd() is null: the list is still laid out, but no window is resized or
  // repainted.
  ScopedWindowDC screen(hwnd());
  GdiFontMetrics metrics(screen.get(), *fonts_);
  list_ = markup::LayoutMarkup(markup_, metrics);
  // Anchor indices from the old list may not exist in the new one, so hover and press start over.
  hoveredAnchor_ = -1;
  pressedAnchor_ = -1;
  if (hwnd() != nullptr) {
    ::SetWindowPos(hwnd(), nullptr, 0, 0, list_.width, list_.height,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ::InvalidateRect(hwnd(), nullptr, TRUE);
  }
}

void MarkupLabel::PaintTo(HDC dc, int originX, int originY) {
  LabelPaint paint;
  paint.text = textColour_;
  paint.hoveredAnchor = hoveredAnchor_;
  paint.icons = icons_;
  PaintDisplayList(dc, list_, *fonts_, paint, originX, originY);
}

void MarkupLabel::PaintWhole(HDC dc) {
  RECT client{};
  ::GetClientRect(hwnd(), &client);
  if (background_ != kTransparentBackground) {
    ScopedBrush brush(::CreateSolidBrush(background_));
    ::FillRect(dc, &client, brush.get());
  } else if (const HWND parent = ::GetParent(hwnd())) {
    // Let the parent paint what lies under us, shifted to our position.
    POINT at{0, 0};
    ::MapWindowPoints(hwnd(), parent, &at, 1);
    // Example: a label at (20, 30) in its parent gets the origin (-20, -30), so what the parent
    // paints at its (20, 30) lands on the label's (0, 0).
    POINT oldOrigin;
    ::OffsetViewportOrgEx(dc, -at.x, -at.y, &oldOrigin);
    ::SendMessageW(parent, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    ::SendMessageW(parent, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    ::SetViewportOrgEx(dc, oldOrigin.x, oldOrigin.y, nullptr);
  }
  PaintTo(dc);
}

void MarkupLabel::OnPaint() {
  PAINTSTRUCT ps;
  const HDC dc = ::BeginPaint(hwnd(), &ps);
  RECT client{};
  ::GetClientRect(hwnd(), &client);
  // An empty label has a 0 × 0 client area; the buffer still gets at least one pixel each way.
  const int width = std::max<int>(1, client.right);
  const int height = std::max<int>(1, client.bottom);

  // Drawn off screen first, so that a hover change does not flicker.
  ScopedDC buffer(::CreateCompatibleDC(dc));
  // Made from dc and not from buffer, whose default bitmap is monochrome, so the buffer has the
  // screen's colours.
  ScopedBitmap bitmap(::CreateCompatibleBitmap(dc, width, height));
  if (buffer && bitmap) {
    ScopedSelectObject select(buffer.get(), bitmap.get());
    PaintWhole(buffer.get());
    ::BitBlt(dc, 0, 0, width, height, buffer.get(), 0, 0, SRCCOPY);
  } else {
    // Without a buffer, it paints straight onto the screen.
    PaintWhole(dc);
  }
  ::EndPaint(hwnd(), &ps);
}

void MarkupLabel::SetHovered(int anchor) {
  // Repaints only when the anchor changes. No erase is needed, because WM_ERASEBKGND paints
  // nothing.
  if (anchor == hoveredAnchor_) return;
  hoveredAnchor_ = anchor;
  ::InvalidateRect(hwnd(), nullptr, FALSE);
}

void MarkupLabel::OnMouseMove(POINT point) {
  // WM_MOUSELEAVE ends the tracking, so tracking is requested again on the first move after each
  // leave.
  if (!trackingLeave_) {
    TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd(), 0};
    trackingLeave_ = ::TrackMouseEvent(&track) != FALSE;
  }
  SetHovered(markup::AnchorAt(list_, point.x, point.y));
}

void MarkupLabel::OnButtonUp(MouseButton button, POINT point) {
  const HWND self = hwnd();
  // Read and cleared before any handler runs, so a later release never reuses this press.
  const int pressed = pressedAnchor_;
  pressedAnchor_ = -1;
  if (button == MouseButton::kLeft && pressed >= 0) {
    const int anchor = markup::AnchorAt(list_, point.x, point.y);
    // Example: a press on anchor 2 and a release on anchor 2 call onAnchorClick(hrefs[2]). A
    // release elsewhere, or a press off every anchor, goes straight to onMouseUp.
    if (anchor == pressed && anchor < static_cast<int>(list_.hrefs.size())) {
      // A copy: the handler may well replace the text (and with it the list).
      const std::string href = list_.hrefs[static_cast<std::size_t>(anchor)];
      if (onAnchorClick) onAnchorClick(href);
      // If the handler destroyed or replaced the window, it stops here without calling onMouseUp.
      if (hwnd() != self || !::IsWindow(self)) return;
    }
  }
  if (onMouseUp) onMouseUp(button, point);
}

LRESULT MarkupLabel::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  const POINT point{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
  switch (message) {
    case WM_PAINT:
      OnPaint();
      return 0;
    case WM_ERASEBKGND:
      return 1;  // all painting happens in WM_PAINT, off screen
    case WM_PRINTCLIENT:
      PaintWhole(reinterpret_cast<HDC>(wparam));
      return 0;
    case WM_MOUSEMOVE:
      OnMouseMove(point);
      return 0;
    case WM_MOUSELEAVE:
      trackingLeave_ = false;
      SetHovered(-1);
      return 0;
    case WM_SETCURSOR:
      // Outside the client area, the default handling picks the pointer.
      if (LOWORD(lparam) == HTCLIENT) {
        ::SetCursor(hoveredAnchor_ >= 0 ? ::LoadCursorW(nullptr, IDC_HAND) : cursor_);
        return TRUE;
      }
      break;
    case WM_LBUTTONDOWN:
    // With CS_DBLCLKS, the second press of a double-click arrives as this message, so it must
    // record the press too.
    case WM_LBUTTONDBLCLK:
      pressedAnchor_ = markup::AnchorAt(list_, point.x, point.y);
      return 0;
    case WM_LBUTTONUP:
      OnButtonUp(MouseButton::kLeft, point);
      return 0;
    case WM_RBUTTONUP:
      OnButtonUp(MouseButton::kRight, point);
      return 0;
    case WM_MBUTTONUP:
      OnButtonUp(MouseButton::kMiddle, point);
      return 0;
    default:
      break;
  }
  return DefaultHandling(message, wparam, lparam);
}

}  // namespace pelimo::win32
