// CP932 (Windows Shift_JIS with the NEC and IBM extension rows): the encoding of every file
// the program reads or writes. Our own table, so both builds give byte-identical files and
// match what Windows itself writes with code page 932.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pelimo {

// CP932 bytes to UTF-8. A byte or byte pair without a CP932 meaning decodes to U+FFFD.
std::string Cp932ToUtf8(std::string_view cp932);

// UTF-8 to CP932 bytes. A character without a CP932 form becomes "?".
std::string Utf8ToCp932(std::string_view utf8);

// Whether a UTF-8 value survives a save: every file is CP932, and a character without a CP932
// form would come back as "?" (a picture path with "é" or a password "café" silently broken).
// The first character that has no form, or nullopt when the whole value can be stored.
// Malformed UTF-8 has no form either and is reported as U+FFFD. U+0000 counts as storable.
std::optional<char32_t> FirstCharWithoutCp932Form(std::string_view utf8);
inline bool HasCp932Form(std::string_view utf8) { return !FirstCharWithoutCp932Form(utf8); }

// One character for a message: the character itself and its code, "「é」(U+00E9)"; a
// control character or U+FFFD shows only the code.
std::string DescribeCharacter(char32_t cp);

// True when `b` is the first byte of a double-byte CP932 character.
bool IsCp932LeadByte(unsigned char b);

// The first `maxBytes` bytes of a CP932 text, one byte fewer when the cut would split a
// double-byte character.
std::string_view CutCp932(std::string_view cp932, std::size_t maxBytes);

// A CP932 text cut (as above) or padded with `fill` to exactly `bytes` bytes; a cut that
// drops half a character is padded back with one `fill`.
std::string FitCp932(std::string_view cp932, std::size_t bytes, char fill = ' ');

// The same byte rules applied to a UTF-8 text, measured in its CP932 form.
std::size_t Cp932Length(std::string_view utf8);
std::string CutUtf8ToCp932Bytes(std::string_view utf8, std::size_t maxBytes);

// One character: the Unicode code point of a CP932 code (a byte 0x00-0xFF or a double-byte
// value lead*256+trail), or 0 when the code has none; and the CP932 code of a code point, or 0
// when it has none (U+0000 maps to 0 as well).
char32_t Cp932CodeToUnicode(std::uint16_t code);
std::uint16_t UnicodeToCp932Code(char32_t cp);

}  // namespace pelimo
