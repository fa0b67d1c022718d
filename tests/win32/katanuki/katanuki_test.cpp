// Katanuki.dll on real windows: pictures are drawn into memory DCs, the DLL is called through
// its import, and the window's region is read back point by point.
#include "katanuki/dll/katanuki.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "katanuki/dll/region_from_picture.h"
#include "katanuki/dll/region_from_rects.h"
#include "platform/win32/handles.h"

namespace pelimo::win32 {
namespace {

constexpr std::uint32_t kBackground = 0x10C81E;  // 0xRRGGBB
constexpr std::uint32_t kFigure = 0xC80A0A;

// How the picture is held by its memory DC. The DLL reads a DC that holds exactly the picture
// directly, and copies any other first; both ways must give the same shape.
enum class Holding {
  kDib24,      // 24-bit DIB section
  kDib32,      // 32-bit DIB section
  kScreen,     // a bitmap compatible with the screen (device-dependent)
  kOversized,  // a 32-bit DIB section larger than the picture, figure colour outside it
};

const char* NameOf(Holding h) {
  switch (h) {
    case Holding::kDib24: return "24-bit DIB";
    case Holding::kDib32: return "32-bit DIB";
    case Holding::kScreen: return "screen bitmap";
    case Holding::kOversized: return "oversized bitmap";
  }
  return "?";
}

ScopedBitmap NewDib(int width, int height, int bits, void** pixels) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = static_cast<WORD>(bits);
  info.bmiHeader.biCompression = BI_RGB;
  return ScopedBitmap(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, pixels, nullptr, 0));
}

// A picture selected into its own memory DC, the way the main program holds its character
// bitmap. It is drawn on a 32-bit staging copy (Set, Fill, GDI calls on StagingDc()) and
// Commit() puts the drawing into the picture itself.
class TestPicture {
 public:
  TestPicture(int width, int height, Holding holding = Holding::kDib32)
      : width_(width), height_(height) {
    void* stagingPixels = nullptr;
    staging_ = NewDib(width, height, 32, &stagingPixels);
    pixels_ = static_cast<std::uint8_t*>(stagingPixels);
    stagingDc_.reset(::CreateCompatibleDC(nullptr));
    if (staging_ && stagingDc_) stagingSelection_.emplace(stagingDc_.get(), staging_.get());

    void* ignored = nullptr;
    switch (holding) {
      case Holding::kDib24: bitmap_ = NewDib(width, height, 24, &ignored); break;
      case Holding::kDib32: bitmap_ = NewDib(width, height, 32, &ignored); break;
      case Holding::kScreen: {
        ScopedWindowDC screen(nullptr);
        bitmap_.reset(::CreateCompatibleBitmap(screen.get(), width, height));
        break;
      }
      case Holding::kOversized: bitmap_ = NewDib(width + 3, height + 2, 32, &ignored); break;
    }
    dc_.reset(::CreateCompatibleDC(nullptr));
    if (bitmap_ && dc_) selection_.emplace(dc_.get(), bitmap_.get());
    if (holding == Holding::kOversized && ok()) {
      ScopedBrush figure(::CreateSolidBrush(RGB(0xC8, 0x0A, 0x0A)));  // kFigure
      const RECT all{0, 0, width + 3, height + 2};
      ::FillRect(dc_.get(), &all, figure.get());
    }
  }

  bool ok() const {
    return stagingSelection_ && *stagingSelection_ && selection_ && *selection_;
  }
  HDC dc() const { return dc_.get(); }
  HBITMAP bitmap() const { return bitmap_.get(); }
  HDC StagingDc() const { return stagingDc_.get(); }
  int width() const { return width_; }
  int height() const { return height_; }

