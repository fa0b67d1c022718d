/*
 * Tests ProfileDocument, which reads and rewrites INI-style profile text held as CP932 bytes, and
 * ParseSettingsInteger. Reading matches section and key names in any case and takes the first
 * matching entry. It trims blanks, strips one pair of matching quotes and cuts long values.
 * Writing changes an entry in place, adds a new key after its section's last entry and a new
 * section at the end, and emits CR LF line ends.
 */
#include "core/settings/profile_file.h"

#include <gtest/gtest.h>

#include "core/text/cp932.h"

namespace pelimo {
namespace {

TEST(ProfileDocument, ReadsValuesTheWayProfileFilesDo) {
  // Every kind of line end appears and the last line has none, so each entry must be found however
  // its line ends.
  const std::string file =
      "[Other]\r\n"
      "Kankaku=99\r\n"
      "[userdata]\r\n"
      "  kankaku =  7  \r\n"
      "Kankaku=8\r\n"
      "Quoted=\"  spaced  \"\r\n"
      "Single='x'\r\n"
      "Unbalanced=\"x\r\n"
      "OnlyQuotes=\"\"\r\n"
      "Empty=\r\n"
      "NoEquals\r\n"
      "Inner=a=b\r\n"
      "LfOnly=lf\n"
      "CrOnly=cr\r"
      "Last=no line end";
  const ProfileDocument doc(file);
  struct Case {
    const char* key;
    std::optional<std::string> value;
  } cases[] = {
      {"KANKAKU", "7"},  // keys and sections ignore case; the first entry counts
      {"Quoted", "  spaced  "},
      {"Single", "x"},
      {"Unbalanced", "\"x"},
      {"OnlyQuotes", ""},
      {"Empty", ""},
      {"NoEquals", std::nullopt},
      {"Inner", "a=b"},
      {"LfOnly", "lf"},
      {"CrOnly", "cr"},
      {"Last", "no line end"},
      {"Absent", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(doc.Read("UserData", c.key), c.value) << c.key;
  // Kankaku=99 in Other comes first in the file but is not seen from UserData, so each lookup
  // stays within its section.
  EXPECT_EQ(doc.Read("Other", "Kankaku"), "99");
  EXPECT_EQ(doc.Read("Missing", "Kankaku"), std::nullopt);
}

TEST(ProfileDocument, LongValuesAreCutAt2047BytesOnACharacterBoundary) {
  // 1023 two-byte characters and one more: the cut after 2047 bytes would split the last
  // one, so it ends after 2046.
  const std::string kana = Utf8ToCp932("あ");
  std::string value;
  for (int i = 0; i < 1024; ++i) value += kana;
  const ProfileDocument doc("[UserData]\r\nV=" + value + "\r\nA=x" + std::string(3000, 'a'));
  EXPECT_EQ(doc.Read("UserData", "V")->size(), 2046u);
  // A value of single-byte characters is cut at exactly 2047 bytes, because no character straddles
  // the cut.
  EXPECT_EQ(doc.Read("UserData", "A")->size(), 2047u);
}

TEST(ProfileDocument, SectionHeaderWithDoubleByteNameEndingInBracketByte) {
  // "ゾ" is 0x83 0x5D in CP932: its trail byte is "]" and must not end the name.
  const std::string name = Utf8ToCp932("ゾ");
  const ProfileDocument doc("[" + name + "]\r\nK=1\r\n");
  // Reading by the CP932 name shows the header was taken as the whole two-byte name.
  EXPECT_EQ(doc.Read(name, "K"), "1");
}

TEST(ProfileDocument, WritesInPlaceOrAfterTheSectionsLastEntry) {
  ProfileDocument doc(
      "; comment\n"
      "[UserData]\n"
      "kankaku=1\n"
      "Other=keep\n"
      "\n"
      "[Next]\n"
      "Z=z\n");
  // The stored key keeps its spelling kankaku when its value changes. New goes after Other=keep
  // and before the blank line, Created is added at the end, the comment line stays, and every LF
  // becomes CR LF.
  doc.Write("UserData", "Kankaku", "5");
  doc.Write("UserData", "New", "n");
  doc.Write("Created", "K", "v");
  EXPECT_EQ(doc.Bytes(),
            "; comment\r\n"
            "[UserData]\r\n"
            "kankaku=5\r\n"
            "Other=keep\r\n"
            "New=n\r\n"
            "\r\n"
            "[Next]\r\n"
            "Z=z\r\n"
            "[Created]\r\n"
            "K=v\r\n");
}

// Values with leading or trailing blanks or outer quotes are wrapped in double quotes so that
// reading gives them back. A lone leading quote is left unwrapped, because reading keeps an
// unbalanced quote.
TEST(ProfileDocument, ValuesThatReadingWouldChangeAreQuotedAndReadBackExactly) {
  struct Case {
    std::string value;
    std::string line;
  } cases[] = {
      {"plain", "K=plain"},
      {"", "K="},
      {" lead", "K=\" lead\""},
      {"trail\t", "K=\"trail\t\""},
      {"\"quoted\"", "K=\"\"quoted\"\""},
      {"'q'", "K=\"'q'\""},
      {"\"half", "K=\"half"},
      {"two\r\nlines", "K=twolines"},  // a line break would split the entry
  };
  for (const auto& c : cases) {
    ProfileDocument doc;
    doc.Write("S", "K", c.value);
    EXPECT_EQ(doc.Bytes(), "[S]\r\n" + c.line + "\r\n") << c.value;
    std::string expected = c.value;
    // The expected value drops CR and LF because the writer removes them.
    std::erase(expected, '\r');
    std::erase(expected, '\n');
    EXPECT_EQ(ProfileDocument(doc.Bytes()).Read("S", "K"), expected) << c.value;
  }
}

// Both 0x and $ mark hexadecimal, and hex may give the full 32-bit pattern, so $ffffffff is -1.
// Decimal must fit in int32, and any trailing text refuses the whole number.
TEST(SettingsInteger, DecimalAndHexadecimalForms) {
  struct Case {
    const char* text;
    std::optional<std::int32_t> value;
  } cases[] = {
      {"5", 5},
      {"-1", -1},
      {"+7", 7},
      {"007", 7},
      {"0x0A", 10},
      {"0X0a", 10},
      {"$FF", 255},
      {"$ffffffff", -1},
      {"$80000000", INT32_MIN},
      {"-$10", -16},
      {"2147483647", INT32_MAX},
      {"-2147483648", INT32_MIN},
      {"2147483648", std::nullopt},
      {"$100000000", std::nullopt},
      {"", std::nullopt},
      {"five", std::nullopt},
      {"5 minutes", std::nullopt},
      {"0x", std::nullopt},
      {"$", std::nullopt},
      {"-", std::nullopt},
      {"1.5", std::nullopt},
      {"0xG", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseSettingsInteger(c.text), c.value) << c.text;
}

}  // namespace
}  // namespace pelimo
