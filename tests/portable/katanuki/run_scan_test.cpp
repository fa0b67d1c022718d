#include "katanuki/scan/run_scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace pelimo::katanuki {
namespace {

// A picture drawn with letters, one string per row. Each letter is one colour; 'r', 'g' and
// 'b' are the colour of '.' with one channel one unit off. Row ends are padded with bytes that
// are not a pixel of the picture, so a scan that ignores the stride reads the wrong pixels.
struct Picture {
  std::vector<std::uint8_t> bytes;
  PixelRows rows;
};

std::array<std::uint8_t, 3> ColourOf(char c) {
  switch (c) {
    case '.': return {10, 200, 30};
    case 'r': return {11, 200, 30};
    case 'g': return {10, 201, 30};
    case 'b': return {10, 200, 29};
    case '#': return {200, 10, 10};
    case 'k': return {0, 0, 0};
    default: return {255, 255, 255};
  }
}

Picture Draw(const std::vector<std::string>& lines, std::size_t padding = 5) {
  Picture p;
  const int width = lines.empty() ? 0 : static_cast<int>(lines[0].size());
  const std::size_t stride = static_cast<std::size_t>(width) * 3 + padding;
  p.bytes.assign(stride * lines.size(), 0x5A);
  for (std::size_t y = 0; y < lines.size(); ++y) {
    for (std::size_t x = 0; x < lines[y].size(); ++x) {
      const auto c = ColourOf(lines[y][x]);
      std::copy(c.begin(), c.end(), p.bytes.begin() + y * stride + x * 3);
    }
  }
  p.rows = PixelRows{p.bytes.data(), width, static_cast<int>(lines.size()),
                     static_cast<std::ptrdiff_t>(stride)};
  return p;
}

TEST(RunScan, SmallPictures) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    std::vector<RunRect> rects;
  } cases[] = {
      {"all background", {"....", "....", "...."}, {}},
      {"single background pixel", {"."}, {}},
      {"one-pixel border around a solid figure",
       {".....", ".###.", ".###.", "....."},
       {{1, 1, 4, 2}, {1, 2, 4, 3}}},
      {"run reaching the right edge does not leak into the next row",
       {"..##", "#...", "...#"},
       {{2, 0, 4, 1}, {0, 1, 1, 2}, {3, 2, 4, 3}}},
      {"two runs in one row", {".#.#"}, {{1, 0, 2, 1}, {3, 0, 4, 1}}},
      {"one unit off in any channel is opaque", {".r.g.b.rgb"},
       {{1, 0, 2, 1}, {3, 0, 4, 1}, {5, 0, 6, 1}, {7, 0, 10, 1}}},
      {"pixel (0, 0) decides the background, whatever its colour",
       {"#..", "..#", "###"},
       {{1, 0, 3, 1}, {0, 1, 2, 2}}},
      {"a figure of several colours is one run", {".#kr#."}, {{1, 0, 5, 1}}},
      {"single column", {".", "#", "#", "."}, {{0, 1, 1, 2}, {0, 2, 1, 3}}},
      {"full row after the first pixel", {".####", "#####"}, {{1, 0, 5, 1}, {0, 1, 5, 2}}},
  };
  for (const auto& c : cases) {
    const Picture p = Draw(c.lines);
    EXPECT_EQ(ScanRunRects(p.rows), c.rects) << c.name;
  }
}

TEST(RunScan, EmptyPicturesGiveNothing) {
  const std::uint8_t pixel[3] = {1, 2, 3};
  const PixelRows empties[] = {
      {pixel, 0, 1, 3}, {pixel, 1, 0, 3}, {pixel, -1, 1, 3}, {nullptr, 1, 1, 3}};
  for (const auto& e : empties) EXPECT_TRUE(ScanRunRects(e).empty()) << e.width << "x" << e.height;
}

// The worst case: every other pixel is background, so each row holds as many runs as it can.
TEST(RunScan, CheckerboardFillsEveryRowToTheLimit) {
  struct Size {
    int width, height;
  } sizes[] = {{1024, 1024}, {1023, 4}, {2, 2}, {1, 3}};
  for (const auto& s : sizes) {
    const std::size_t stride = (static_cast<std::size_t>(s.width) * 3 + 3) / 4 * 4;
    std::vector<std::uint8_t> bytes(stride * s.height, 0);
    for (int y = 0; y < s.height; ++y) {
      for (int x = 0; x < s.width; ++x) {
        if ((x + y) % 2 == 1) std::fill_n(bytes.begin() + y * stride + x * 3, 3, 0xFF);
      }
    }
    const auto rects = ScanRunRects(
        {bytes.data(), s.width, s.height, static_cast<std::ptrdiff_t>(stride)});

    // Row y holds a one-pixel run at every x with x + y odd; with an even width that is
    // width / 2 runs per row, and (width + 1) / 2 on the rows where the odd width allows it.
    std::vector<RunRect> expected;
    for (int y = 0; y < s.height; ++y) {
      for (int x = (y + 1) % 2; x < s.width; x += 2) expected.push_back({x, y, x + 1, y + 1});
    }
    EXPECT_EQ(rects.size(), expected.size()) << s.width << "x" << s.height;
    EXPECT_TRUE(rects == expected) << s.width << "x" << s.height;
    if (s.width % 2 == 0) {
      EXPECT_EQ(rects.size(), static_cast<std::size_t>((s.width + 1) / 2) * s.height);
    }
  }
}

// Random pictures of a few close colours, checked against what a rectangle list must be:
// height-1 rectangles in scan order that cover exactly the non-background pixels, each as
// long as its run (a background pixel or the edge on both sides).
TEST(RunScan, RandomPicturesAreCoveredExactly) {
  const char palette[] = {'.', '.', '.', 'r', 'g', 'b', '#'};
  std::mt19937 random(20240607);
  for (int round = 0; round < 500; ++round) {
    const int width = 1 + static_cast<int>(random() % 70);
    const int height = 1 + static_cast<int>(random() % 9);
    // Stretches of one colour, from single pixels to longer than the scan's four-pixel steps.
    std::vector<std::string> lines(height);
    for (auto& line : lines) {
      while (line.size() < static_cast<std::size_t>(width)) {
        line.append(1 + random() % 11, palette[random() % sizeof palette]);
      }
      line.resize(width);
    }
    const Picture p = Draw(lines, random() % 4);
    const char background = lines[0][0];
    const auto rects = ScanRunRects(p.rows);

    std::vector<std::string> covered(height, std::string(width, ' '));
    const RunRect* previous = nullptr;
    for (const auto& r : rects) {
      ASSERT_EQ(r.bottom, r.top + 1);
      ASSERT_TRUE(r.left >= 0 && r.left < r.right && r.right <= width && r.top >= 0 &&
                  r.top < height);
      if (previous != nullptr) {
        ASSERT_TRUE(previous->top < r.top ||
                    (previous->top == r.top && previous->right < r.left))
            << "out of scan order or touching its neighbour";
      }
      const std::string& line = lines[r.top];
      EXPECT_TRUE(r.left == 0 || line[r.left - 1] == background);
      EXPECT_TRUE(r.right == width || line[r.right] == background);
      for (int x = r.left; x < r.right; ++x) covered[r.top][x] = 'x';
      previous = &r;
    }
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        ASSERT_EQ(covered[y][x] == 'x', lines[y][x] != background)
            << "pixel " << x << "," << y << " of round " << round;
      }
    }
  }
}

}  // namespace
}  // namespace pelimo::katanuki