  void Set(int x, int y, std::uint32_t rgb) {
    std::uint8_t* p = pixels_ + (y * width_ + x) * 4;
    p[0] = rgb & 0xFF;  // blue first
    p[1] = (rgb >> 8) & 0xFF;
    p[2] = (rgb >> 16) & 0xFF;
  }
  std::uint32_t Get(int x, int y) const {
    const std::uint8_t* p = pixels_ + (y * width_ + x) * 4;
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16;
  }
  void Fill(std::uint32_t rgb) {
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) Set(x, y, rgb);
    }
  }
  void Commit() {
    ::GdiFlush();
    ::BitBlt(dc_.get(), 0, 0, width_, height_, stagingDc_.get(), 0, 0, SRCCOPY);
    ::GdiFlush();
  }

 private:
  int width_, height_;
  std::uint8_t* pixels_ = nullptr;
  ScopedBitmap staging_;
  ScopedDC stagingDc_;
  std::optional<ScopedSelectObject> stagingSelection_;  // let go of before DC and bitmap
  ScopedBitmap bitmap_;
  ScopedDC dc_;
  std::optional<ScopedSelectObject> selection_;
};

// Letters are colours: '.' background, '#' figure, 'r' 'g' 'b' background one unit off in one
// channel, 'k' black.
std::uint32_t ColourOf(char c) {
  switch (c) {
    case '.': return kBackground;
    case 'r': return kBackground + 0x010000;
    case 'g': return kBackground + 0x000100;
    case 'b': return kBackground - 0x000001;
    case 'k': return 0x000000;
    default: return kFigure;
  }
}

void Draw(TestPicture& picture, const std::vector<std::string>& lines) {
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) picture.Set(x, y, ColourOf(lines[y][x]));
  }
  picture.Commit();
}

LRESULT CALLBACK TestWindowProc(HWND window, UINT message, WPARAM w, LPARAM l) {
  return ::DefWindowProcW(window, message, w, l);
}

// A borderless window whose client area is the whole window, as the character window is.
class ShapedWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = TestWindowProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"PelimoKatanukiTest";
    ::RegisterClassW(&wc);
  }

  void SetUp() override { window_ = NewWindow(64, 64); }
  void TearDown() override {
    if (::IsWindow(window_)) ::DestroyWindow(window_);
  }

  static HWND NewWindow(int width, int height) {
    HWND window = ::CreateWindowExW(WS_EX_TOOLWINDOW, L"PelimoKatanukiTest", L"katanuki",
                                    WS_POPUP, 10, 10, width, height, nullptr, nullptr,
                                    ::GetModuleHandleW(nullptr), nullptr);
    ::ShowWindow(window, SW_SHOWNOACTIVATE);
    return window;
  }

  void ResizeTo(const TestPicture& picture) {
    ::SetWindowPos(window_, nullptr, 0, 0, picture.width(), picture.height(),
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }

  // The window's current region, or no region when the window has none.
  ScopedRegion WindowRegion(int* type = nullptr) const {
    ScopedRegion region(::CreateRectRgn(0, 0, 0, 0));
    const int t = ::GetWindowRgn(window_, region.get());
    if (type != nullptr) *type = t;
    if (t == ERROR) region.reset();
    return region;
  }

  // Checks the window's region against the picture at the given points, and that nothing
  // outside the picture belongs to it. Returns the number of mismatches (the first few are
  // reported).
  int CountMismatches(const TestPicture& picture,
                      const std::vector<POINT>& points) const {
    ScopedRegion region = WindowRegion();
    if (!region) {
      ADD_FAILURE() << "window has no region";
      return 1;
    }
    const std::uint32_t background = picture.Get(0, 0);
    int mismatches = 0;
    for (const POINT& p : points) {
      const bool inside = p.x >= 0 && p.y >= 0 && p.x < picture.width() && p.y < picture.height();
      const bool expected = inside && picture.Get(p.x, p.y) != background;
      if ((::PtInRegion(region.get(), p.x, p.y) != FALSE) != expected && ++mismatches <= 5) {
        ADD_FAILURE() << "pixel " << p.x << "," << p.y << " should be "
                      << (expected ? "in" : "out of") << " the region";
      }
    }
    return mismatches;
  }

  // Every pixel, plus a frame of points just outside the picture.
  static std::vector<POINT> AllPoints(const TestPicture& picture) {
    std::vector<POINT> points;
    for (int y = -1; y <= picture.height(); ++y) {
      for (int x = -1; x <= picture.width(); ++x) points.push_back({x, y});
    }
    return points;
  }

public:
  // For big pictures: whole first, middle and last rows and columns, and random pixels.
  static std::vector<POINT> SamplePoints(const TestPicture& picture) {
    const int w = picture.width(), h = picture.height();
    std::vector<POINT> points;
    for (int y : {0, 1, h / 2, h - 1}) {
      for (int x = -1; x <= w; ++x) points.push_back({x, y});
    }
    for (int x : {0, 1, w / 2, w - 1}) {
      for (int y = -1; y <= h; ++y) points.push_back({x, y});
    }
    std::mt19937 random(7);
    for (int i = 0; i < 4000; ++i) {
      points.push_back({static_cast<LONG>(random() % w), static_cast<LONG>(random() % h)});
    }
    return points;
  }

 protected:
  HWND window_ = nullptr;
};

