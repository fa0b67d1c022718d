#include "core/text/cp932.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/text/utf8.h"

namespace pelimo {
namespace {

std::string Hex(std::string_view bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char b : bytes) {
    if (!out.empty()) out += ' ';
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

// Characters that exist in CP932 and must survive UTF-8 -> CP932 -> UTF-8 with these bytes.
TEST(Cp932, EncodesToTheCodeWindowsWritesAndDecodesBack) {
  struct Case {
    const char* utf8;
    const char* cp932;
  } cases[] = {
      {"Pelimo 1.78", "Pelimo 1.78"},
      {"\\~", "\\~"},                           // ASCII stays ASCII, no yen/overline mapping
      {"\xEF\xBD\x9E", "\x81\x60"},             // U+FF5E fullwidth tilde (the CP932 wave dash)
      {"\xE3\x81\x82\xE6\xBC\xA2", "\x82\xA0\x8A\xBF"},  // あ漢
      {"\xE2\x91\xA0", "\x87\x40"},             // ① NEC row 13
      {"\xE3\x88\xB1", "\x87\x8A"},             // ㈱ in row 13, not the IBM copy 0xFA58
      {"\xEF\xBD\xB6\xEF\xBE\x9E", "\xB6\xDE"},  // ｶﾞ half-width katakana
      {"\xE2\x89\x92", "\x81\xE0"},             // ≒ JIS X 0208 wins over row 13 (0x8790)
      {"\xE2\x88\xB5", "\x81\xE6"},             // ∵ has three codes; JIS X 0208 wins
      {"\xEF\xBF\xA2", "\x81\xCA"},             // ￢ JIS X 0208 over 0xEEF9 and 0xFA54
      {"\xE2\x85\xA0", "\x87\x54"},             // Ⅰ row 13 wins over IBM 0xFA4A
      {"\xE2\x85\xB0", "\xFA\x40"},             // ⅰ IBM wins over NEC-selected 0xEEEF
      {"\xE7\xBA\x8A", "\xFA\x5C"},             // 纊 IBM wins over NEC-selected 0xED40
      {"\xEF\xBF\xA4", "\xFA\x55"},             // ￤
      {"\xEE\x80\x80\xEE\x9D\x97", "\xF0\x40\xF9\xFC"},  // user-defined area U+E000, U+E757
      {"\xC2\x80", "\x80"},                     // the single bytes Windows maps to
      {"\xEF\xA3\xB0\xEF\xA3\xB3", "\xA0\xFF"},  // U+0080 and U+F8F0-U+F8F3
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Hex(Utf8ToCp932(c.utf8)), Hex(c.cp932)) << c.utf8;
    EXPECT_EQ(Cp932ToUtf8(c.cp932), c.utf8) << Hex(c.cp932);
  }
  const std::string withNul("a\0b", 3);
  EXPECT_EQ(Utf8ToCp932(withNul), withNul);
  EXPECT_EQ(Cp932ToUtf8(withNul), withNul);
}

TEST(Cp932, DecodesDuplicatesAndTheCp932SpecificChoices) {
  struct Case {
    std::uint16_t code;
    char32_t cp;
  } cases[] = {
      {0x81E0, U'\u2252'}, {0x8790, U'\u2252'},                       // ≒
      {0x81E6, U'\u2235'}, {0x879A, U'\u2235'}, {0xFA5B, U'\u2235'},  // ∵
      {0x878A, U'\u3231'}, {0xFA58, U'\u3231'},                       // ㈱
      {0xEEEF, U'\u2170'}, {0xFA40, U'\u2170'},                       // ⅰ
      {0xED40, U'\u7E8A'}, {0xFA5C, U'\u7E8A'},                       // 纊
      {0x8160, U'\uFF5E'}, {0x815F, U'\uFF3C'}, {0x817C, U'\uFF0D'},  // the CP932 choices
      {0x8161, U'\u2225'}, {0x8191, U'\uFFE0'}, {0x81CA, U'\uFFE2'},
      {0x5C, U'\\'},       {0xA1, U'\uFF61'},   {0xDF, U'\uFF9F'},
      {0xFD, U'\uF8F1'},   {0xF9FC, U'\uE757'},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Cp932CodeToUnicode(c.code), c.cp) << std::hex << c.code;
  }
}

// A code point that CP932 lacks is written as "?", whatever its UTF-8 length; so is a
// malformed UTF-8 byte. Windows' "best fit" look-alikes (¥ to 0x5C, ‖ to 0x8161) are not used:
// a file read back must give the same text or an honest "?".
TEST(Cp932, WritesQuestionMarkForWhatCp932Lacks) {
  struct Case {
    const char* utf8;
    const char* cp932;
  } cases[] = {
      {"\xC3\xA9", "?"},                  // é
      {"\xC2\xA5", "?"},                  // ¥ (only a best-fit look-alike of 0x5C)
      {"\xE2\x80\x96", "?"},              // ‖ (best fit for 0x8161)
      {"\xE3\x80\x9C", "?"},              // 〜 U+301C wave dash, CP932 has U+FF5E only
      {"\xE2\x88\x92", "?"},              // − U+2212, CP932 has U+FF0D only
      {"\xF0\x9F\x98\x80", "?"},          // beyond the BMP
      {"a\xFF" "b", "a?b"},                // malformed UTF-8
      {"\xE3\x81", "??"},                  // truncated sequence
      {"\xEE\x9D\x98", "?"},              // U+E758, just past the user-defined area
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Hex(Utf8ToCp932(c.utf8)), Hex(c.cp932)) << c.utf8;
  }
}

