// ASCII-only text rules shared by the file formats and the mail headers. They never depend on
// the locale, and bytes above 0x7F (CP932 and UTF-8 alike) are left as they are.
#pragma once

#include <string>
#include <string_view>

namespace pelimo {

// A space or a tab: what settings lines and header lines treat as white space.
inline bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// `s` without leading and trailing blanks.
std::string_view TrimBlanks(std::string_view s);

// Case-insensitive comparison for names: settings sections and keys, header field names,
// charset names, media types, colour names.
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);

std::string ToAsciiLower(std::string_view s);

// The value of a hexadecimal digit in either case; -1 for any other character.
int HexDigitValue(char c);

// The value of a base64 digit (A-Z, a-z, 0-9, "+", "/"); -1 for any other character.
int Base64DigitValue(char c);

}  // namespace pelimo
