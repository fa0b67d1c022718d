// Text widths in the character window's font (12-pixel "MS UI Gothic"), by which the balloon
// shortens long senders and subjects.
#pragma once

#include "check/balloon/display_forms.h"
#include "platform/win32/handles.h"
#include "ui/win32/fonts/label_fonts.h"

namespace pelimo {

class CharacterTextWidth : public TextWidth {
 public:
  CharacterTextWidth();
  int Pixels(std::string_view text) const override;

 private:
  mutable win32::LabelFonts fonts_;
  // Shortening a text measures it a character at a time: one memory DC of the screen's kind
  // serves every measure.
  win32::ScopedDC dc_;
};

}  // namespace pelimo