TEST(Cp932, ReplacesInvalidBytesWithoutLosingTheTextAfterThem) {
  const std::string fffd = "\xEF\xBF\xBD";
  struct Case {
    std::string cp932;
    std::string utf8;
  } cases[] = {
      {"ab\x82", "ab" + fffd},                       // lone lead byte at the end
      {"\x82" "1", fffd + "1"},                      // lead byte before a non-trail: kept
      {"\x82\x7F" "x", fffd + "\x7F" "x"},           // 0x7F is never a trail byte
      {"\x82\xFD", fffd + "\xEF\xA3\xB1"},           // 0xFD cannot trail; it is U+F8F1 alone
      {"\x85\x40" "a", fffd + "a"},                  // unassigned row: both bytes go
      {"\x81\xAD", fffd},                            // gap inside a row
      {"\xEB\x40\xEF\xFC", fffd + fffd},             // rows with no characters at all
      {"\x82\xA0\x82", "\xE3\x81\x82" + fffd},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Cp932ToUtf8(c.cp932), c.utf8) << Hex(c.cp932);
  }
}

TEST(Cp932, LeadBytesAndCodeLookupsAgree) {
  for (int b = 0; b < 256; ++b) {
    const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    EXPECT_EQ(IsCp932LeadByte(static_cast<unsigned char>(b)), lead) << b;
    if (lead) {
      EXPECT_EQ(Cp932CodeToUnicode(static_cast<std::uint16_t>(b)), 0u) << b;
    }
  }
  // Every code that has a character is the code written for it, or decodes to a character
  // whose written code decodes to the same character (a duplicate); never to something else.
  int codes = 0;
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    if (!IsCp932LeadByte(static_cast<unsigned char>(lead))) continue;
    for (int trail = 0; trail < 256; ++trail) {
      const auto code = static_cast<std::uint16_t>(lead << 8 | trail);
      const char32_t cp = Cp932CodeToUnicode(code);
      if (cp == 0) continue;
      ++codes;
      const std::uint16_t written = UnicodeToCp932Code(cp);
      ASSERT_NE(written, 0) << std::hex << code;
      EXPECT_EQ(Cp932CodeToUnicode(written), cp) << std::hex << code;
    }
  }
  // JIS X 0208 (6879) + row 13 (83) + NEC-selected (374) + IBM (388) + user area (1880).
  EXPECT_EQ(codes, 6879 + 83 + 374 + 388 + 1880);
  EXPECT_EQ(UnicodeToCp932Code(0), 0);
  EXPECT_EQ(UnicodeToCp932Code(0x110000), 0);
}

