/*
 * Owner-draws a popup menu with a gradient band down its left edge. Attach records each item's
 * caption, picture, separator flag and vertical offset, then makes the item owner-drawn with its
 * index as item data. Measure and Draw use that index to find the record again. Attach must run
 * before the menu opens, and again after its items change, because the offsets and total height
 * place the band's gradient and its caption.
 */
#include "ui/win32/main_window/side_bar_menu.h"

#include <algorithm>

#include "ui/win32/base/japanese_font.h"

namespace pelimo {
namespace {

// Pixel sizes. Measure and Draw both lay an item out as band, a 6-pixel gap, the picture, an
// 8-pixel gap, then the caption.
constexpr int kBandWidth = 24;
constexpr int kItemHeight = 22;
constexpr int kSeparatorHeight = 7;
constexpr int kPictureSize = 16;
// The band fades from black at the menu's top to blue at its bottom; separators fade from blue to
// sky blue, left to right.
constexpr COLORREF kBandTop = RGB(0, 0, 0);
constexpr COLORREF kBandBottom = RGB(0, 0, 255);
constexpr COLORREF kSeparatorFrom = RGB(0, 0, 255);
constexpr COLORREF kSeparatorTo = RGB(135, 206, 235);

// Mixes each channel linearly. For example, black to blue at step 54 of 109 gives blue 255 * 54 /
// 109 = 126 with integer division. With no steps it returns `to`.
COLORREF Blend(COLORREF from, COLORREF to, int step, int steps) {
  if (steps <= 0) return to;
  auto mix = [&](int a, int b) { return a + (b - a) * step / steps; };
  return RGB(mix(GetRValue(from), GetRValue(to)), mix(GetGValue(from), GetGValue(to)),
             mix(GetBValue(from), GetBValue(to)));
}

void FillSolid(HDC dc, const RECT& r, COLORREF colour) {
  win32::ScopedBrush brush(CreateSolidBrush(colour));
  FillRect(dc, &r, brush.get());
}

}  // namespace

SideBarMenu::SideBarMenu()
    // The menu's usual face where it is installed, else one with Japanese glyphs.
    : font_(win32::CreateUiFont(win32::ChooseJapaneseFace(L"MS UI Gothic"), 12)),
      // Written bottom to top: escapement of 90 degrees.
      bandFont_(CreateFontW(-15, 0, 900, 900, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH, L"Arial")) {}

void SideBarMenu::Attach(HMENU menu) {
  items_.clear();
  height_ = 0;
  const int count = GetMenuItemCount(menu);
  items_.reserve(static_cast<std::size_t>(std::max(count, 0)));
  for (int i = 0; i < count; ++i) {
    wchar_t caption[128] = {};
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_STRING | MIIM_BITMAP;
    info.dwTypeData = caption;
    info.cch = 127;
    GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info);
    Item item;
    item.separator = (info.fType & MFT_SEPARATOR) != 0;
    item.caption = caption;
    item.picture = info.hbmpItem;
    // Tops accumulate: item, item, separator, item get tops 0, 22, 44 and 51, and a menu height of
    // 73.
    item.top = height_;
    height_ += item.separator ? kSeparatorHeight : kItemHeight;
    items_.push_back(std::move(item));

    MENUITEMINFOW drawn{};
    drawn.cbSize = sizeof drawn;
    drawn.fMask = MIIM_FTYPE | MIIM_DATA;
    drawn.fType = MFT_OWNERDRAW | (items_.back().separator ? MFT_SEPARATOR : 0);
    // Measure and Draw read this index back as itemData to pick the record in items_.
    drawn.dwItemData = static_cast<ULONG_PTR>(i);
    SetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &drawn);
  }
}

