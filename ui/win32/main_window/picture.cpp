/*
 * Loads the character picture from a bitmap file with LoadImageW, from a GIF through the Windows
 * Imaging Component, or from the "GAZOU" resource. Each result is wrapped in a Picture that keeps
 * its bitmap selected into its own memory DC. GIFs are converted to premultiplied 32-bit BGRA,
 * composed over a background colour and made fully opaque. Every load failure throws PictureError.
 */
#include "ui/win32/main_window/picture.h"

#include <wincodec.h>

#include <cstring>

#include "core/app/picture_size.h"
#include "platform/win32/wide.h"

namespace pelimo {
namespace {

// put() hands out the raw slot for an out-parameter without releasing what it holds, so each
// ComRef is filled once.
template <typename T>
class ComRef {
 public:
  ComRef() = default;
  ComRef(const ComRef&) = delete;
  ComRef& operator=(const ComRef&) = delete;
  ~ComRef() {
    if (p_) p_->Release();
  }
  T** put() { return &p_; }
  T* operator->() const { return p_; }
  T* get() const { return p_; }

 private:
  T* p_ = nullptr;
};

// COM for the imaging component, for the length of one decode; balanced whatever the thread
// had initialised before.
class ComScope {
 public:
  // S_FALSE, returned when the thread already has the same apartment, counts as success and is
  // balanced too. A failure such as a different apartment mode skips CoUninitialize.
  ComScope() : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
  ~ComScope() {
    if (SUCCEEDED(result_)) CoUninitialize();
  }

 private:
  HRESULT result_;
};

[[noreturn]] void Fail(const std::string& path) {
  throw PictureError("画像ファイルを読み込めません: " + path);
}

std::unique_ptr<Picture> LoadGif(const std::string& path, COLORREF background) {
  // com is declared first, so it is destroyed last, after every ComRef has released its interface.
  ComScope com;
  ComRef<IWICImagingFactory> factory;
  ComRef<IWICBitmapDecoder> decoder;
  ComRef<IWICBitmapFrameDecode> frame;
  ComRef<IWICFormatConverter> converter;
  const std::wstring wide = win32::ToWide(path);
  UINT width = 0;
  UINT height = 0;
  if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                              IID_IWICImagingFactory, reinterpret_cast<void**>(factory.put()))) ||
      FAILED(factory->CreateDecoderFromFilename(wide.c_str(), nullptr, GENERIC_READ,
                                                WICDecodeMetadataCacheOnDemand, decoder.put())) ||
      FAILED(decoder->GetFrame(0, frame.put())) ||
      FAILED(factory->CreateFormatConverter(converter.put())) ||
      FAILED(converter->Initialize(frame.get(), GUID_WICPixelFormat32bppPBGRA,
                                   WICBitmapDitherTypeNone, nullptr, 0.0,
                                   WICBitmapPaletteTypeCustom)) ||
      FAILED(converter->GetSize(&width, &height)) || width == 0 || height == 0 ||
      width > 16384 || height > 16384) {
    Fail(path);
  }
  void* bits = nullptr;
  win32::ScopedBitmap bitmap = CreateDib32(static_cast<int>(width), static_cast<int>(height), &bits);
  if (!bitmap) Fail(path);
  const UINT stride = width * 4;
  if (FAILED(converter->CopyPixels(nullptr, stride, stride * height, static_cast<BYTE*>(bits)))) {
    Fail(path);
  }
  // Transparent pixels show the window's own colour, as the picture control did.
  const unsigned bg[3] = {GetBValue(background), GetGValue(background), GetRValue(background)};
  auto* p = static_cast<BYTE*>(bits);
  for (UINT i = 0; i < width * height; ++i, p += 4) {
    const unsigned a = p[3];
    // With premultiplied colour, adding (255 - a) * bg / 255 composes over the background. For a =
    // 0 the pixel becomes bg, and a = 255 leaves it unchanged. For a = 128, p = 64 and bg = 200 it
    // gives 64 + 127 * 200 / 255 = 163.
    for (int c = 0; c < 3; ++c) p[c] = static_cast<BYTE>(p[c] + (255 - a) * bg[c] / 255);
    p[3] = 255;
  }
  return std::make_unique<Picture>(std::move(bitmap), true);
}

std::unique_ptr<Picture> LoadBitmapFile(const std::string& path) {
  win32::ScopedBitmap bitmap(static_cast<HBITMAP>(LoadImageW(
      nullptr, win32::ToWide(path).c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION)));
  if (!bitmap) Fail(path);
  return std::make_unique<Picture>(std::move(bitmap), false);
}

}  // namespace

// The negative height makes the DIB top-down, so row 0 is the top row, the order WIC copies and
// GDI painters expect.
win32::ScopedBitmap CreateDib32(int width, int height, void** bits) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return win32::ScopedBitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, bits, nullptr, 0));
}

Picture::Picture(win32::ScopedBitmap bitmap, bool gif)
    : bitmap_(std::move(bitmap)), dc_(CreateCompatibleDC(nullptr)), gif_(gif) {
  BITMAP info{};
  if (!bitmap_ || !dc_ || GetObjectW(bitmap_.get(), sizeof info, &info) == 0) {
    throw PictureError("画像を準備できません");
  }
  width_ = info.bmWidth;
  // The absolute value gives a positive height for either row order.
  height_ = info.bmHeight < 0 ? -info.bmHeight : info.bmHeight;
  // The previous object is kept so the destructor can deselect the bitmap. dc_ is destroyed before
  // bitmap_, being declared after it.
  previous_ = SelectObject(dc_.get(), bitmap_.get());
}

Picture::~Picture() {
  if (previous_ != nullptr && previous_ != HGDI_ERROR) SelectObject(dc_.get(), previous_);
}

void Picture::Draw(HDC target) const {
  // Copies at the target's origin, unscaled.
  BitBlt(target, 0, 0, width_, height_, dc_.get(), 0, 0, SRCCOPY);
}

std::unique_ptr<Picture> Picture::FromFile(const std::string& path, COLORREF background) {
  return IsGifPicture(path) ? LoadGif(path, background) : LoadBitmapFile(path);
}

std::unique_ptr<Picture> Picture::BuiltIn(HINSTANCE instance) {
  win32::ScopedBitmap bitmap(static_cast<HBITMAP>(
      LoadImageW(instance, L"GAZOU", IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
  if (!bitmap) throw PictureError("組み込みの画像がありません");
  return std::make_unique<Picture>(std::move(bitmap), false);
}

}  // namespace pelimo