TEST_F(ShapedWindowTest, SmallPicturesGiveTheirExactOutline) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
  } cases[] = {
      {"one-pixel border around a solid figure", {".....", ".###.", ".###.", ".###.", "....."}},
      {"run reaching the right edge stays in its row", {"...##", "#....", "....#", "....."}},
      {"two runs in one row", {".#.#.", "#.#.#"}},
      {"one unit off in any channel is opaque", {".r.g.b.", "rgbrgb.", "......k"}},
      {"pixel (0, 0) decides the background", {"#.....", "..##..", "#....#"}},
      {"lopsided figure (catches a picture read upside down or mirrored)",
       {"......", ".#....", ".##...", ".###..", "......", "......", ".....#"}},
      {"checkerboard", {".#.#.#.", "#.#.#.#", ".#.#.#.", "#.#.#.#", ".#.#.#."}},
      {"long runs", {"..............##", "#########.......", "...#############"}},
  };
  for (Holding holding : {Holding::kDib24, Holding::kDib32, Holding::kScreen, Holding::kOversized}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", " + NameOf(holding));
      TestPicture picture(static_cast<int>(c.lines[0].size()), static_cast<int>(c.lines.size()),
                          holding);
      ASSERT_TRUE(picture.ok());
      Draw(picture, c.lines);
      ResizeTo(picture);
      ASSERT_NE(Katanukisparent(window_, picture.dc(), picture.width(), picture.height()),
                nullptr);
      EXPECT_EQ(CountMismatches(picture, AllPoints(picture)), 0);
      // The caller's DC still holds its picture.
      EXPECT_EQ(::GetCurrentObject(picture.dc(), OBJ_BITMAP), picture.bitmap());
    }
  }
}

TEST_F(ShapedWindowTest, AllBackgroundLeavesAnEmptyWindow) {
  TestPicture picture(9, 6);
  ASSERT_TRUE(picture.ok());
  picture.Fill(kBackground);
  picture.Commit();
  ResizeTo(picture);
  EXPECT_NE(Katanukisparent(window_, picture.dc(), picture.width(), picture.height()), nullptr);
  int type = ERROR;
  WindowRegion(&type);
  EXPECT_EQ(type, NULLREGION);
  EXPECT_TRUE(::IsWindow(window_));
}

// A picture of zero size has no pixels, so nothing of the window remains.
TEST_F(ShapedWindowTest, ZeroSizeGivesAnEmptyWindow) {
  TestPicture picture(4, 4);
  ASSERT_TRUE(picture.ok());
  picture.Fill(kFigure);
  picture.Commit();
  for (SIZE size : {SIZE{0, 4}, SIZE{4, 0}}) {
    ASSERT_NE(Katanukisparent(window_, picture.dc(), size.cx, size.cy), nullptr);
    int type = ERROR;
    WindowRegion(&type);
    EXPECT_EQ(type, NULLREGION) << size.cx << "x" << size.cy;
  }
}

