// The picture-to-outline scan behind Katanuki.dll, kept free of Win32 so it runs and is tested
// on every build.
//
// A picture is a block of 3-byte pixels. The colour of pixel (0, 0) is the background; every
// other pixel of exactly that colour is a hole, everything else is part of the shape. The shape
// comes out as one rectangle of height 1 per horizontal run of shape pixels, rows top to
// bottom and runs left to right, which is the rectangle list a region is built from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pelimo::katanuki {

// One run: the edges as in a Win32 RECT, right and bottom exclusive (bottom = top + 1).
struct RunRect {
  std::int32_t left;
  std::int32_t top;
  std::int32_t right;
  std::int32_t bottom;

  friend bool operator==(const RunRect&, const RunRect&) = default;
};

// Rows of 3-byte pixels, top row first. `stride` is the distance between the starts of two
// rows in bytes (at least 3 * width; device-independent bitmaps pad rows to 4 bytes). Only
// equality of whole pixels matters, so the order of the channels inside a pixel (RGB or BGR)
// does not.
struct PixelRows {
  const std::uint8_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  std::ptrdiff_t stride = 0;
};

// The run rectangles of `picture`. A run still open at the end of a row ends at `width`. An
// empty picture (width or height 0 or less, no pixels) gives none. Throws std::bad_alloc when
// the list does not fit in memory.
std::vector<RunRect> ScanRunRects(const PixelRows& picture);

}  // namespace pelimo::katanuki
