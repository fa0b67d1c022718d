// The one export of Katanuki.dll.
#include "katanuki/dll/katanuki.h"

#include "katanuki/dll/region_from_picture.h"

extern "C" KATANUKI_API HRGN WINAPI Katanukisparent(HWND window, HDC picture, int width,
                                                   int height) {
  // Nothing may escape into the caller, which is not prepared for C++ exceptions from a DLL;
  // running out of memory for a huge picture is a plain failure.
  try {
    auto region = pelimo::katanuki::RegionFromPicture(picture, width, height);
    if (!region) return nullptr;
    // On failure the window keeps its shape and the region is deleted with its owner; on
    // success the system owns it and we must let go.
    if (!::SetWindowRgn(window, region.get(), TRUE)) return nullptr;
    return region.release();
  } catch (...) {
    return nullptr;
  }
}
