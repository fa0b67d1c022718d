// The fonts of a markup label (one per combination of bold, underline and superscript, made
// when first needed) and their measurements for the layout.
#pragma once

#include <windows.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/win32/handles.h"
#include "ui/markup/text_style.h"

namespace pelimo::win32 {

class LabelFonts {
 public:
  // `pixelHeight` is the character height (the em size) of the normal text. Superscript
  // text is about five sixths of it.
  LabelFonts(std::wstring face, int pixelHeight);

  HFONT Get(markup::TextStyle style);
  const std::wstring& face() const { return face_; }
  int PixelHeight() const { return pixelHeight_; }

  static int IndexOf(markup::TextStyle style) {
    return (style.bold ? 1 : 0) | (style.underline ? 2 : 0) | (style.superscript ? 4 : 0);
  }

 private:
  std::wstring face_;
  int pixelHeight_;
  std::array<ScopedFont, 8> fonts_;
};

// Measures with real GDI text metrics on the given DC (any DC of the screen's kind).
class GdiFontMetrics : public markup::FontMetrics {
 public:
  GdiFontMetrics(HDC dc, LabelFonts& fonts) : dc_(dc), fonts_(fonts) {}

  int TextWidth(std::string_view utf8, markup::TextStyle style) override;
  int LineHeight(markup::TextStyle style) override;
  int Ascent(markup::TextStyle style) override;

 private:
  const TEXTMETRICW& Metrics(markup::TextStyle style);

  HDC dc_;
  LabelFonts& fonts_;
  std::array<std::optional<TEXTMETRICW>, 8> metrics_;
};

}  // namespace pelimo::win32