bool SideBarMenu::Measure(MEASUREITEMSTRUCT& measure) {
  // Returns false for anything not from this menu, so the owner can pass the message on.
  if (measure.CtlType != ODT_MENU || measure.itemData >= items_.size()) return false;
  const Item& item = items_[measure.itemData];
  measure.itemHeight = item.separator ? kSeparatorHeight : kItemHeight;
  int textWidth = 0;
  if (!item.separator) {
    win32::ScopedWindowDC dc(nullptr);
    win32::ScopedSelectObject select(dc.get(), font_.get());
    SIZE size{};
    GetTextExtentPoint32W(dc.get(), item.caption.c_str(), static_cast<int>(item.caption.size()), &size);
    textWidth = size.cx;
  }
  // Menus add room for a check mark themselves; the band and the picture need their own.
  measure.itemWidth = static_cast<UINT>(kBandWidth + 6 + kPictureSize + 8 + textWidth + 16);
  return true;
}

void SideBarMenu::DrawBand(HDC dc, const RECT& itemRect, int itemTop) {
  // The band runs over the whole menu; each item paints its own slice of it.
  for (int y = itemRect.top; y < itemRect.bottom; ++y) {
    // Uses the position within the whole menu, so adjacent items continue one gradient instead of
    // each restarting at black.
    const int menuY = itemTop + (y - itemRect.top);
    const RECT line{itemRect.left, y, itemRect.left + kBandWidth, y + 1};
    FillSolid(dc, line, Blend(kBandTop, kBandBottom, menuY, std::max(height_ - 1, 1)));
  }
  const int saved = SaveDC(dc);
  // The clip limits drawing to this item's slice, so each item draws the full caption but only its
  // own part shows.
  IntersectClipRect(dc, itemRect.left, itemRect.top, itemRect.left + kBandWidth, itemRect.bottom);
  win32::ScopedSelectObject select(dc, bandFont_.get());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(255, 255, 255));
  // The caption stands at the foot of the band, reading upwards.
  const int baseY = itemRect.top - itemTop + height_ - 4;
  TextOutW(dc, itemRect.left + 4, baseY, kSideBarCaption, static_cast<int>(wcslen(kSideBarCaption)));
  RestoreDC(dc, saved);
}

bool SideBarMenu::Draw(const DRAWITEMSTRUCT& draw) {
  if (draw.CtlType != ODT_MENU || draw.itemData >= items_.size()) return false;
  const Item& item = items_[draw.itemData];
  HDC dc = draw.hDC;
  const RECT& r = draw.rcItem;
  DrawBand(dc, r, item.top);

  RECT body{r.left + kBandWidth, r.top, r.right, r.bottom};
  const bool selected = (draw.itemState & ODS_SELECTED) != 0 && !item.separator;
  FillSolid(dc, body, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_MENU));
  if (item.separator) {
    // At least one dot is drawn; with one dot Blend gets 0 steps and returns the end colour
    // instead of dividing.
    const int width = std::max(static_cast<int>(body.right - body.left) - 8, 1);
    const int y = (body.top + body.bottom) / 2;
    for (int x = 0; x < width; ++x) {
      const RECT dot{body.left + 4 + x, y - 1, body.left + 5 + x, y + 1};
      FillSolid(dc, dot, Blend(kSeparatorFrom, kSeparatorTo, x, width - 1));
    }
    return true;
  }
  if (item.picture != nullptr) {
    win32::ScopedDC pictureDc(CreateCompatibleDC(dc));
    win32::ScopedSelectObject select(pictureDc.get(), item.picture);
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    // Uses the bitmap's per-pixel alpha and centres it vertically: (22 - 16) / 2 = 3 pixels down.
    AlphaBlend(dc, body.left + 6, r.top + (kItemHeight - kPictureSize) / 2, kPictureSize, kPictureSize,
               pictureDc.get(), 0, 0, kPictureSize, kPictureSize, blend);
  }
  win32::ScopedSelectObject select(dc, font_.get());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
  // Starts at the same offset Measure reserved for the band, the gaps and the picture.
  RECT text{body.left + 6 + kPictureSize + 8, r.top, r.right, r.bottom};
  DrawTextW(dc, item.caption.c_str(), static_cast<int>(item.caption.size()), &text,
            DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  return true;
}

}  // namespace pelimo
