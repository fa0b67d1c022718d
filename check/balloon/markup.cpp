#include "check/balloon/markup.h"

namespace pelimo {

std::string EscapeBalloonText(std::string_view text) {
  // Most senders and subjects hold none of these; a balloon of 10,000 rows should not copy
  // them byte by byte.
  if (text.find_first_of("&<>") == std::string_view::npos) return std::string(text);
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&&"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += c;
    }
  }
  return out;
}

bool IsBlank(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) > ' ') return false;
  }
  return true;
}

std::string IconTag(BalloonIcon icon) {
  return "<IMG src=\"idx:" + std::to_string(static_cast<int>(icon)) + "\">";
}

}  // namespace pelimo