// A failed call returns null and leaves the shape the window had.
TEST_F(ShapedWindowTest, FailureKeepsThePreviousShape) {
  TestPicture picture(6, 4);
  ASSERT_TRUE(picture.ok());
  Draw(picture, {"......", ".##...", ".####.", "......"});
  ASSERT_NE(Katanukisparent(window_, picture.dc(), picture.width(), picture.height()), nullptr);

  TestPicture other(6, 4);
  ASSERT_TRUE(other.ok());
  Draw(other, {"######", "######", "######", "######"});
  HWND destroyed = NewWindow(6, 4);
  ::DestroyWindow(destroyed);

  struct Case {
    const char* name;
    HWND window;
    HDC dc;
    int width, height;
  } cases[] = {
      {"no DC", window_, nullptr, 6, 4},
      {"negative width", window_, other.dc(), -6, 4},
      {"negative height", window_, other.dc(), 6, -4},
      {"picture too big for memory", window_, other.dc(), 0x7FFFFFFF, 0x7FFFFFFF},
      {"destroyed window", destroyed, other.dc(), 6, 4},
      {"no window", nullptr, other.dc(), 6, 4},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Katanukisparent(c.window, c.dc, c.width, c.height), nullptr) << c.name;
    EXPECT_EQ(CountMismatches(picture, AllPoints(picture)), 0) << c.name;
  }
}

// A 1024 x 1024 picture drawn with GDI like a real character: curved outlines, a hole.
void DrawCharacter(TestPicture& picture) {
  picture.Fill(kBackground);
  HDC dc = picture.StagingDc();
  ScopedBrush body(::CreateSolidBrush(RGB(0xC8, 0x0A, 0x0A)));
  ScopedBrush face(::CreateSolidBrush(RGB(0xF0, 0xD0, 0xB0)));
  ScopedBrush hole(::CreateSolidBrush(RGB(0x10, 0xC8, 0x1E)));  // the background colour
  ScopedSelectObject pen(dc, ::GetStockObject(NULL_PEN));
  const RECT r = {200, 400, 824, 1000};
  ::FillRect(dc, &r, body.get());
  {
    ScopedSelectObject brush(dc, face.get());
    ::Ellipse(dc, 250, 40, 774, 520);
    const POINT ear[] = {{300, 200}, {260, 0}, {420, 90}};
    ::Polygon(dc, ear, 3);
  }
  ScopedSelectObject brush(dc, hole.get());
  ::Ellipse(dc, 400, 600, 620, 820);
  picture.Commit();
}

void DrawCheckerboard(TestPicture& picture) {
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      picture.Set(x, y, (x + y) % 2 ? kFigure : kBackground);
    }
  }
  picture.Commit();
}

TEST_F(ShapedWindowTest, CharacterSizedPictureMatchesAtSampledPixels) {
  TestPicture picture(1024, 1024);
  ASSERT_TRUE(picture.ok());
  DrawCharacter(picture);
  ResizeTo(picture);
  ASSERT_NE(Katanukisparent(window_, picture.dc(), 1024, 1024), nullptr);
  EXPECT_EQ(CountMismatches(picture, SamplePoints(picture)), 0);
}

// Every other pixel a hole: as many rectangles as a picture of the size can have. (Wine's X11
// driver breaks its X connection on window shapes of more than about 32000 rectangles, so
// the window gets a modest checkerboard; the full-size one is checked on the region below.)
TEST_F(ShapedWindowTest, CheckerboardWindowMatchesEveryPixel) {
  TestPicture picture(64, 48, Holding::kDib24);
  ASSERT_TRUE(picture.ok());
  DrawCheckerboard(picture);
  ResizeTo(picture);
  ASSERT_NE(Katanukisparent(window_, picture.dc(), picture.width(), picture.height()), nullptr);
  EXPECT_EQ(CountMismatches(picture, AllPoints(picture)), 0);
}

