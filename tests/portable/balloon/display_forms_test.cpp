#include "check/balloon/display_forms.h"

#include <gtest/gtest.h>

#include "fake_width.h"

namespace pelimo {
namespace {

using testing::FakeWidth;

std::string Ascii(int pixels, char c = 'a') { return std::string(pixels / 10, c); }

// n wide characters of 20 pixels each.
std::string Wide(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "\xE3\x81\x82";  // あ
  return s;
}

TEST(DisplayForms, SenderText) {
  const FakeWidth w;
  struct Case {
    const char* what;
    std::string name, address;
    int kenmei;
    std::string sender;
  } cases[] = {
      {"whole without Kenmei", Ascii(300), Ascii(300, 'x'), 0,
       Ascii(300) + " <" + Ascii(300, 'x') + ">"},
      {"blank name gives bare address", " \t", "a@b.jp", 0, "a@b.jp"},
      {"blank name, wide address, no shortening", "", Ascii(400, 'x'), 1, Ascii(400, 'x')},
      {"100 + 100 pixels stay whole", Ascii(100), Ascii(100, 'x'), 1,
       Ascii(100) + " <" + Ascii(100, 'x') + ">"},
      {"exactly 250 together stays whole", Ascii(130), Ascii(120, 'x'), 1,
       Ascii(130) + " <" + Ascii(120, 'x') + ">"},
      // Name 100 leaves 150 for the address; the prefix grows while it is not over 150.
      {"long address shares with short name", Ascii(100), Ascii(200, 'x'), 1,
       Ascii(100) + " <" + Ascii(160, 'x') + "......>"},
      {"long name shares with short address", Ascii(200), Ascii(100, 'x'), 1,
       Ascii(160) + "...... <" + Ascii(100, 'x') + ">"},
      {"both long: 125 each", Ascii(200), Ascii(300, 'x'), 1,
       Ascii(130) + "...... <" + Ascii(130, 'x') + "......>"},
      {"Kenmei other than 1 shortens too", Ascii(200), Ascii(300, 'x'), 2,
       Ascii(130) + "...... <" + Ascii(130, 'x') + "......>"},
      // Wide characters: 6 of them (120) are not over 125, so a seventh is added (140);
      // the UTF-8 of a character is never split.
      {"whole wide characters", Wide(10), Ascii(200, 'x'), 1,
       Wide(7) + "...... <" + Ascii(130, 'x') + "......>"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ComposeSenderText(c.name, c.address, c.kenmei, w), c.sender) << c.what;
  }
}

TEST(DisplayForms, SubjectText) {
  const FakeWidth w;
  struct Case {
    std::string subject;
    int kenmei;
    std::string out;
  } cases[] = {
      {Ascii(300), 0, Ascii(300)},
      {Ascii(250), 1, Ascii(250)},
      // 300 pixels: cut just past 250.
      {Ascii(300), 1, Ascii(260) + "......"},
      {Wide(20), 1, Wide(13) + "......"},  // 12 wide = 240, so a 13th (260) still gets in
      {"", 1, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ComposeSubjectText(c.subject, c.kenmei, w), c.out) << c.subject;
  }
}

TEST(DisplayForms, SetDisplayFormsFillsBothFields) {
  const FakeWidth w;
  ListedMessage m;
  m.FromName = "山田";
  m.FromAddress = "yamada@example.jp";
  m.Subject = Ascii(300);
  SetDisplayForms(m, 1, w);
  EXPECT_EQ(m.SenderText, "山田 <yamada@example.jp>");
  EXPECT_EQ(m.SubjectText, Ascii(260) + "......");
}

TEST(DisplayForms, PrefixOfMalformedTextKeepsBytes) {
  const FakeWidth w;
  // A stray byte counts as one (wide) character and is kept as it came.
  EXPECT_EQ(PrefixUpToWidth("\xFF" "abc", 5, w), "\xFF");
  EXPECT_EQ(PrefixUpToWidth("ab", 1000, w), "ab");
}

}  // namespace
}  // namespace pelimo
