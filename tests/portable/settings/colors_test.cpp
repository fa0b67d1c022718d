/*
 * Checks the conversion between colour values and their text form. Names from the standard table
 * are written by name and read in any letter case. Every other value is written as a dollar sign
 * and eight upper-case hex digits. Reading also accepts the 0x and decimal forms, and gives no
 * value for text it cannot read.
 */
#include "core/settings/colors.h"

#include <gtest/gtest.h>

#include <set>

namespace pelimo {
namespace {

// Each name must convert in both directions. An all-upper-case copy of the name must read to the
// same value, so the name lookup ignores letter case.
TEST(Colors, NamedColoursAreWrittenByNameAndReadInAnyCase) {
  struct Case {
    const char* name;
    ColorValue value;
  } cases[] = {
      {"clBlack", 0x000000},        {"clMaroon", 0x000080},    {"clGreen", 0x008000},
      {"clOlive", 0x008080},        {"clNavy", 0x800000},      {"clPurple", 0x800080},
      {"clTeal", 0x808000},         {"clGray", 0x808080},      {"clSilver", 0xC0C0C0},
      {"clRed", 0x0000FF},          {"clLime", 0x00FF00},      {"clYellow", 0x00FFFF},
      {"clBlue", 0xFF0000},         {"clFuchsia", 0xFF00FF},   {"clAqua", 0xFFFF00},
      {"clWhite", 0xFFFFFF},        {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xF0CAA6},
      {"clCream", 0xF0FBFF},        {"clMedGray", 0xA4A0A0},   {"clScrollBar", 0x80000000},
      {"clBtnFace", 0x8000000F},    {"clWindowText", 0x80000008}, {"clInfoBk", 0x80000018},
      {"clMenuBar", 0x8000001E},    {"clNone", 0x1FFFFFFF},    {"clDefault", 0x20000000},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ColorToText(c.value), c.name);
    EXPECT_EQ(ColorFromText(c.name), c.value) << c.name;
    std::string upper = c.name;
    // The cast to unsigned char keeps std::toupper defined for bytes above 0x7F.
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_EQ(ColorFromText(upper), c.value) << upper;
  }
}

TEST(Colors, EveryNameAndValueOfTheTableIsUnique) {
  std::set<std::string> names;
  std::set<ColorValue> values;
  for (const auto& c : StandardColors()) {
    EXPECT_TRUE(names.insert(std::string(c.name)).second) << c.name;
    EXPECT_TRUE(values.insert(c.value).second) << c.name;
    // Writing each entry and reading the text back must give the same value, so each value is
    // written with its own entry's name.
    EXPECT_EQ(ColorFromText(ColorToText(c.value)), c.value) << c.name;
  }
  // Only a lower bound on the table size is fixed, so entries can be added without touching this
  // test.
  EXPECT_GE(names.size(), 50u);
}

TEST(Colors, OtherColoursUseEightUpperCaseHexDigits) {
  EXPECT_EQ(ColorToText(0x00C1FFFF), "$00C1FFFF");
  // The output is padded to eight digits, so leading zeros stay, and the digits come out upper
  // case.
  EXPECT_EQ(ColorToText(0x00abcdef), "$00ABCDEF");
  EXPECT_EQ(ColorToText(0x80000019), "$80000019");  // system index 25 has no name
  struct Case {
    const char* text;
    std::optional<ColorValue> value;
  } cases[] = {
      {"$00C1FFFF", 0x00C1FFFF}, {"0x00c1ffff", 0x00C1FFFF}, {"255", 255},
      {"$FFFFFFFF", 0xFFFFFFFF}, {"purple", std::nullopt},   {"cl", std::nullopt},
      {"", std::nullopt},        {"$GG", std::nullopt},
  };
  // Empty text, an unknown name, the bare prefix "cl" and non-hex digits all give no value rather
  // than zero.
  for (const auto& c : cases) EXPECT_EQ(ColorFromText(c.text), c.value) << c.text;
}

}  // namespace
}  // namespace pelimo
