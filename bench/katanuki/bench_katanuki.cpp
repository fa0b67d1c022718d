// How long shaping a window takes, next to two peers measured in the same process:
//   per-pixel  the naive shaper: one GetPixel per pixel, one CombineRgn per run;
//   floor      what no shaper can avoid: one bare GetDIBits copy of the picture, plus creating
//              the region from its (already known) rectangles.
// Targets: at least 20 times faster than per-pixel, under 2 times the floor.
//
// A window region of many thousand rectangles breaks Wine's X11 connection, so the checkerboard
// is timed without a window (the region alone); the character is timed both ways.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "katanuki/dll/katanuki.h"
#include "katanuki/dll/region_from_picture.h"
#include "katanuki/dll/region_from_rects.h"
#include "katanuki/scan/run_scan.h"
#include "platform/win32/handles.h"

namespace {

using namespace pelimo;
using win32::ScopedBitmap;
using win32::ScopedBrush;
using win32::ScopedDC;
using win32::ScopedRegion;
using win32::ScopedSelectObject;
using Clock = std::chrono::steady_clock;

constexpr COLORREF kBackground = RGB(0x10, 0xC8, 0x1E);

// A 32-bit picture in a memory DC, as the main program holds its character.
struct Picture {
  int width = 0, height = 0;
  ScopedBitmap bitmap;
  ScopedDC dc;
  std::optional<ScopedSelectObject> selection;
  std::uint32_t* pixels = nullptr;

  Picture(int w, int h) : width(w), height(h) {
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    bitmap.reset(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    pixels = static_cast<std::uint32_t*>(bits);
    dc.reset(::CreateCompatibleDC(nullptr));
    selection.emplace(dc.get(), bitmap.get());
  }
};

// A character like the ones users pick: head, ears, body, arms, a gap between arm and body,
// eyes in the background colour, a caption, shaded by rows of slightly different colours.
void DrawCharacter(Picture& p) {
  HDC dc = p.dc.get();
  ScopedBrush background(::CreateSolidBrush(kBackground));
  const RECT all{0, 0, p.width, p.height};
  ::FillRect(dc, &all, background.get());
  ScopedSelectObject pen(dc, ::GetStockObject(NULL_PEN));
  for (int band = 0; band < 16; ++band) {  // a shaded body: 16 colours, one outline
    ScopedBrush body(::CreateSolidBrush(RGB(0xC0 + band, 0x20, 0x30)));
    ScopedSelectObject brush(dc, body.get());
    HRGN clip = ::CreateRectRgn(0, 430 + band * 37, p.width, 430 + (band + 1) * 37);
    ::SelectClipRgn(dc, clip);
    ::Ellipse(dc, 220, 420, 804, 1010);
    ::SelectClipRgn(dc, nullptr);
    ::DeleteObject(clip);
  }
  ScopedBrush skin(::CreateSolidBrush(RGB(0xF5, 0xD6, 0xB8)));
  {
    ScopedSelectObject brush(dc, skin.get());
    ::Ellipse(dc, 270, 40, 754, 500);
    const POINT leftEar[] = {{300, 220}, {250, 10}, {430, 110}};
    const POINT rightEar[] = {{724, 220}, {774, 10}, {594, 110}};
    ::Polygon(dc, leftEar, 3);
    ::Polygon(dc, rightEar, 3);
    ::Ellipse(dc, 90, 520, 210, 900);   // arms, apart from the body
    ::Ellipse(dc, 814, 520, 934, 900);
  }
  {
    ScopedSelectObject brush(dc, background.get());
    ::Ellipse(dc, 380, 220, 440, 300);  // eyes: holes
    ::Ellipse(dc, 584, 220, 644, 300);
    ::Ellipse(dc, 450, 700, 574, 860);  // a hole through the body
  }
  LOGFONTW font{};
  font.lfHeight = -72;
  font.lfWeight = FW_BOLD;
  lstrcpyW(font.lfFaceName, L"Tahoma");
  win32::ScopedFont caption(::CreateFontIndirectW(&font));
  ScopedSelectObject fontSelection(dc, caption.get());
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, RGB(0xFF, 0xFF, 0xFF));
  ::TextOutW(dc, 390, 560, L"Pelimo", 6);
  ::GdiFlush();
}

void DrawCheckerboard(Picture& p) {
  const std::uint32_t figure = 0x00C80A0A;
  const std::uint32_t background = 0x0010C81E;
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) p.pixels[y * p.width + x] = (x + y) % 2 ? figure : background;
  }
  ::GdiFlush();
}

