/*
 * Decides by extension whether a picture is a GIF and sizes the character window for it.
 */
#include "core/app/picture_size.h"

namespace pelimo {

bool IsGifPicture(std::string_view path) {
  // Dots and separators are searched together, so in "a.gif\b" the last hit is the backslash and
  // there is no extension.
  const std::size_t dot = path.find_last_of(".\\/");
  if (dot == std::string_view::npos || path[dot] != '.') return false;
  const std::string_view ext = path.substr(dot);
  if (ext.size() != 4) return false;
  constexpr std::string_view kGif = ".GIF";
  for (std::size_t i = 0; i < 4; ++i) {
    char c = ext[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != kGif[i]) return false;
  }
  return true;
}

WindowSize PictureWindowSize(int pictureWidth, int pictureHeight, bool gif) {
  // Bitmaps get two extra pixels of width.
  return {gif ? pictureWidth : pictureWidth + 2, pictureHeight};
}

}  // namespace pelimo
