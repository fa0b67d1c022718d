// What a control draws its text with, for the Win32 tests that check Japanese stays readable
// where the system's own fonts have no kana.
#pragma once

#include <windows.h>

#include <string>

#include "platform/win32/handles.h"
#include "platform/win32/wide.h"

namespace pelimo::test {

// The font a control draws with: the one it was given, else the system font.
inline HFONT FontOf(HWND control) {
  const auto font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
  return font != nullptr ? font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

// The face of a control's font and whether that font has a real glyph for the kana "あ" (as
// opposed to the empty box of a missing one).
struct ControlFont {
  std::string face;
  bool hasKana = false;
};

inline ControlFont FontFaceOf(HWND control) {
  ControlFont result;
  win32::ScopedWindowDC dc(control);
  win32::ScopedSelectObject select(dc.get(), FontOf(control));
  wchar_t face[LF_FACESIZE] = {};
  GetTextFaceW(dc.get(), LF_FACESIZE, face);
  result.face = win32::ToUtf8(face);
  WORD glyph = 0xFFFF;
  result.hasKana = GetGlyphIndicesW(dc.get(), L"\u3042", 1, &glyph, GGI_MARK_NONEXISTING_GLYPHS) != GDI_ERROR &&
                   glyph != 0xFFFF;
  return result;
}

}  // namespace pelimo::test
