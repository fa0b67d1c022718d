/*
 * Draws the menu's 16 x 16 pictures with GDI into 32-bit DIB sections, then gives them alpha.
 * DrawMenuPicture picks a painter by index and fills the bitmap with the key colour. After the
 * painter draws, every key pixel becomes fully transparent and every other pixel opaque. Pen and
 * Brush select a new GDI object for their lifetime, and the painters' nested scopes decide which
 * pen and brush each shape gets, with later objects selected over earlier ones.
 */
#include "ui/win32/main_window/menu_pictures.h"

#include <cstdint>

#include "ui/win32/main_window/picture.h"

namespace pelimo {
namespace {

// GDI draws without alpha, so the drawing is made on a key colour that no picture uses and
// every pixel that is not the key becomes opaque afterwards.
constexpr COLORREF kKey = RGB(255, 0, 254);

// Members are destroyed in reverse order, so select_ puts the previous pen back before pen_
// deletes the new one.
class Pen {
 public:
  Pen(HDC dc, COLORREF colour, int width)
      : pen_(CreatePen(PS_SOLID, width, colour)), select_(dc, pen_.get()) {}

 private:
  win32::ScopedPen pen_;
  win32::ScopedSelectObject select_;
};

class Brush {
 public:
  Brush(HDC dc, COLORREF colour) : brush_(CreateSolidBrush(colour)), select_(dc, brush_.get()) {}