// Field rules count CP932 bytes and must never leave half a character behind.
TEST(Cp932, CutAndFitNeverSplitADoubleByteCharacter) {
  const std::string text = "a\x82\xA0\x82\xA2" "b";  // aあいb
  struct Case {
    std::size_t bytes;
    std::string cut;
    std::string fit;
  } cases[] = {
      {0, "", ""},
      {1, "a", "a"},
      {2, "a", "a_"},
      {3, "a\x82\xA0", "a\x82\xA0"},
      {4, "a\x82\xA0", "a\x82\xA0_"},
      {5, "a\x82\xA0\x82\xA2", "a\x82\xA0\x82\xA2"},
      {6, text, text},
      {9, text, text + "___"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Hex(CutCp932(text, c.bytes)), Hex(c.cut)) << c.bytes;
    EXPECT_EQ(Hex(FitCp932(text, c.bytes, '_')), Hex(c.fit)) << c.bytes;
  }
  // A trail byte value is also a valid ASCII or lead value, so the cut must read from the
  // start: "\x81\x81\x81\x81" is two characters, not four halves.
  EXPECT_EQ(CutCp932("\x81\x81\x81\x81", 3), "\x81\x81");
  EXPECT_EQ(CutCp932("\x81\x40\x40", 2), "\x81\x40");
  // A stray lead byte before ASCII counts alone, as the decoder reads it.
  EXPECT_EQ(CutCp932("\x82" "12", 2), "\x82" "1");
  EXPECT_EQ(FitCp932("", 3), "   ");
}

TEST(Cp932, MeasuresAndCutsUtf8ByItsCp932Form) {
  const std::string text = "a\xE3\x81\x82\xC3\xA9\xEF\xBD\xB1" "b";  // aあéｱb: 1+2+1(?)+1+1
  EXPECT_EQ(Cp932Length(text), 6u);
  EXPECT_EQ(Cp932Length(""), 0u);
  struct Case {
    std::size_t bytes;
    std::string cut;
  } cases[] = {
      {0, ""},
      {1, "a"},
      {2, "a"},
      {3, "a\xE3\x81\x82"},
      {4, "a\xE3\x81\x82\xC3\xA9"},
      {5, "a\xE3\x81\x82\xC3\xA9\xEF\xBD\xB1"},
      {6, text},
      {60, text},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CutUtf8ToCp932Bytes(text, c.bytes), c.cut) << c.bytes;
    EXPECT_LE(Cp932Length(CutUtf8ToCp932Bytes(text, c.bytes)), c.bytes);
  }
}

}  // namespace
}  // namespace pelimo

namespace pelimo {
namespace {

// A value can be stored only when every character has a CP932 form; the check names the
// first one that has none, so the user can be told which character to change.
TEST(Cp932, FindsTheFirstCharacterWithoutACp932Form) {
  struct Case {
    std::string utf8;
    std::optional<char32_t> missing;
  } cases[] = {
      {"", std::nullopt},
      {"C:\\Pelimo\\Gazou.bmp", std::nullopt},
      {"\xE3\x83\x91\xE3\x82\xB9\xEF\xBD\x9E\xE2\x91\xA0\xEF\xBD\xB1", std::nullopt},  // パス～①ｱ
      {std::string("a\0b", 3), std::nullopt},
      {"caf\xC3\xA9", U'\u00E9'},                          // café
      {"\xE3\x81\x82\xE3\x80\x9C\xC3\xA9", U'\u301C'},     // あ〜é: the first one wins
      {"x\xF0\x9F\x98\x80", U'\U0001F600'},                // beyond the BMP
      {"ab\xFF", kReplacementChar},                        // malformed UTF-8
      {"\xEF\xBF\xBD", kReplacementChar},                  // U+FFFD itself
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FirstCharWithoutCp932Form(c.utf8), c.missing) << c.utf8;
    EXPECT_EQ(HasCp932Form(c.utf8), !c.missing) << c.utf8;
    // The check and the conversion agree: a storable value survives the round trip.
    if (!c.missing) {
      EXPECT_EQ(Cp932ToUtf8(Utf8ToCp932(c.utf8)), c.utf8);
    }
  }
}

TEST(Cp932, DescribesACharacterForAMessage) {
  EXPECT_EQ(DescribeCharacter(U'\u00E9'), "「\xC3\xA9」(U+00E9)");
  EXPECT_EQ(DescribeCharacter(U'\U0001F600'), "「\xF0\x9F\x98\x80」(U+01F600)");
  EXPECT_EQ(DescribeCharacter(kReplacementChar), "(U+FFFD)");
  EXPECT_EQ(DescribeCharacter(0x85), "(U+0085)");
}

}  // namespace
}  // namespace pelimo