TEST(RegionFromPicture, FullSizeCheckerboardMatchesAtSampledPixels) {
  TestPicture picture(1024, 1024, Holding::kDib24);
  ASSERT_TRUE(picture.ok());
  DrawCheckerboard(picture);
  ScopedRegion region = katanuki::RegionFromPicture(picture.dc(), 1024, 1024);
  ASSERT_TRUE(region);
  int mismatches = 0;
  for (const POINT& p : ShapedWindowTest::SamplePoints(picture)) {
    const bool expected = p.x >= 0 && p.y >= 0 && p.x < 1024 && p.y < 1024 && (p.x + p.y) % 2;
    if ((::PtInRegion(region.get(), p.x, p.y) != FALSE) != expected && ++mismatches <= 5) {
      ADD_FAILURE() << "pixel " << p.x << "," << p.y;
    }
  }
  EXPECT_EQ(mismatches, 0);
  EXPECT_EQ(::GetRegionData(region.get(), 0, nullptr),
            sizeof(RGNDATAHEADER) + 512u * 1024u * sizeof(RECT))
      << "one rectangle per one-pixel run";
}

// The region is built in small pieces that are merged; whatever the number of rectangles,
// the result is their union.
TEST(RegionFromRects, IsTheUnionOfTheRectangles) {
  std::mt19937 random(11);
  for (std::size_t count : {0u, 1u, 7u, 8u, 9u, 16u, 17u, 63u, 64u, 65u, 1000u}) {
    std::vector<katanuki::RunRect> rects;
    for (int y = 0; rects.size() < count; ++y) {
      for (int x = static_cast<int>(random() % 5); x < 200 && rects.size() < count;) {
        const int right = x + 1 + static_cast<int>(random() % 6);
        rects.push_back({x, y, right, y + 1});
        x = right + 1 + static_cast<int>(random() % 5);
      }
      if (random() % 4 == 0) ++y;  // now and then an empty row
    }
    ScopedRegion expected(::CreateRectRgn(0, 0, 0, 0));
    for (const auto& r : rects) {
      ScopedRegion one(::CreateRectRgn(r.left, r.top, r.right, r.bottom));
      ::CombineRgn(expected.get(), expected.get(), one.get(), RGN_OR);
    }
    ScopedRegion built = katanuki::RegionFromRects(rects);
    ASSERT_TRUE(built) << count;
    EXPECT_TRUE(::EqualRgn(built.get(), expected.get())) << count << " rectangles";
  }
}

TEST(KatanukiDll, ExportAndVersionResource) {
  HMODULE module = ::GetModuleHandleW(L"Katanuki.dll");
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(reinterpret_cast<void*>(::GetProcAddress(module, "Katanukisparent")),
            reinterpret_cast<void*>(&Katanukisparent));

  wchar_t path[MAX_PATH];
  ASSERT_GT(::GetModuleFileNameW(module, path, MAX_PATH), 0u);
  DWORD ignored = 0;
  const DWORD size = ::GetFileVersionInfoSizeW(path, &ignored);
  ASSERT_GT(size, 0u);
  std::vector<std::uint8_t> info(size);
  ASSERT_TRUE(::GetFileVersionInfoW(path, 0, size, info.data()));

  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(::VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
  EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u);
  EXPECT_EQ(fixed->dwFileVersionLS, 0x00000000u);

  wchar_t* description = nullptr;
  ASSERT_TRUE(::VerQueryValueW(info.data(), L"\\StringFileInfo\\041104B0\\FileDescription",
                               reinterpret_cast<void**>(&description), &length));
  EXPECT_EQ(std::wstring(description), L"ウインドウの形状を画像の形にする");
}

}  // namespace
}  // namespace pelimo::win32
