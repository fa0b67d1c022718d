#include "check/balloon/count_phrase.h"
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
  EXPECT_EQ(IconTag(BalloonIcon::Unread), "<IMG src=\"idx:0\">");
  EXPECT_EQ(IconTag(BalloonIcon::ReadHtml), "<IMG src=\"idx:7\">");
}

TEST(FormatCountPhrase, FillsTheNumberIntoValidPhrases) {
  struct Case {
    std::string phrase;
    long long n;
    std::string out;
  } cases[] = {
      {"メールが、%d 通届いています", 2, "メールが、2 通届いています"},
      {"%d", 1234567, "1234567"},
      {"%d%% done", 50, "50% done"},
      {"%%d stays text", 7, "%d stays text"},
      {"件数なし", 3, "件数なし"},  // no number in the phrase is allowed
      {"", 3, ""},
      {"%d", -4, "-4"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatCountPhrase(c.phrase, c.n), c.out) << c.phrase;
}

TEST(FormatCountPhrase, RejectsPhrasesThatAreNoOneIntegerFormat) {
  // The user's phrase must never reach printf; whatever it is not, it is an error.
  for (const char* phrase : {"%s 通", "%d と %d", "100%", "%", "%5d", "%x", "%n", "%D", "%ld"}) {
    EXPECT_THROW(FormatCountPhrase(phrase, 1), FormatError) << phrase;
  }
}

TEST(FormatCountPhrase, ErrorNamesThePhrase) {
  try {
    FormatCountPhrase("bad %s", 1);
    FAIL() << "no error";
  } catch (const FormatError& e) {
    EXPECT_NE(std::string(e.what()).find("bad %s"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace pelimo
