#include "ui/win32/fonts/character_text_width.h"

#include "platform/win32/handles.h"

namespace pelimo {

CharacterTextWidth::CharacterTextWidth() : fonts_(L"MS UI Gothic", 12) {}

int CharacterTextWidth::Pixels(std::string_view text) const {
  win32::ScopedWindowDC screen(nullptr);
  win32::GdiFontMetrics metrics(screen.get(), fonts_);
  return metrics.TextWidth(text, markup::TextStyle{});
}

}  // namespace pelimo
