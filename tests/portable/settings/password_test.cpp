#include "core/settings/password.h"

#include <gtest/gtest.h>

namespace pelimo {
namespace {

std::string Repeat(std::string_view unit, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += unit;
  return s;
}

TEST(Password, StoredFormRoundTripsForEveryLength) {
  std::string allBytes;
  for (int b = 1; b < 128; ++b) allBytes += static_cast<char>(b);
  const std::string cases[] = {
      "abc",
      "x",
      "<abc>",                   // shaped like a stored value, still a plain password
      "<>",
      "パスワード",              // double-byte characters
      allBytes,
      Repeat("p", 255),
      Repeat("p", 256),          // the old form broke from here on
      Repeat("0123456789", 30),  // 300 bytes
  };
  for (const auto& plain : cases) {
    const std::string stored = ScramblePassword(plain);
    ASSERT_GE(stored.size(), 2u);
    EXPECT_EQ(stored.front(), '<');
    EXPECT_EQ(stored.back(), '>');
    EXPECT_EQ(stored.find_first_not_of(
                  "<>ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos)
        << stored;
    EXPECT_EQ(UnscramblePassword(stored), plain) << stored;
  }
}

TEST(Password, EmptyIsStoredEmptyAndThreeBytesTakeFourBase64Characters) {
  EXPECT_EQ(ScramblePassword(""), "");
  EXPECT_EQ(UnscramblePassword(""), "");
  EXPECT_EQ(ScramblePassword("abc").size(), 6u);
  EXPECT_EQ(ScramblePassword(Repeat("a", 300)).size(), 2u + 400u);
}

TEST(Password, TheScramblingConstantsNeverChange) {
  // Files written by earlier builds hold this value; a change of the constants would lock
  // every user out of their accounts.
  // The values were worked out independently of this code from the register rule.
  EXPECT_EQ(ScramblePassword("secret"), "<L8THd2jw>");
  EXPECT_EQ(ScramblePassword("abc"), "<PfdG>");
  EXPECT_EQ(UnscramblePassword("<L8THd2jw>"), "secret");
}

// What earlier builds stored for these passwords, captured before the key register's
// arithmetic was made free of int overflow: the stored form must stay byte for byte the same.
// The register's product overflows int for most inputs, so the sanitizer build runs this too.
TEST(Password, StoredFormsOfEarlierBuildsStayTheSame) {
  std::string everyByte;
  for (int b = 1; b < 256; ++b) everyByte += static_cast<char>(b);
  struct Case {
    std::string stored;  // Base64 of the scrambled bytes
    std::string plainBytes;
  } cases[] = {
      {"LNeikiufQLE=", "password"},
      {"316G1L1lMIivDQ==", "\x83\x70\x83\x58\x83\x8F\x81\x5B\x83\x68"},  // パスワード in CP932
      {"CMNgliuKs4g60tA=", "Tr0ub4dor&3"},
      {"Ii8I3XbgnZEtrVhK", "~~~~~~~~~~~~"},
      {"ozDrEkNzWeobRI6oVeF/0A==", std::string(16, '\xFF')},
      {"XQ7n8zKFyx4FDT1sDMUTgwp3IeEYpEYBSNQLuo4tH7Pkeq/H9Pw2IQlDvW33Ip9CbOuir3e8pFxsUD3Ufd5IUW0j"
       "ArlyS7EipslM80niGT1oC2HRymeReUvKTB4Jlb5tj/pYSJaQ8rwLxnYPFBWvWWKv3ZCCuq6eqiEhOGPZEMjaGyvh"
       "0taZs3BpNOQ0wpIOJOim78kiItcCSLmXcQt8ZHC+E8+GcA5KuhKxjdeY8s+aM3oVoKn1Aqor3IFR/YW/jrmm+M9Y"
       "140gtilVl9qKog447hNPrMmK+pNkvWgdO3Gy08Iu7D5E6vwEdVIj/KW4cYXMHQA0tKhsyRxrpJkJ",
       everyByte},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Base64Encode(ScrambleBytes(c.plainBytes)), c.stored);
    EXPECT_EQ(UnscrambleBytes(Base64DecodePrefix(c.stored)), c.plainBytes) << c.stored;
  }
  EXPECT_EQ(ScramblePassword("\xE3\x83\x91\xE3\x82\xB9\xE3\x83\xAF\xE3\x83\xBC\xE3\x83\x89"),
            "<316G1L1lMIivDQ==>");
}

TEST(Password, ScramblingDependsOnEveryEarlierByte) {
  const std::string a = ScrambleBytes("aaaa");
  EXPECT_NE(a[0], a[1]);  // a running key, not one XOR byte
  const std::string b = ScrambleBytes("baaa");
  EXPECT_NE(a.substr(1), b.substr(1));
  EXPECT_EQ(UnscrambleBytes(a), "aaaa");
}

TEST(Password, ValuesWithoutBracketsAreReturnedUnchanged) {
  const char* cases[] = {"plain", "<open", "close>", " <x> ", "<"};
  for (const char* value : cases) EXPECT_EQ(UnscramblePassword(value), value);
}

TEST(Password, BracketedPlainTextIsTakenAsTheStoredForm) {
  // An old plain password that happens to look stored is decoded; it does not come back as is.
  EXPECT_NE(UnscramblePassword("<abc>"), "<abc>");
}

TEST(Password, Base64DecodingStopsAtPaddingOrForeignCharacters) {
  struct Case {
    const char* text;
    std::string bytes;
  } cases[] = {
      {"YWJj", "abc"},      {"YWI=", "ab"},   {"YQ==", "a"},     {"YWJj=YWJj", "abc"},
      {"YWJj!YWJj", "abc"}, {"YW", "a"},      {"Y", ""},         {"", ""},
      {"YWJjZA", "abcd"},   {"/+/+", "\xFF\xEF\xFE"},
  };
  for (const auto& c : cases) EXPECT_EQ(Base64DecodePrefix(c.text), c.bytes) << c.text;
  for (const auto& c : cases) {
    if (std::string(c.text).find_first_of("=!") == std::string::npos &&
        std::string(c.text).size() % 4 == 0) {
      EXPECT_EQ(Base64Encode(c.bytes), c.text);
    }
  }
}

TEST(Password, LegacyXorsAreTheirOwnInverse) {
  const std::string text = "pass\x01\xFFword";
  EXPECT_NE(Encode(text), text);
  EXPECT_EQ(Encode(Encode(text)), text);
  EXPECT_NE(XorWholeSettingsFile(text), text);
  EXPECT_EQ(XorWholeSettingsFile(XorWholeSettingsFile(text)), text);
  EXPECT_NE(Encode(text), XorWholeSettingsFile(text));
}

}  // namespace
}  // namespace pelimo