double BestSeconds(int rounds, const std::function<void()>& f) {
  double best = 1e30;
  for (int i = 0; i < rounds; ++i) {
    const auto start = Clock::now();
    f();
    best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
  }
  return best;
}

// The naive shaper: every pixel through GetPixel, every run OR-ed into the region at once.
ScopedRegion PerPixelRegion(HDC dc, int width, int height) {
  ScopedRegion region(::CreateRectRgn(0, 0, 0, 0));
  const COLORREF background = ::GetPixel(dc, 0, 0);
  for (int y = 0; y < height; ++y) {
    int start = -1;
    for (int x = 0; x <= width; ++x) {
      const bool figure = x < width && ::GetPixel(dc, x, y) != background;
      if (figure && start < 0) start = x;
      if (!figure && start >= 0) {
        ScopedRegion run(::CreateRectRgn(start, y, x, y + 1));
        ::CombineRgn(region.get(), region.get(), run.get(), RGN_OR);
        start = -1;
      }
    }
  }
  return region;
}

// The floor: a bare GetDIBits copy into fresh memory, and the region from rectangles that are
// already known.
ScopedRegion CopyAndCreate(const Picture& p, const std::vector<katanuki::RunRect>& rects) {
  const std::size_t stride = (static_cast<std::size_t>(p.width) * 3 + 3) / 4 * 4;
  auto bytes = std::make_unique_for_overwrite<std::uint8_t[]>(stride * p.height);
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), p.width, -p.height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  ::GetDIBits(p.dc.get(), p.bitmap.get(), 0, p.height, bytes.get(), &info, DIB_RGB_COLORS);
  return katanuki::RegionFromRects(rects);
}

std::vector<katanuki::RunRect> RectsOf(const Picture& p) {
  std::vector<std::uint8_t> bytes((static_cast<std::size_t>(p.width) * 3 + 3) / 4 * 4 * p.height);
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), p.width, -p.height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  ::GetDIBits(p.dc.get(), p.bitmap.get(), 0, p.height, bytes.data(), &info, DIB_RGB_COLORS);
  return katanuki::ScanRunRects(
      {bytes.data(), p.width, p.height, static_cast<std::ptrdiff_t>((p.width * 3 + 3) / 4 * 4)});
}

// One ExtCreateRegion call for the whole list, for comparison with the merged pieces.
double OneCallSeconds(const std::vector<katanuki::RunRect>& rects) {
  std::vector<katanuki::RunRect> block(sizeof(RGNDATAHEADER) / sizeof(RECT));
  block.insert(block.end(), rects.begin(), rects.end());
  RGNDATAHEADER header{sizeof header, RDH_RECTANGLES, static_cast<DWORD>(rects.size()),
                       static_cast<DWORD>(rects.size() * sizeof(RECT)), {0, 0, 0, 0}};
  std::memcpy(block.data(), &header, sizeof header);
  return BestSeconds(1, [&] {
    ScopedRegion r(::ExtCreateRegion(nullptr, sizeof header + rects.size() * sizeof(RECT),
                                     reinterpret_cast<const RGNDATA*>(block.data())));
  });
}

bool allTargetsMet = true;

void Verdict(const char* what, bool met) {
  std::printf("  %-50s %s\n", what, met ? "met" : "MISSED");
  allTargetsMet = allTargetsMet && met;
}

struct Timing {
  double ours, floor, perPixel;
};

