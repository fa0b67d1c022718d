#include "ui/win32/label/icon_strip.h"

#include <utility>

namespace pelimo::win32 {

IconStrip::IconStrip(ScopedBitmap bitmap, COLORREF key) : bitmap_(std::move(bitmap)), key_(key) {
  BITMAP info{};
  if (bitmap_ && ::GetObjectW(bitmap_.get(), sizeof info, &info) == sizeof info) {
    width_ = info.bmWidth;
    size_ = info.bmHeight < 0 ? -info.bmHeight : info.bmHeight;
  }
}

IconStrip IconStrip::FromResource(HINSTANCE module, const wchar_t* name, COLORREF key) {
  // A DIB section keeps the 24-bit colours exact whatever the screen's depth, so the key
  // colour still matches pixel for pixel.
  HANDLE image = ::LoadImageW(module, name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
  return IconStrip(ScopedBitmap(static_cast<HBITMAP>(image)), key);
}

void IconStrip::Draw(HDC dc, int index, int x, int y) const {
  if (index < 0 || index >= count()) return;
  ScopedDC source(::CreateCompatibleDC(dc));
  if (!source) return;
  ScopedSelectObject select(source.get(), bitmap_.get());
  ::TransparentBlt(dc, x, y, size_, size_, source.get(), index * size_, 0, size_, size_, key_);
}

}  // namespace pelimo::win32
