#include "tools/pelimocheck/cell_width.h"

#include "core/text/utf8.h"

namespace pelimo::check_tool {

bool IsHalfWidth(char32_t c) {
  // ASCII; the half-width katakana and forms block; the half-width symbols after it.
  return c < 0x80 || (c >= 0xFF61 && c <= 0xFFDC) || (c >= 0xFFE8 && c <= 0xFFEE);
}

int CellTextWidth::Pixels(std::string_view text) const {
  int width = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    width += IsHalfWidth(NextCodePoint(text, pos)) ? kHalfWidthPixels : kFullWidthPixels;
  }
  return width;
}

}  // namespace pelimo::check_tool
