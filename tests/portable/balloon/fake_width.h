// A fixed metric for the shortening rules: ASCII 10 pixels a character, everything else 20
// (roughly the proportions of a 12-pixel Japanese UI font, in round numbers).
#pragma once

#include <string_view>

#include "check/balloon/display_forms.h"
#include "core/text/utf8.h"

namespace pelimo::testing {

class FakeWidth : public TextWidth {
 public:
  int Pixels(std::string_view text) const override {
    int w = 0;
    for (std::size_t pos = 0; pos < text.size();) w += NextCodePoint(text, pos) < 0x80 ? 10 : 20;
    return w;
  }
};

}  // namespace pelimo::testing
