// What a left click on a link in the mail viewer may open. The text came from a mail, so a
// click must never start a program or open a local file: only web pages and new mail.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pelimo {

// The address to hand to the shell for a clicked link text, or nothing when the click must
// open nothing. Opened: "http:", "https:" and "mailto:" addresses (scheme in any case), and
// "www." addresses as http. Refused: every other scheme ("file:", "javascript:", "ms-...:"),
// paths, and any text holding blanks, control characters or quotes, which no detected
// address has and which could carry arguments to the handler.
std::optional<std::string> LinkToOpen(std::string_view linkText);

}  // namespace pelimo
