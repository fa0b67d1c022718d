// The character window's size for a picture.
#pragma once

#include <string_view>

namespace pelimo {

// A file is a GIF picture when its extension, upper-cased, is ".GIF"; every other file is
// read as a bitmap.
bool IsGifPicture(std::string_view path);

struct WindowSize {
  int width = 0;
  int height = 0;
  bool operator==(const WindowSize&) const = default;
};

// A bitmap window is two pixels wider than its picture (it is shaped to the picture's
// outline anyway); a GIF window, which keeps its full rectangle, is exactly as wide.
WindowSize PictureWindowSize(int pictureWidth, int pictureHeight, bool gif);

}  // namespace pelimo
