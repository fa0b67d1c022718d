// The styles a piece of balloon text can have, and the font measurements the layout needs.
// The layout never touches a real font: the Win32 label hands it GDI metrics, the tests a
// fixed-width fake.
#pragma once

#include <string_view>

namespace pelimo::markup {

struct TextStyle {
  bool bold = false;
  bool underline = false;
  bool superscript = false;  // small raised text

  friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

// Measurements of the label's font in each style. All values are pixels. The line height is
// the advance from one line to the next (cell height plus any leading); the ascent is the
// distance from the top of that cell to the baseline.
class FontMetrics {
 public:
  virtual ~FontMetrics() = default;
  virtual int TextWidth(std::string_view utf8, TextStyle style) = 0;
  virtual int LineHeight(TextStyle style) = 0;
  virtual int Ascent(TextStyle style) = 0;
};

}  // namespace pelimo::markup