 private:
  win32::ScopedBrush brush_;
  win32::ScopedSelectObject select_;
};

// The 3-pixel handle pen lives only in its block, so the head is outlined at width 1.
void DrawTool(HDC dc) {
  // A spanner lying diagonally: handle from bottom-left, open jaw at the top right.
  {
    Pen pen(dc, RGB(90, 90, 100), 3);
    MoveToEx(dc, 2, 13, nullptr);
    LineTo(dc, 10, 5);
  }
  Pen pen(dc, RGB(60, 60, 70), 1);
  Brush brush(dc, RGB(150, 150, 165));
  Ellipse(dc, 8, 1, 15, 8);
  // A rectangle filled and outlined in the key colour cuts the jaw's notch out of the head, and
  // those pixels turn transparent later.
  Brush gap(dc, kKey);
  Pen none(dc, kKey, 1);
  Rectangle(dc, 11, 0, 16, 4);
}

// Each block ends its brush before the next part, so all parts share the dark red outline except
// the post and the flag.
void DrawMailbox(HDC dc) {
  Pen pen(dc, RGB(120, 20, 20), 1);
  {
    Brush body(dc, RGB(220, 40, 40));
    RoundRect(dc, 1, 3, 12, 11, 6, 6);
  }
  {
    Brush slot(dc, RGB(60, 0, 0));
    Rectangle(dc, 3, 6, 9, 8);
  }
  {
    Brush post(dc, RGB(130, 90, 50));
    Pen postPen(dc, RGB(90, 60, 30), 1);
    Rectangle(dc, 5, 10, 8, 16);
  }
  Brush flag(dc, RGB(250, 200, 0));
  Pen flagPen(dc, RGB(160, 120, 0), 1);
  Rectangle(dc, 12, 2, 14, 9);
  Rectangle(dc, 12, 2, 16, 5);
}

void DrawNote(HDC dc) {
  Pen pen(dc, RGB(110, 110, 90), 1);
  Brush paper(dc, RGB(255, 250, 200));
  const POINT page[] = {{2, 1}, {11, 1}, {14, 4}, {14, 15}, {2, 15}};
  Polygon(dc, page, 5);
  MoveToEx(dc, 11, 1, nullptr);
  LineTo(dc, 11, 4);
  LineTo(dc, 14, 4);
  Pen lines(dc, RGB(90, 120, 200), 1);
  // Draws ruled lines at y = 6, 9 and 12.
  for (int y = 6; y <= 12; y += 3) {
    MoveToEx(dc, 4, y, nullptr);
    LineTo(dc, 12, y);
  }
}

void DrawGlobe(HDC dc) {
  Pen pen(dc, RGB(20, 70, 160), 1);
  {
    Brush sea(dc, RGB(80, 150, 235));
    Ellipse(dc, 1, 1, 15, 15);
  }
  // The null brush makes the meridian ellipse an outline only, drawn over the filled sea.
  win32::ScopedSelectObject hollow(dc, GetStockObject(NULL_BRUSH));
  Ellipse(dc, 5, 1, 11, 15);
  MoveToEx(dc, 8, 1, nullptr);
  LineTo(dc, 8, 15);
  MoveToEx(dc, 1, 8, nullptr);
  LineTo(dc, 15, 8);
  MoveToEx(dc, 3, 4, nullptr);
  LineTo(dc, 13, 4);
  MoveToEx(dc, 3, 12, nullptr);
  LineTo(dc, 13, 12);
}

void DrawPower(HDC dc) {
  Pen pen(dc, RGB(200, 30, 30), 2);
  // The ring, open at the top, and the bar through the gap.
  // Counter-clockwise from the left of the gap round to its right: the long way.
  Arc(dc, 2, 3, 15, 16, 5, 4, 11, 4);
  MoveToEx(dc, 8, 1, nullptr);
  LineTo(dc, 8, 9);
}

void DrawQuestion(HDC dc) {
  {
    Pen pen(dc, RGB(30, 100, 40), 1);
    Brush disc(dc, RGB(60, 170, 80));
    Ellipse(dc, 0, 0, 16, 16);
  }
  // Height -13 asks for a 13-pixel character height. Non-antialiased text keeps the edges from
  // blending with the key colour into near-key pixels, which would stay opaque.
  win32::ScopedFont font(CreateFontW(-13, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                                     CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, DEFAULT_PITCH, L"Arial"));
  win32::ScopedSelectObject select(dc, font.get());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(255, 255, 255));
  RECT all{0, 0, 16, 16};
  DrawTextW(dc, L"?", 1, &all, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

}  // namespace

// Index 3 has no painter and returns an empty bitmap, as does any index outside 0..6 or a failed
// bitmap or DC.
win32::ScopedBitmap DrawMenuPicture(int index) {
  using Painter = void (*)(HDC);
  constexpr Painter kPainters[kMenuPictureCount] = {DrawTool,  DrawMailbox, DrawNote,    nullptr,
                                                    DrawGlobe, DrawPower,   DrawQuestion};
  if (index < 0 || index >= kMenuPictureCount || kPainters[index] == nullptr) return {};

  void* bits = nullptr;
  win32::ScopedBitmap bitmap = CreateDib32(kMenuPictureSize, kMenuPictureSize, &bits);
  win32::ScopedDC dc(CreateCompatibleDC(nullptr));
  if (!bitmap || !dc) return {};
  {
    win32::ScopedSelectObject select(dc.get(), bitmap.get());
    win32::ScopedBrush key(CreateSolidBrush(kKey));
    const RECT all{0, 0, kMenuPictureSize, kMenuPictureSize};
    FillRect(dc.get(), &all, key.get());
    kPainters[index](dc.get());
    // GdiFlush finishes batched GDI drawing before the bits are read directly.
    GdiFlush();
  }
  auto* pixel = static_cast<std::uint32_t*>(bits);
  // A DIB pixel read as uint32 is 0xAARRGGBB, so RGB(255, 0, 254) compares as 0x00FF00FE with
  // alpha masked off. Key pixels become 0, transparent black; all others get alpha 0xFF.
  const std::uint32_t key = (GetRValue(kKey) << 16) | (GetGValue(kKey) << 8) | GetBValue(kKey);
  for (int i = 0; i < kMenuPictureSize * kMenuPictureSize; ++i) {
    pixel[i] = (pixel[i] & 0x00FFFFFFu) == key ? 0u : (pixel[i] | 0xFF000000u);
  }
  return bitmap;
}

}  // namespace pelimo
