/*
 * ParseAddressList is checked here. It splits a raw address header value into name and address
 * pairs. One table covers the shapes real mail takes: quoted and encoded names, comments, groups,
 * empty entries and raw non-ASCII names. Each shape is compared as a whole list. A second test
 * feeds megabyte inputs of unbalanced marks and checks that each yields a bounded, predictable
 * result. PrintTo lets failure messages show the pairs as text.
 */
#include "check/mime/address_list.h"

#include <gtest/gtest.h>

#include <ostream>

namespace pelimo {

// Defined in the same namespace as MailAddress so that gtest finds it by argument-dependent lookup
// when an EXPECT_EQ on a vector of addresses fails.
void PrintTo(const MailAddress& a, std::ostream* os) {
  *os << "{\"" << a.name << "\", \"" << a.address << "\"}";
}

namespace {

struct Case {
  const char* what;
  std::string raw;
  std::vector<MailAddress> want;
};

// The table shows several rules. A comment supplies the name only when no other name is given.
// Group labels and their ";" vanish, leaving the members. An unclosed quote swallows the rest of
// the entry as the name with an empty address. Raw non-ASCII name bytes are read as characters
// before any specials are looked for.
const Case kCases[] = {
    {"bare address", "taro@example.jp", {{"", "taro@example.jp"}}},
    {"angle address only", "<taro@example.jp>", {{"", "taro@example.jp"}}},
    {"name and angle address", "Taro Yamada <Taro@Example.jp>",
     {{"Taro Yamada", "Taro@Example.jp"}}},
    {"no blank before the angle", "Taro<taro@example.jp>", {{"Taro", "taro@example.jp"}}},
    {"quoted name with comma and escapes", "\"Yamada, \\\"Taro\\\"\" <taro@example.jp>",
     {{"Yamada, \"Taro\"", "taro@example.jp"}}},
    {"encoded name", "=?ISO-2022-JP?B?GyRCOzNFREJATzobKEI=?= <taro@example.jp>",
     {{"山田太郎", "taro@example.jp"}}},
    {"encoded words inside quotes, split over two words",
     "\"=?ISO-2022-JP?B?GyRCOzNFRBsoQg==?= =?ISO-2022-JP?B?GyRCQkBPOhsoQg==?=\" "
     "<taro@example.jp>",
     {{"山田太郎", "taro@example.jp"}}},
    {"quoted and bare words mixed", "\"Taro\" Yamada <taro@example.jp>",
     {{"Taro Yamada", "taro@example.jp"}}},
    {"comment as the name", "taro@example.jp (Taro Yamada)",
     {{"Taro Yamada", "taro@example.jp"}}},
    {"encoded comment", "taro@example.jp (=?UTF-8?B?5bGx55Sw?=)", {{"山田", "taro@example.jp"}}},
    {"comment beside a name is not the name", "Taro (work) <taro@example.jp>",
     {{"Taro", "taro@example.jp"}}},
    {"nested comment and comment in the angle",
     "(a (nested) note) <taro@example.jp (office)>", {{"a (nested) note", "taro@example.jp"}}},
    {"several recipients", "a@example.jp, \"B, b\" <b@example.jp>,c@example.jp",
     {{"", "a@example.jp"}, {"B, b", "b@example.jp"}, {"", "c@example.jp"}}},
    {"group flattened", "Friends: a@example.jp, B <b@example.jp>;, c@example.jp",
     {{"", "a@example.jp"}, {"B", "b@example.jp"}, {"", "c@example.jp"}}},
    {"empty group", "undisclosed-recipients:;", {}},
    {"empty entries skipped", " , a@example.jp,, ,", {{"", "a@example.jp"}}},
    {"empty value", "", {}},
    {"source route dropped", "<@relay.example.jp:taro@example.jp>", {{"", "taro@example.jp"}}},
    {"quoted local part kept as written", "\"taro yamada\"@example.jp",
     {{"", "\"taro yamada\"@example.jp"}}},
    {"name without angle brackets", "Taro Yamada taro@example.jp",
     {{"Taro Yamada", "taro@example.jp"}}},
    {"missing closing quote", "\"Taro <taro@example.jp>", {{"Taro <taro@example.jp>", ""}}},
    {"missing closing angle ends at the comma", "Taro <taro@example.jp, b@example.jp",
     {{"Taro", "taro@example.jp"}, {"", "b@example.jp"}}},
    {"raw ISO-2022-JP name whose bytes hold specials",
     // 佐 is ":4" and 村 is "B<" in JIS: read as ASCII they would open a group and an address.
     "\x1B$B:4F#\x1B(B \x1B$BCfB<\x1B(B <taro@example.jp>",
     {{"佐藤 中村", "taro@example.jp"}}},
    {"raw CP932 quoted name whose trail byte is a backslash",
     "\"\x83\x5C\x83\x74\x83\x67\" <soft@example.jp>", {{"ソフト", "soft@example.jp"}}},
    {"raw UTF-8 name", "\xE5\xB1\xB1\xE7\x94\xB0 <taro@example.jp>",
     {{"山田", "taro@example.jp"}}},
};

TEST(AddressList, ReadsRealWorldShapes) {
  for (const Case& c : kCases) {
    EXPECT_EQ(ParseAddressList(c.raw), c.want) << c.what;
  }
}

// Unbalanced marks by the megabyte: one pass, no runaway nesting. An unclosed comment or
// angle simply runs to the end of the text.
TEST(AddressList, HostileNestingStaysLinear) {
  // n is 1,048,576.
  const std::size_t n = 1 << 20;
  // The first "(" opens a comment that never closes, and the remaining 1,048,575 ones become its
  // text, used as the name.
  const auto opened = ParseAddressList(std::string(n, '('));
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].name.size(), n - 1);
  EXPECT_EQ(opened[0].address, "");

  const auto angles = ParseAddressList(std::string(n, '<'));
  ASSERT_EQ(angles.size(), 1u);
  EXPECT_EQ(angles[0].address.size(), n - 1);

  // Closing parentheses with nothing open produce no entry at all.
  EXPECT_TRUE(ParseAddressList(std::string(n, ')')).empty());

  std::string quotes;
  // The four-character group repeats 262,144 times, one MiB in all.
  for (std::size_t i = 0; i < n / 4; ++i) quotes += "\"(<,";
  EXPECT_EQ(ParseAddressList(quotes).size(), 1u);  // a quote, then a comment never closed

  std::string many;
  // The trailing comma leaves an empty last entry, which is skipped, so exactly 100,000 addresses
  // come back.
  for (int i = 0; i < 100000; ++i) many += "a@b,";
  EXPECT_EQ(ParseAddressList(many).size(), 100000u);
}

}  // namespace
}  // namespace pelimo
