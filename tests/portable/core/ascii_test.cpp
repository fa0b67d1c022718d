#include "core/text/ascii.h"

#include <gtest/gtest.h>

namespace pelimo {
namespace {

// Names in files and headers are matched by ASCII letters only: a locale-aware rule would fold
// bytes of CP932 or UTF-8 characters and match names that differ.
TEST(Ascii, FoldsOnlyAsciiLetters) {
  struct Case {
    std::string_view a, b;
    bool equal;
  } cases[] = {
      {"Content-Type", "content-TYPE", true},
      {"UserData", "userdata", true},
      {"", "", true},
      {"Kankaku", "Kankaku1", false},
      {"[", "{", false},     // 0x5B and 0x7B differ by the case bit but are not letters
      {"@", "`", false},     // likewise 0x40 and 0x60
      {"\xC9", "\xE9", false},  // É and é in Latin-1: not ASCII, so not folded
      {"\x83\x41", "\x83\x61", true},  // trail bytes that are ASCII letters still fold
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " / " + std::string(c.b));
    EXPECT_EQ(EqualsIgnoringAsciiCase(c.a, c.b), c.equal);
  }
  EXPECT_EQ(ToAsciiLower("Text/HTML; Charset=\"ISO-2022-JP\" \xC9"),
            "text/html; charset=\"iso-2022-jp\" \xC9");
}

TEST(Ascii, TrimsSpacesAndTabsOnly) {
  struct Case {
    std::string_view in, out;
  } cases[] = {
      {" \t value \t ", "value"},
      {"a b", "a b"},
      {" \t ", ""},
      {"", ""},
      {"\r\nx\r\n", "\r\nx\r\n"},
      {"\xE3\x80\x80x\xE3\x80\x80", "\xE3\x80\x80x\xE3\x80\x80"},  // full-width spaces stay
  };
  for (const Case& c : cases) EXPECT_EQ(TrimBlanks(c.in), c.out) << c.in;
}

TEST(Ascii, HexDigitValues) {
  EXPECT_EQ(HexDigitValue('0'), 0);
  EXPECT_EQ(HexDigitValue('9'), 9);
  EXPECT_EQ(HexDigitValue('a'), 10);
  EXPECT_EQ(HexDigitValue('F'), 15);
  for (char c : {'g', 'G', '/', ':', '@', '`', ' ', '\xA0'}) EXPECT_EQ(HexDigitValue(c), -1) << c;
}

}  // namespace
}  // namespace pelimo
