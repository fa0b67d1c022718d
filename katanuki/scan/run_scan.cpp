#include "katanuki/scan/run_scan.h"

#include <cstring>

namespace pelimo::katanuki {
namespace {

// A pixel as one number, so a pixel is compared once instead of channel by channel.
inline std::uint32_t PixelAt(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16;
}

inline std::uint32_t Load32(const std::uint8_t* p) {
  std::uint32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// Four pixels are 12 bytes, three 32-bit words. Most of a picture is long stretches of
// background or figure, so the scan looks at four pixels at a time and only goes pixel by pixel
// where a run starts or ends. `pattern` holds four background pixels in the same three words;
// after XOR a pixel is background exactly when its three bytes are zero.
struct Block {
  std::uint32_t d0, d1, d2;
  bool AllBackground() const { return (d0 | d1 | d2) == 0; }
  bool NoBackground() const {
    return (d0 & 0x00FFFFFF) != 0 && ((d0 >> 24) | (d1 & 0xFFFF) << 8) != 0 &&
           ((d1 >> 16) | (d2 & 0xFF) << 16) != 0 && (d2 >> 8) != 0;
  }
};

inline Block Compare(const std::uint8_t* p, const std::uint32_t* pattern) {
  return Block{Load32(p) ^ pattern[0], Load32(p + 4) ^ pattern[1], Load32(p + 8) ^ pattern[2]};
}

void AppendRowRuns(const std::uint8_t* row, int width, std::int32_t y, std::uint32_t background,
                   const std::uint32_t* pattern, std::vector<RunRect>& out) {
  int x = 0;
  for (;;) {
    // Skip background.
    while (x + 4 <= width && Compare(row + 3 * x, pattern).AllBackground()) x += 4;
    while (x < width && PixelAt(row + 3 * x) == background) ++x;
    if (x == width) return;

    const int start = x;
    while (x + 4 <= width && Compare(row + 3 * x, pattern).NoBackground()) x += 4;
    while (x < width && PixelAt(row + 3 * x) != background) ++x;
    out.push_back(RunRect{start, y, x, y + 1});
  }
}

}  // namespace

std::vector<RunRect> ScanRunRects(const PixelRows& picture) {
  std::vector<RunRect> rects;
  if (picture.pixels == nullptr || picture.width <= 0 || picture.height <= 0) return rects;

  const std::uint32_t background = PixelAt(picture.pixels);
  std::uint8_t four[12];
  for (int i = 0; i < 4; ++i) std::memcpy(four + 3 * i, picture.pixels, 3);
  const std::uint32_t pattern[3] = {Load32(four), Load32(four + 4), Load32(four + 8)};

  const std::uint8_t* row = picture.pixels;
  for (int y = 0; y < picture.height; ++y, row += picture.stride) {
    AppendRowRuns(row, picture.width, y, background, pattern, rects);
  }
  return rects;
}

}  // namespace pelimo::katanuki
