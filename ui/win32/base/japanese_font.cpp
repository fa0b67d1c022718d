#include "ui/win32/base/japanese_font.h"

#include <algorithm>
#include <array>
#include <vector>

namespace pelimo::win32 {
namespace {

// Common Japanese faces of Windows, then those of Linux desktops (Wine finds them there).
constexpr std::array<const wchar_t*, 14> kCommonJapaneseFaces = {
    L"ＭＳ ゴシック", L"MS Gothic", L"ＭＳ Ｐゴシック", L"MS PGothic", L"MS UI Gothic", L"Meiryo",
    L"メイリオ", L"Yu Gothic UI", L"Yu Gothic", L"Noto Sans CJK JP", L"Noto Sans JP",
    L"IPAGothic", L"IPAPGothic", L"VL Gothic"};

int CALLBACK NoteFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;  // one is enough
}

int CALLBACK CollectFace(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM faces) {
  // "@" faces are the vertical-writing variants: right glyphs, turned sideways.
  if (font->lfFaceName[0] != L'@') reinterpret_cast<std::vector<std::wstring>*>(faces)->push_back(font->lfFaceName);
  return 1;
}

BOOL CALLBACK SetChildFont(HWND child, LPARAM font) {
  ::SendMessageW(child, WM_SETFONT, static_cast<WPARAM>(font), FALSE);
  return TRUE;
}

std::wstring& ConfiguredUiFace() {
  static std::wstring face = kDefaultJapaneseFace;
  return face;
}

ScopedFont& UiFontSlot() {
  static ScopedFont font;
  return font;
}

}  // namespace

bool FaceInstalled(const std::wstring& face) {
  if (face.empty() || face.size() >= LF_FACESIZE) return false;
  LOGFONTW wanted{};
  wanted.lfCharSet = DEFAULT_CHARSET;
  face.copy(wanted.lfFaceName, face.size());
  ScopedWindowDC screen(nullptr);
  bool found = false;
  ::EnumFontFamiliesExW(screen.get(), &wanted, NoteFound, reinterpret_cast<LPARAM>(&found), 0);
  return found;
}

bool FaceHasJapaneseGlyphs(const std::wstring& face) {
  if (!FaceInstalled(face)) return false;
  ScopedFont font = CreateUiFont(face, 16);
  return font && FontHasJapaneseGlyphs(font.get());
}

bool FontHasJapaneseGlyphs(HFONT font) {
  if (font == nullptr) return false;
  ScopedWindowDC screen(nullptr);
  ScopedSelectObject select(screen.get(), font);
  // Hiragana A and katakana A; 0xFFFF marks a character the font has no glyph for.
  const wchar_t kana[] = L"\u3042\u30A2";
  WORD glyphs[2] = {0xFFFF, 0xFFFF};
  if (::GetGlyphIndicesW(screen.get(), kana, 2, glyphs, GGI_MARK_NONEXISTING_GLYPHS) == GDI_ERROR) return false;
  return glyphs[0] != 0xFFFF && glyphs[1] != 0xFFFF;
}

std::wstring ChooseJapaneseFace(const std::wstring& configured) {
  if (FaceInstalled(configured)) return configured;

  LOGFONTW wanted{};
  wanted.lfCharSet = SHIFTJIS_CHARSET;
  std::vector<std::wstring> shiftJisFaces;
  {
    ScopedWindowDC screen(nullptr);
    ::EnumFontFamiliesExW(screen.get(), &wanted, CollectFace, reinterpret_cast<LPARAM>(&shiftJisFaces), 0);
  }
  // Among the Shift_JIS faces a familiar one first; a face's glyphs are checked because a
  // replacement entry may name a font that is not really there.
  for (const wchar_t* common : kCommonJapaneseFaces) {
    const bool listed = std::any_of(shiftJisFaces.begin(), shiftJisFaces.end(), [&](const std::wstring& f) {
      return ::CompareStringOrdinal(f.c_str(), -1, common, -1, TRUE) == CSTR_EQUAL;
    });
    if (listed && FaceHasJapaneseGlyphs(common)) return common;
  }
  for (const std::wstring& face : shiftJisFaces) {
    if (FaceHasJapaneseGlyphs(face)) return face;
  }
  for (const wchar_t* common : kCommonJapaneseFaces) {
    if (FaceHasJapaneseGlyphs(common)) return common;
  }
  return configured;
}

ScopedFont CreateUiFont(const std::wstring& face, int pixelHeight, bool bold) {
  LOGFONTW lf{};
  // Negative: the character height, not the cell height, as "a 12-pixel font" means.
  lf.lfHeight = -std::max(1, pixelHeight);
  lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  lf.lfCharSet = SHIFTJIS_CHARSET;
  lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
  lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  lf.lfQuality = DEFAULT_QUALITY;
  lf.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
  face.copy(lf.lfFaceName, std::min<std::size_t>(face.size(), LF_FACESIZE - 1));
  return ScopedFont(::CreateFontIndirectW(&lf));
}

void SetUiFace(const std::wstring& configured) {
  ConfiguredUiFace() = configured;
  UiFontSlot().reset();
}

HFONT UiFont() {
  ScopedFont& slot = UiFontSlot();
  if (!slot) slot = CreateUiFont(ChooseJapaneseFace(ConfiguredUiFace()), 12);
  return slot ? slot.get() : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
}

void ApplyFont(HWND window, HFONT font) {
  if (window == nullptr) return;
  ::SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  ::EnumChildWindows(window, SetChildFont, reinterpret_cast<LPARAM>(font));
}

}  // namespace pelimo::win32
