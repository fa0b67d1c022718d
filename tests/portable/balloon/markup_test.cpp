#include "check/balloon/count_phrase.h"
#include "check/cycle_state.h"
#include "check/balloon/markup.h"

#include <gtest/gtest.h>

namespace pelimo {
namespace {

TEST(EscapeBalloonText, ShowsMarkupCharactersLiterally) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"<b>&", "&lt;b&gt;&&"},
      {"a<b>c & d", "a&lt;b&gt;c && d"},
      {"&lt;", "&&lt;"},  // already escaped text is escaped again, not trusted
      {"&&", "&&&&"},
      {"「件名」　<U>", "「件名」　&lt;U&gt;"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(EscapeBalloonText(c.in), c.out) << c.in;
}

TEST(IsBlank, TrimsAsciiBlanksAndControlsOnly) {
  EXPECT_TRUE(IsBlank(""));
  EXPECT_TRUE(IsBlank(" \t\r\n\x01"));
  EXPECT_FALSE(IsBlank("\xE3\x80\x80"));  // U+3000 indents balloon lines; it is content
  EXPECT_FALSE(IsBlank("  <BR> "));
}

TEST(IconTag, WritesImageListIndex) {
  EXPECT_EQ(IconTag(BalloonIcon::kUnread), "<IMG src=\"idx:0\">");
  EXPECT_EQ(IconTag(BalloonIcon::kReadHtml), "<IMG src=\"idx:7\">");
}

TEST(FormatCountPhrase, FillsTheNumberAndShowsOtherPercentFormsLiterally) {
  struct Case {
    std::string phrase;
    long long n;
    std::string out;
    bool literal;
  } cases[] = {
      {"メールが、%d 通届いています", 2, "メールが、2 通届いています", false},
      {"%d", 1234567, "1234567", false},
      {"%d%% done", 50, "50% done", false},
      {"%%d stays text", 7, "%d stays text", false},
      {"件数なし", 3, "件数なし", false},  // no number in the phrase is allowed
      {"", 3, "", false},
      {"%d", -4, "-4", false},
      // Widths and flags of a decimal, as printf gives them.
      {"[%3d]", 7, "[  7]", false},
      {"[%-3d]", 7, "[7  ]", false},
      {"[%03d]", 7, "[007]", false},
      {"[%+d]", 7, "[+7]", false},
      {"[% d]", 7, "[ 7]", false},
      {"[%.2d]", 7, "[07]", false},
      {"[%5.3d]", -7, "[ -007]", false},
      // Anything else after "%" is shown as written, and only that.
      {"%s 通", 1, "%s 通", true},
      {"%d と %d", 1, "1 と %d", true},
      {"100%", 1, "100%", true},
      {"%", 1, "%", true},
      {"%x %d", 5, "%x 5", true},
      {"%n", 1, "%n", true},
      {"%ld", 1, "%ld", true},
      {"%1000d", 1, "%1000d", true},  // no width that would fill the balloon
  };
  for (const auto& c : cases) {
    const FormattedPhrase f = FormatCountPhrase(c.phrase, c.n);
    EXPECT_EQ(f.text, c.out) << c.phrase;
    EXPECT_EQ(f.literalPercent, c.literal) << c.phrase;
  }
}

TEST(FormatCountPhrase, AnUnusablePhraseIsNotedOncePerRun) {
  CycleState state;
  EXPECT_EQ(CountPhraseForBalloon(state, "%s 通", 2), "%s 通");
  const std::string note =
      "ERR_Message : 件数の書式「%s 通」には数値を入れられない「%」があるため、そのまま表示します。\r\n";
  EXPECT_EQ(state.CheckLog, note);
  state.CheckLog.clear();  // the next cycle
  EXPECT_EQ(CountPhraseForBalloon(state, "%s 通", 3), "%s 通");
  EXPECT_EQ(state.CheckLog, "");
  EXPECT_EQ(CountPhraseForBalloon(state, "%3d 通", 3), "  3 通");
  EXPECT_EQ(state.CheckLog, "");
}

}  // namespace
}  // namespace pelimo
