// The face every window of the program writes Japanese in. The configured face (FontName,
// "ＭＳ ゴシック" by default) is used when it is installed; otherwise an installed face that
// has Japanese glyphs: first one the system lists for the Shift_JIS character set, then one of
// a short list of common Japanese faces. Without any, the configured face stays (the system's
// font linking may still find glyphs) — a screen of empty boxes is what this avoids.
//
//   const std::wstring face = win32::ChooseJapaneseFace(Wide(settings.app.FontName));
//   win32::ScopedFont font = win32::CreateUiFont(face, 12);   // 12-pixel characters
//   win32::ApplyFont(dialog, UiFont());                        // a window and its children
#pragma once

#include <windows.h>

#include <string>

#include "platform/win32/handles.h"

namespace pelimo::win32 {

inline constexpr const wchar_t* kDefaultJapaneseFace = L"ＭＳ ゴシック";

// True when a family of that name is installed (letter case ignored, as GDI does).
bool FaceInstalled(const std::wstring& face);

// True when `face` maps the kana "あ" to a real glyph (not the missing-glyph box).
bool FaceHasJapaneseGlyphs(const std::wstring& face);

// The same for a font already made (a dialog's, say). The font's own glyphs count, not those
// the system's font linking would borrow from another face when drawing.
bool FontHasJapaneseGlyphs(HFONT font);

// The configured face if installed, else an installed Japanese face, else `configured`.
std::wstring ChooseJapaneseFace(const std::wstring& configured);

// A font of `face` with characters `pixelHeight` pixels high, Shift_JIS character set asked
// for so GDI prefers Japanese glyphs where a face has several scripts.
ScopedFont CreateUiFont(const std::wstring& face, int pixelHeight, bool bold = false);

// The program's dialog font: the chosen Japanese face at 12 pixels, made on first use.
// `SetUiFace` (start-up, after the settings are read) picks the face it is made of.
void SetUiFace(const std::wstring& configured);
HFONT UiFont();

// Sends WM_SETFONT to `window` and every child of it.
void ApplyFont(HWND window, HFONT font);

}  // namespace pelimo::win32
