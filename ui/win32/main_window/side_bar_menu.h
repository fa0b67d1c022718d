// The character's menu in its side-bar form: a band 24 pixels wide down the left edge that
// runs to blue with "Pelimo " written up it in white bold Arial, separators that run from blue
// to sky blue, the 12-pixel "MS UI Gothic" menu font and the 16 x 16 pictures beside the
// captions. The items are drawn by the menu's owner window, which hands WM_MEASUREITEM and
// WM_DRAWITEM for menus to this object while the menu is open.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "platform/win32/handles.h"

namespace pelimo {

inline constexpr const wchar_t* kSideBarCaption = L"Pelimo ";

class SideBarMenu {
 public:
  SideBarMenu();
  // Turns every item of `menu` into an owner-drawn one; captions and pictures are taken from
  // the items as they are.
  void Attach(HMENU menu);
  bool Measure(MEASUREITEMSTRUCT& measure);
  bool Draw(const DRAWITEMSTRUCT& draw);
  // The band's width and the whole menu's height, for tests.
  int MenuHeight() const { return height_; }

 private:
  struct Item {
    std::wstring caption;
    HBITMAP picture = nullptr;
    bool separator = false;
    int top = 0;
  };
  void DrawBand(HDC dc, const RECT& itemRect, int itemTop);

  win32::ScopedFont font_;
  win32::ScopedFont bandFont_;
  std::vector<Item> items_;
  int height_ = 0;
};

}  // namespace pelimo
