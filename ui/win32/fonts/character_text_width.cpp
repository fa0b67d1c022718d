/*
 * Measures UTF-8 text in the label fonts made at construction. It uses one memory DC kept for
 * every call or, when that DC could not be made, a screen DC fetched for each call.
 */
#include "ui/win32/fonts/character_text_width.h"

namespace pelimo {

CharacterTextWidth::CharacterTextWidth()
    : fonts_(L"MS UI Gothic", 12), dc_(::CreateCompatibleDC(nullptr)) {}

int CharacterTextWidth::Pixels(std::string_view text) const {
  if (dc_) return win32::GdiFontMetrics(dc_.get(), fonts_).TextWidth(text, markup::TextStyle{});
  const win32::ScopedWindowDC screen(nullptr);
  return win32::GdiFontMetrics(screen.get(), fonts_).TextWidth(text, markup::TextStyle{});
}

}  // namespace pelimo
