#include "katanuki/dll/region_from_picture.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "katanuki/dll/region_from_rects.h"
#include "katanuki/scan/run_scan.h"

namespace pelimo::katanuki {
namespace {

using win32::ScopedBitmap;
using win32::ScopedDC;
using win32::ScopedRegion;
using win32::ScopedSelectObject;

// The picture as 24-bit rows, top row first, rows padded to 4 bytes as DIBs are.
struct Pixels {
  std::unique_ptr<std::uint8_t[]> bytes;
  std::ptrdiff_t stride = 0;
};

BITMAPINFO TopDown24(int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // negative: top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

// The bitmap of a memory DC when it is exactly the picture, else null.
HBITMAP PictureBitmap(HDC picture, int width, int height) {
  if (::GetObjectType(picture) != OBJ_MEMDC) return nullptr;
  auto bitmap = static_cast<HBITMAP>(::GetCurrentObject(picture, OBJ_BITMAP));
  BITMAP info{};
  if (bitmap == nullptr || ::GetObjectW(bitmap, sizeof info, &info) == 0) return nullptr;
  return info.bmWidth == width && std::abs(info.bmHeight) == height ? bitmap : nullptr;
}

// Reads the picture with one GetDIBits call. GetDIBits must not be given a bitmap that is
// selected into a DC, so the usual case (the main program's memory DC holding exactly the
// picture) swaps a placeholder into the DC for the moment of the read. Any other DC (a window
// DC, a bitmap larger than the picture) is first copied into a private bitmap.
bool ReadPixels(HDC picture, int width, int height, Pixels& pixels) {
  const std::uint64_t stride = (static_cast<std::uint64_t>(width) * 3 + 3) / 4 * 4;
  const std::uint64_t size = stride * static_cast<std::uint64_t>(height);
  if (size > static_cast<std::uint64_t>(PTRDIFF_MAX)) throw std::bad_alloc();
  pixels.bytes = std::make_unique_for_overwrite<std::uint8_t[]>(static_cast<std::size_t>(size));
  pixels.stride = static_cast<std::ptrdiff_t>(stride);
  BITMAPINFO info = TopDown24(width, height);

  if (HBITMAP bitmap = PictureBitmap(picture, width, height)) {
    ScopedBitmap placeholder(::CreateBitmap(1, 1, 1, 1, nullptr));
    if (!placeholder) return false;
    ScopedSelectObject swapped(picture, placeholder.get());
    if (!swapped) return false;
    return ::GetDIBits(picture, bitmap, 0, static_cast<UINT>(height), pixels.bytes.get(), &info,
                       DIB_RGB_COLORS) == height;
  }

  ScopedDC copyDc(::CreateCompatibleDC(picture));
  if (!copyDc) return false;
  ScopedBitmap copy(::CreateCompatibleBitmap(picture, width, height));
  if (!copy) return false;
  {
    ScopedSelectObject selected(copyDc.get(), copy.get());
    if (!selected) return false;
    if (!::BitBlt(copyDc.get(), 0, 0, width, height, picture, 0, 0, SRCCOPY)) return false;
  }
  return ::GetDIBits(copyDc.get(), copy.get(), 0, static_cast<UINT>(height), pixels.bytes.get(),
                     &info, DIB_RGB_COLORS) == height;
}

}  // namespace

ScopedRegion RegionFromPicture(HDC picture, int width, int height) {
  if (width < 0 || height < 0) return {};
  if (width == 0 || height == 0) return RegionFromRects({});

  Pixels pixels;
  if (!ReadPixels(picture, width, height, pixels)) return {};
  const std::vector<RunRect> rects =
      ScanRunRects(PixelRows{pixels.bytes.get(), width, height, pixels.stride});
  pixels.bytes.reset();  // the list can be as large again; give the pixels back first
  return RegionFromRects(rects);
}

}  // namespace pelimo::katanuki
