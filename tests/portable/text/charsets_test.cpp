/*
 * Checks the mail text decoders against expected UTF-8 output. One decoder reads ISO-2022-JP by
 * following its escape sequences and shifts; DecodeCharsetToUtf8 picks a decoder family from a
 * charset label. Broken input becomes U+FFFD and decoding carries on after it, while a label
 * naming no known family yields an empty optional rather than a guess.
 */
#include "core/text/charsets.h"

#include <gtest/gtest.h>

#include <string>

namespace pelimo {
namespace {

// Each broken unit yields one copy of this three-byte sequence, so the expected strings count
// replacements by concatenation.
const std::string kBad = "\xEF\xBF\xBD";  // U+FFFD

// Each case decodes a whole string and names itself on failure. A set without a mapping, like JIS
// X 0212, gives one replacement per pair, and input that ends still shifted loses no characters.
TEST(Iso2022Jp, DecodesTheSetsJapaneseMailUses) {
  struct Case {
    const char* what;
    std::string jis;
    std::string utf8;
  } cases[] = {
      {"JIS X 0208", "\x1B$BF|K\\8l\x1B(B", "日本語"},
      {"the 1978 designation", "\x1B$@F|K\\\x1B(B", "日本"},
      {"subject with ASCII around", "Re: \x1B$B7oL>!'%F%9%H\x1B(B OK", "Re: 件名：テスト OK"},
      {"NEC row 13", "\x1B$B-!-j-5\x1B(B", "①㈱Ⅰ"},
      {"NEC-selected IBM row 89", "\x1B$By!\x1B(B", "纊"},
      {"row 2 symbol, not its row 13 twin", "\x1B$B\"b\x1B(B", "≒"},
      {"0x2141 reads as CP932 reads 0x8160", "\x1B$B!A\x1B(B", "～"},
      {"half-width katakana", "\x1B(I12\x1B(B", "ｱｲ"},
      {"katakana by shift out / in", "a\x0E" "12\x0F" "b", "aｱｲb"},
      {"JIS X 0201 Roman read as ASCII", "\x1B(J\\~\x1B(B", "\\~"},
      {"line break inside a kanji run", "\x1B$BF|\r\nK\\\x1B(B", "日\r\n本"},
      {"no return to ASCII at the end", "\x1B$BF|K\\", "日本"},
      {"revision announcer", "\x1B&@\x1B$BF|\x1B(B", "日"},
      {"JIS X 0212 pair", "\x1B$(D\"/\x1B(Bx", kBad + "x"},
      {"Latin-1 by single shift", "\x1B.A\x1BNi", "é"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Iso2022JpToUtf8(c.jis), c.utf8) << c.what;
  }
}

// Decoding resumes right after the damage. An unknown or cut escape replaces only its ESC byte and
// lets the rest through as text, while each stray eight-bit byte gets its own replacement.
TEST(Iso2022Jp, ReplacesBrokenInputAndKeepsWhatFollows) {
  struct Case {
    const char* what;
    std::string jis;
    std::string utf8;
  } cases[] = {
      {"odd byte at the end of a run", "\x1B$BF|K", "日" + kBad},
      {"half a pair before a control", "\x1B$BF\n\x1B(Bok", kBad + "\nok"},
      {"unknown escape", "\x1B(Zab", kBad + "(Zab"},
      {"escape cut at the end", "ab\x1B$", "ab" + kBad + "$"},
      {"eight-bit byte", "a\x82\xA0" "b", "a" + kBad + kBad + "b"},
      {"unassigned JIS row", "\x1B$B)!\x1B(B", kBad},
      {"katakana byte out of range", "\x1B(I\x60\x1B(B", kBad},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Iso2022JpToUtf8(c.jis), c.utf8) << c.what;
  }
}

// UTF-8 replaces an invalid byte and also each byte of a cut sequence. The single-byte tables
// replace unassigned bytes, and US-ASCII replaces any eight-bit byte.
TEST(DecodeCharset, DecodesEachFamily) {
  struct Case {
    const char* charset;
    std::string bytes;
    std::string utf8;
  } cases[] = {
      {"ISO-2022-JP", "\x1B$B-!-j\x1B(B", "①㈱"},
      {"Shift_JIS", "\x87\x40\x87\x8A\x81\x60\xB1", "①㈱～ｱ"},
      {"EUC-JP", "\xC6\xFC\xCB\xDC\xB8\xEC", "日本語"},
      {"EUC-JP", "\x8E\xB1\xAD\xA1", "ｱ①"},                 // SS2 katakana, row 13
      {"EUC-JP", "a\x8F\xA2\xAF" "b", "a" + kBad + "b"},    // JIS X 0212 via SS3
      {"EUC-JP", "\xC6" "a\xC6", kBad + "a" + kBad},        // broken pairs
      {"UTF-8", "caf\xC3\xA9", "café"},
      {"UTF-8", "a\xFF" "b\xE3\x81", "a" + kBad + "b" + kBad + kBad},
      {"US-ASCII", "plain\xE9", "plain" + kBad},
      {"ISO-8859-1", "caf\xE9 \xA9", "café ©"},
      {"ISO-8859-2", "\xB1", "ą"},
      {"ISO-8859-15", "\xA4", "€"},
      {"ISO-8859-7", "\xE1", "α"},
      {"Windows-1252", "\x80 \x93x\x94", "€ “x”"},
      {"Windows-1252", "\x81", kBad},                       // unassigned byte
      {"windows-1251", "\xC0", "А"},
      {"KOI8-R", "\xC1", "а"},
  };
  for (const auto& c : cases) {
    // ASSERT ends the case on a refused label, so the value is never read from an empty optional.
    const auto got = DecodeCharsetToUtf8(c.charset, c.bytes);
    ASSERT_TRUE(got.has_value()) << c.charset;
    EXPECT_EQ(*got, c.utf8) << c.charset;
  }
}

// Labels as they appear in real headers; each must find the right family, checked by a byte
// that the families read differently.
TEST(DecodeCharset, MatchesNamesLooselyAndRefusesUnknownOnes) {
  struct Case {
    const char* charset;
    std::string bytes;
    std::string utf8;
  } known[] = {
      {"shift_jis", "\x82\xA0", "あ"},
      {"SHIFT-JIS", "\x82\xA0", "あ"},
      {"x-sjis", "\x82\xA0", "あ"},
      {"Windows-31J", "\x82\xA0", "あ"},
      {"CP932", "\x82\xA0", "あ"},
      {"iso-2022-jp*ja", "\x1B$B$\"\x1B(B", "あ"},  // RFC 2231 language suffix
      {"x-euc-jp", "\xA4\xA2", "あ"},
      {"iso_8859-1", "\xE9", "é"},
      {"ISO8859-1", "\xE9", "é"},
      {"latin1", "\xE9", "é"},
      {"iso-8859-16", "\xA4", "€"},
      {"iso-8859-11", "\xA1", "ก"},
      {"cp1252", "\x80", "€"},
      {"utf8", "\xC3\xA9", "é"},
  };
  for (const auto& c : known) {
    const auto got = DecodeCharsetToUtf8(c.charset, c.bytes);
    ASSERT_TRUE(got.has_value()) << c.charset;
    EXPECT_EQ(*got, c.utf8) << c.charset;
  }
  // Refused labels: an empty label, unsupported families, an unknown ISO-8859 number, trailing
  // text after a valid name, and an over-long label.
  const char* unknown[] = {"", "x-unknown", "utf-16", "iso-8859-12", "iso-8859-1x",
                           "big5", "utf-8-but-the-label-goes-on-and-on-and-on"};
  for (const char* name : unknown) {
    EXPECT_FALSE(DecodeCharsetToUtf8(name, "abc").has_value()) << name;
  }
}

}  // namespace
}  // namespace pelimo
