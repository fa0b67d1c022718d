#include "check/mime/header_block.h"

#include <gtest/gtest.h>

namespace pelimo {
namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

Fields FieldsOf(const HeaderBlock& b) {
  Fields out;
  for (const HeaderField& f : b.fields()) out.emplace_back(f.name, f.value);
  return out;
}

struct Case {
  const char* what;
  std::string raw;
  Fields want;
};

const Case kCases[] = {
    {"CR LF lines", "From: a@example.jp\r\nSubject: hi\r\n", {{"From", "a@example.jp"}, {"Subject", "hi"}}},
    {"bare LF lines", "From: a@example.jp\nSubject: hi\n", {{"From", "a@example.jp"}, {"Subject", "hi"}}},
    {"no final line break", "Subject: hi", {{"Subject", "hi"}}},
    {"folded with a blank: only the line break goes", "Subject: one\r\n two\r\n\tthree\r\n",
     {{"Subject", "one two\tthree"}}},
    {"folded encoded words", "Subject: =?UTF-8?B?44GC?=\r\n =?UTF-8?B?44GE?=\r\n",
     {{"Subject", "=?UTF-8?B?44GC?= =?UTF-8?B?44GE?="}}},
    {"value starts on the next line", "Message-ID:\r\n <x@example.jp>\r\n",
     {{"Message-ID", "<x@example.jp>"}}},
    {"empty line ends the header, CR LF", "A: 1\r\n\r\nB: 2\r\n", {{"A", "1"}}},
    {"empty line ends the header, LF", "A: 1\n\nB: 2\n", {{"A", "1"}}},
    {"blanks around the value trimmed, inside kept", "A: \t x  y \t\r\n", {{"A", "x  y"}}},
    {"blank before the colon", "Subject : hi\r\n", {{"Subject", "hi"}}},
    {"colon in the value", "Date: Mon, 1 Jan 2024 10:00:00 +0900\r\n",
     {{"Date", "Mon, 1 Jan 2024 10:00:00 +0900"}}},
    {"empty value", "Cc:\r\nA: 1\r\n", {{"Cc", ""}, {"A", "1"}}},
    {"mbox separator and junk lines skipped with their continuations",
     "From taro@example.jp Mon Jan  1 10:00:00 2024\r\njunk line\r\n more junk\r\nA: 1\r\n",
     {{"A", "1"}}},
    {"continuation before any field dropped", " stray\r\nA: 1\r\n", {{"A", "1"}}},
    {"name with a blank inside is no field", "Bad Name: x\r\nA: 1\r\n", {{"A", "1"}}},
    {"empty name is no field", ": x\r\nA: 1\r\n", {{"A", "1"}}},
    {"8-bit bytes kept as sent", "Subject: \x83\x65\x83\x58\x83\x67\r\n",
     {{"Subject", "\x83\x65\x83\x58\x83\x67"}}},
    {"empty input", "", {}},
};

TEST(HeaderBlock, SplitsAndUnfolds) {
  for (const Case& c : kCases) {
    const HeaderBlock b = HeaderBlock::Parse(c.raw);
    EXPECT_EQ(FieldsOf(b), c.want) << c.what;
    EXPECT_FALSE(b.truncated()) << c.what;
  }
}

TEST(HeaderBlock, FindsTheFirstFieldOfANameInAnyCase) {
  const HeaderBlock b =
      HeaderBlock::Parse("Received: one\r\nmessage-id: <1@x>\r\nRECEIVED: two\r\nSubject:\r\n");
  EXPECT_EQ(b.Find("Received"), "one");
  EXPECT_EQ(b.Find("Message-ID"), "<1@x>");
  EXPECT_EQ(b.Find("subject"), "");  // present but empty
  EXPECT_EQ(b.Find("Cc"), std::nullopt);
  EXPECT_EQ(b.Find("Subjec"), std::nullopt);
}

TEST(HeaderBlock, CutsAnOverlongFieldWithoutSplittingUtf8) {
  // "あ" is three bytes; the cut falls inside one and must drop the partial character.
  std::string value;
  while (value.size() < kMaxFieldBytes + 100) value += "\xE3\x81\x82";
  const HeaderBlock b = HeaderBlock::Parse("Subject: " + value + "\r\nTo: a@example.jp\r\n");
  EXPECT_TRUE(b.truncated());
  const std::string_view subject = *b.Find("Subject");
  EXPECT_LE(subject.size(), kMaxFieldBytes);
  EXPECT_GT(subject.size(), kMaxFieldBytes - 3);
  EXPECT_EQ(subject.size() % 3, 0u);
  EXPECT_EQ(b.Find("To"), "a@example.jp");  // the fields after the long one survive

  // The same limit applies to the sum of continuation lines.
  std::string folded = "Subject: x";
  for (int i = 0; i < 20000; ++i) folded += "\r\n continued";
  const HeaderBlock f = HeaderBlock::Parse(folded);
  EXPECT_TRUE(f.truncated());
  EXPECT_LE(f.Find("Subject")->size(), kMaxFieldBytes);
}

TEST(HeaderBlock, BoundsAHostileBlock) {
  // Megabytes of fields without an empty line: only the first part is read.
  std::string many;
  while (many.size() < 3 * kMaxHeaderBlockBytes) many += "X-Junk: 0123456789\r\n";
  const HeaderBlock b = HeaderBlock::Parse(many);
  EXPECT_TRUE(b.truncated());
  // Bounded by bytes: every field that starts within the first kMaxHeaderBlockBytes.
  EXPECT_EQ(b.fields().size(), (kMaxHeaderBlockBytes + 19) / 20);

  // Thousands of junk fields ahead of the ones that matter do not push them out.
  std::string padded;
  for (int i = 0; i < 6000; ++i) padded += "X-" + std::to_string(i) + ": v\r\n";
  const HeaderBlock p = HeaderBlock::Parse(padded + "From: a@x\r\nSubject: Sale\r\n\r\n");
  EXPECT_FALSE(p.truncated());
  EXPECT_EQ(p.Find("From"), "a@x");
  EXPECT_EQ(p.Find("Subject"), "Sale");

  // One endless line.
  const HeaderBlock line = HeaderBlock::Parse("Subject: " + std::string(4 << 20, 'a'));
  EXPECT_TRUE(line.truncated());
  EXPECT_EQ(line.Find("Subject")->size(), kMaxFieldBytes);

  // A huge body after a normal header is not the header's problem.
  const HeaderBlock body =
      HeaderBlock::Parse("Subject: hi\r\n\r\n" + std::string(4 << 20, 'b'));
  EXPECT_FALSE(body.truncated());
  EXPECT_EQ(FieldsOf(body), (Fields{{"Subject", "hi"}}));
}

}  // namespace
}  // namespace pelimo
