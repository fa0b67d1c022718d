// A fixed-width stand-in for the label's font, so layout results can be worked out by hand:
//   width per character: ASCII 6, anything else 12; superscript ASCII 4, else 8;
//   bold adds 1 per character. Underline changes nothing.
//   plain cell 14 (ascent 11), bold cell 16 (ascent 12), superscript cell 10 (ascent 8).
#pragma once

#include <string_view>

#include "core/text/utf8.h"
#include "ui/markup/text_style.h"

namespace pelimo::markup {

class FakeMetrics : public FontMetrics {
 public:
  int TextWidth(std::string_view utf8, TextStyle style) override {
    int width = 0;
    for (std::size_t pos = 0; pos < utf8.size();) {
      const char32_t cp = NextCodePoint(utf8, pos);
      const bool wide = cp >= 0x80;
      width += style.superscript ? (wide ? 8 : 4) : (wide ? 12 : 6);
      if (style.bold) width += 1;
    }
    return width;
  }
  int LineHeight(TextStyle style) override {
    if (style.superscript) return 10;
    return style.bold ? 16 : 14;
  }
  int Ascent(TextStyle style) override {
    if (style.superscript) return 8;
    return style.bold ? 12 : 11;
  }
};

}  // namespace pelimo::markup
