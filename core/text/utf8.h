// UTF-8, the one encoding used inside the program, and its code points.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pelimo {

inline constexpr char32_t kReplacementChar = 0xFFFD;

// Appends the UTF-8 form of one code point. Surrogates and values above U+10FFFF append
// U+FFFD instead.
void AppendUtf8(std::string& out, char32_t cp);

// Reads one code point at `pos` and advances `pos` past it. A malformed or truncated sequence
// (overlong forms and surrogates included) yields U+FFFD and advances by one byte.
char32_t NextCodePoint(std::string_view s, std::size_t& pos);

// True when `s` is well-formed UTF-8.
bool IsValidUtf8(std::string_view s);

// Number of code points (malformed bytes count one each).
std::size_t CodePointCount(std::string_view s);

// UTF-16 for the Win32 "W" calls and back. Unpaired surrogates become U+FFFD.
std::u16string Utf8ToUtf16(std::string_view s);
std::string Utf16ToUtf8(std::u16string_view s);

}  // namespace pelimo
