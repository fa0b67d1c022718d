// Decoding of the character sets that mail headers arrive in.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pelimo {

// Decodes `bytes` written in the MIME charset `charset` (name matched without regard to case,
// with the usual aliases: "ISO-2022-JP", "Shift_JIS", "x-sjis", "CP932", "Windows-31J",
// "EUC-JP", "UTF-8", "US-ASCII", "ISO-8859-1" to "-16", "Windows-1250" to "-1258", ...) to
// UTF-8. Undecodable bytes become U+FFFD. Returns nothing when the charset is unknown, so the
// caller can show the text raw instead of dropping it.
std::optional<std::string> DecodeCharsetToUtf8(std::string_view charset, std::string_view bytes);

// ISO-2022-JP (with the CP932 extension rows that Japanese mail programs put in it, and the
// half-width katakana escape) to UTF-8; also used for raw escape sequences in unencoded headers.
std::string Iso2022JpToUtf8(std::string_view bytes);

}  // namespace pelimo
