#include "check/mail_list/links.h"

#include "core/text/ascii.h"

namespace pelimo {

std::optional<std::string> LinkToOpen(std::string_view linkText) {
  const std::string_view text = TrimBlanks(linkText);
  if (text.empty()) return std::nullopt;
  for (char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (b <= 0x20 || b == 0x7F || c == '"' || c == '\'' || c == '<' || c == '>') {
      return std::nullopt;
    }
  }
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) {
    if (text.size() > 4 && EqualsIgnoringAsciiCase(text.substr(0, 4), "www.")) {
      return "http://" + std::string(text);
    }
    return std::nullopt;
  }
  const std::string scheme = ToAsciiLower(text.substr(0, colon));
  const std::string_view rest = text.substr(colon + 1);
  if ((scheme == "http" || scheme == "https") && rest.starts_with("//") && rest.size() > 2) {
    return std::string(text);
  }
  if (scheme == "mailto" && !rest.empty()) return std::string(text);
  return std::nullopt;
}

}  // namespace pelimo
