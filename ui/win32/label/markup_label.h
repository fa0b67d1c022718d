// The balloon's HTML label: a child window that shows balloon markup (ui/markup/) in a given
// font and colours, sizes itself to its text in both directions, colours links blue (red
// while hovered) and reports anchor clicks and mouse releases to its owner.
//
//   MarkupLabel label;
//   label.Create(parent, 0, 0);
//   label.SetFont(L"MS UI Gothic", 12);          // false: no such font, the old one stays
//   label.SetColours(RGB(0, 0, 0), kTransparentBackground);
//   label.SetIcons(&icons);                       // IconStrip, kept alive by the owner
//   label.onAnchorClick = [](const std::string& href) { ... };
//   label.onMouseUp = [](MouseButton b, POINT p) { ... };
//   label.SetMarkup(text);                        // lays out and resizes the window
//
// A left click on an anchor (pressed and released over the same anchor) first calls
// onAnchorClick with its target, then onMouseUp like any release. A handler may destroy
// the window (the object must outlive it; it notices and stops), or change the text.
// WM_PRINTCLIENT paints the label, background included, into the DC it brings. An exception
// from a handler goes to the application's error handler (ui/win32/base/app_error.h).
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "ui/markup/layout.h"
#include "ui/win32/label/icon_strip.h"
#include "ui/win32/base/window.h"
#include "ui/win32/fonts/label_fonts.h"

namespace pelimo::win32 {

// Background value meaning "let the parent's background show through".
inline constexpr COLORREF kTransparentBackground = CLR_INVALID;

enum class MouseButton { kLeft, kRight, kMiddle };

class MarkupLabel : public Window {
 public:
  MarkupLabel();
  ~MarkupLabel() override;
  MarkupLabel(const MarkupLabel&) = delete;
  MarkupLabel& operator=(const MarkupLabel&) = delete;

  // Creates the child window at (x, y) of `parent`, empty, in the default GUI font.
  bool Create(HWND parent, int x, int y, int controlId = 0);

  // Face name and character height in pixels. False, and nothing changes, when the family
  // is not installed. Lays the text out again.
  bool SetFont(const std::wstring& face, int pixelHeight);
  const std::wstring& face() const { return fonts_->face(); }
  void SetColours(COLORREF text, COLORREF background);
  void SetIcons(const IconStrip* icons);
  // The pointer over the label away from anchors (an arrow unless set); anchors show a hand.
  void SetCursor(HCURSOR cursor) { cursor_ = cursor; }

  // Takes new markup, lays it out and resizes the window to it.
  void SetMarkup(std::string_view markup);
  const std::string& markup() const { return markup_; }
  const markup::DisplayList& DisplayList() const { return list_; }
  int HoveredAnchor() const { return hoveredAnchor_; }

  // Paints the label's text (not its background) on any DC, e.g. for a test or a print.
  void PaintTo(HDC dc, int originX = 0, int originY = 0);

  std::function<void(const std::string& href)> onAnchorClick;
  std::function<void(MouseButton button, POINT point)> onMouseUp;

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
  void OnWindowGone() override { trackingLeave_ = false; }

 private:
  void Relayout();
  void OnPaint();
  // Background (own colour or the parent's) and text, into `dc` at the label's (0, 0).
  void PaintWhole(HDC dc);
  void OnMouseMove(POINT point);
  void OnButtonUp(MouseButton button, POINT point);
  void SetHovered(int anchor);

  std::unique_ptr<LabelFonts> fonts_;
  const IconStrip* icons_ = nullptr;
  COLORREF textColour_ = RGB(0, 0, 0);
  COLORREF background_ = kTransparentBackground;
  HCURSOR cursor_ = ::LoadCursorW(nullptr, IDC_ARROW);
  std::string markup_;
  markup::DisplayList list_;
  int hoveredAnchor_ = -1;
  int pressedAnchor_ = -1;
  bool trackingLeave_ = false;
};

}  // namespace pelimo::win32
