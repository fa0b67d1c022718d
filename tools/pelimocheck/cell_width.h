// Text widths without a font: the 12-pixel "MS UI Gothic" of the character window, taken as
// 6 pixels for every half-width character (ASCII, half-width katakana) and 12 for all
// others. Close enough to shorten senders and subjects where they would be cut on Windows,
// and the same on every machine. The Windows build measures with the real font instead.
#pragma once

#include "check/balloon/display_forms.h"

namespace pelimo::check_tool {

inline constexpr int kHalfWidthPixels = 6;
inline constexpr int kFullWidthPixels = 12;

class CellTextWidth : public TextWidth {
 public:
  int Pixels(std::string_view text) const override;
};

bool IsHalfWidth(char32_t c);

}  // namespace pelimo::check_tool
