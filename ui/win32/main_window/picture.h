// The character picture: a bitmap file, a GIF file (decoded by the system's imaging
// component) or the built-in picture, held as a bitmap selected into a memory DC, ready to be
// painted and handed to the shaping library.
#pragma once

#include <windows.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "platform/win32/handles.h"

namespace pelimo {

// A top-down 32-bit DIB section; `bits` receives its pixels.
win32::ScopedBitmap CreateDib32(int width, int height, void** bits);

// A picture file that cannot be read or decoded.
class PictureError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Picture {
 public:
  // Throws PictureError. A GIF (by its extension, any case) is composed over `background`
  // where it is transparent, since a GIF window keeps its full rectangle.
  static std::unique_ptr<Picture> FromFile(const std::string& path, COLORREF background);
  // The picture compiled into the program (resource "GAZOU").
  static std::unique_ptr<Picture> BuiltIn(HINSTANCE instance);

  Picture(win32::ScopedBitmap bitmap, bool gif);
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;
  ~Picture();

  int width() const { return width_; }
  int height() const { return height_; }
  bool gif() const { return gif_; }
  // A memory DC with the picture selected, its top-left pixel at (0, 0).
  HDC dc() const { return dc_.get(); }
  void Draw(HDC target) const;

 private:
  win32::ScopedBitmap bitmap_;
  win32::ScopedDC dc_;
  HGDIOBJ previous_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  bool gif_ = false;
};

}  // namespace pelimo