Timing Measure(const char* name, const Picture& p, int rounds, bool perPixelPeer) {
  const auto rects = RectsOf(p);
  Timing t{};
  t.ours = BestSeconds(rounds, [&] {
    ScopedRegion r = katanuki::RegionFromPicture(p.dc.get(), p.width, p.height);
  });
  t.floor = BestSeconds(rounds, [&] { ScopedRegion r = CopyAndCreate(p, rects); });
  std::printf("%s, %dx%d, %zu runs\n", name, p.width, p.height, rects.size());
  std::printf("  region from the picture (ours)       %10.2f ms\n", t.ours * 1e3);
  std::printf("  floor: GetDIBits copy + region       %10.2f ms   ours / floor  %6.2f\n",
              t.floor * 1e3, t.ours / t.floor);
  if (perPixelPeer) {
    ScopedRegion reference;
    t.perPixel =
        BestSeconds(3, [&] { reference = PerPixelRegion(p.dc.get(), p.width, p.height); });
    ScopedRegion ours = katanuki::RegionFromPicture(p.dc.get(), p.width, p.height);
    const bool same = ::EqualRgn(ours.get(), reference.get());
    std::printf("  per-pixel GetPixel + CombineRgn      %10.2f ms   per-pixel / ours %8.1f%s\n",
                t.perPixel * 1e3, t.perPixel / t.ours, same ? "" : "   (REGIONS DIFFER)");
    allTargetsMet = allTargetsMet && same;
  }
  return t;
}

}  // namespace

int main() {
  ::SetProcessDPIAware();
  WNDCLASSW wc{};
  wc.lpfnWndProc = ::DefWindowProcW;
  wc.hInstance = ::GetModuleHandleW(nullptr);
  wc.lpszClassName = L"PelimoKatanukiBench";
  ::RegisterClassW(&wc);
  HWND window = ::CreateWindowExW(WS_EX_TOOLWINDOW, wc.lpszClassName, L"bench", WS_POPUP, 0, 0,
                                  1024, 1024, nullptr, nullptr, wc.hInstance, nullptr);
  ::ShowWindow(window, SW_SHOWNOACTIVATE);

  Picture character(1024, 1024);
  DrawCharacter(character);
  const Timing c = Measure("character", character, 15, true);
  const auto characterRects = RectsOf(character);
  const double full = BestSeconds(5, [&] {
    Katanukisparent(window, character.dc.get(), character.width, character.height);
  });
  std::printf("  whole export call, SetWindowRgn too  %10.2f ms\n", full * 1e3);
  std::printf("  one ExtCreateRegion for all runs     %10.2f ms   (the pieces: %.2f ms)\n",
              OneCallSeconds(characterRects) * 1e3,
              BestSeconds(5, [&] { ScopedRegion r = katanuki::RegionFromRects(characterRects); }) *
                  1e3);
  Verdict("character: 20x faster than per-pixel", c.perPixel / c.ours >= 20);
  Verdict("character: under 2x the floor", c.ours / c.floor < 2);

  // The naive shaper's CombineRgn per run rewrites the whole region each time: on the full
  // checkerboard (512 Ki runs) it would run for hours, so it is compared on a 128 x 128 one.
  Picture small(128, 128);
  DrawCheckerboard(small);
  const Timing s = Measure("checkerboard", small, 15, true);
  const auto smallRects = RectsOf(small);
  std::printf("  one ExtCreateRegion for all runs     %10.2f ms\n",
              OneCallSeconds(smallRects) * 1e3);
  Verdict("small checkerboard: 20x faster than per-pixel", s.perPixel / s.ours >= 20);
  Verdict("small checkerboard: under 2x the floor", s.ours / s.floor < 2);

  Picture board(1024, 1024);
  DrawCheckerboard(board);
  const Timing b = Measure("checkerboard", board, 5, false);
  Verdict("checkerboard: under 2x the floor", b.ours / b.floor < 2);

  ::DestroyWindow(window);
  std::printf(allTargetsMet ? "all targets met\n" : "TARGETS MISSED\n");
  return allTargetsMet ? 0 : 1;
}
