// A row of square icons in one bitmap (icon N at x = N * size), drawn with one colour keyed
// out. The balloon's icons are the bitmap resource kBalloonIconsResource (balloon_icons.rc);
// the settings dialog can hand its own strip to a label the same way.
#pragma once

#include <windows.h>

#include "platform/win32/handles.h"

namespace pelimo::win32 {

inline constexpr const wchar_t* kBalloonIconsResource = L"PELIMO_BALLOON_ICONS";
inline constexpr COLORREF kIconKeyColour = RGB(255, 0, 255);

class IconStrip {
 public:
  IconStrip() = default;
  // Takes `bitmap`; the icons are squares as high as the bitmap.
  IconStrip(ScopedBitmap bitmap, COLORREF key = kIconKeyColour);

  // Empty (count() == 0) when the resource is missing.
  static IconStrip FromResource(HINSTANCE module, const wchar_t* name,
                                COLORREF key = kIconKeyColour);

  int count() const { return size_ > 0 ? width_ / size_ : 0; }
  int size() const { return size_; }

  // Draws icon `index` with its top left at (x, y); pixels of the key colour are left
  // untouched. An index the strip does not have draws nothing.
  void Draw(HDC dc, int index, int x, int y) const;

 private:
  ScopedBitmap bitmap_;
  COLORREF key_ = kIconKeyColour;
  int width_ = 0;
  int size_ = 0;
};

}  // namespace pelimo::win32
