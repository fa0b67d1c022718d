// Turning raw header text into readable UTF-8: RFC 2047 encoded words and the unencoded
// Japanese that real mail carries anyway.
//
//   =?ISO-2022-JP?B?GyRCJDMkcyRLJEEkTxsoQg==?=   B word: charset, "B", Base64 of the bytes
//   =?iso-8859-1?q?caf=E9_au_lait?=              Q word: "=XX" is a byte, "_" a space
//
// Rules (RFC 2047 sections 2, 4, 5, 6.2, with the leniency Japanese mail needs):
// - Encoded words are found anywhere, also glued to other text ("Re:=?...?="), and also inside
//   quoted display names, as Japanese mail programs write them.
// - Blanks between two adjacent encoded words are dropped. The decoded bytes of adjacent words
//   in the same charset are joined before they are decoded, so a character split across two
//   words comes out whole.
// - A word in a charset we do not know, or a malformed word (bad Base64, a bad "=XX", no
//   closing "?="), is kept exactly as it stands: the user sees something, never nothing.
// - Text outside encoded words: raw ISO-2022-JP (escape sequences sent unencoded) is decoded;
//   other 8-bit text is UTF-8 when it is valid UTF-8, else CP932.
// All work is linear in the length of the input.
#pragma once

#include <string>
#include <string_view>

namespace pelimo {

// Bytes of an unencoded header value to UTF-8: ISO-2022-JP when it holds an escape byte, the
// bytes themselves when they are valid UTF-8 (plain ASCII included), CP932 otherwise.
// Encoded words pass through untouched (they are ASCII).
std::string RawHeaderToUtf8(std::string_view raw);

// Decodes the encoded words in a UTF-8 text and leaves everything else as it is (line breaks
// included, so it also serves for a whole message text).
std::string DecodeEncodedWords(std::string_view utf8);

// A header value as the user should read it (Subject, a display name): RawHeaderToUtf8, then
// DecodeEncodedWords, then every control character (tab, CR, LF, NUL, ...) becomes a space so
// that a decoded value can never break a log line or a list row.
std::string DecodeHeaderText(std::string_view raw);

// Control characters to spaces, as DecodeHeaderText does; for values decoded piecewise.
std::string ReplaceControlCharacters(std::string text);

}  // namespace pelimo
