/*
 * PlainBalloonText turns balloon markup into plain lines. <BR> ends a line, <HR> becomes a 40-dash
 * line, style tags and anchor targets are dropped, entities are unescaped, and idx: icons become
 * bracketed names. Trailing blanks and trailing empty lines are cut. CellTextWidth.Pixels measures
 * text at 6 pixels per half-width character and 12 per full-width one.
 */
#include <gtest/gtest.h>

#include <string>

#include "tools/pelimocheck/cell_width.h"
#include "tools/pelimocheck/plain_balloon.h"

namespace pelimo::check_tool {
namespace {

// Z is the full-width space U+3000, which indents balloon lines and is trimmed at a line's end
// like any other blank.
const std::string Z = "\u3000";

TEST(PlainBalloon, ReadableText) {
  struct Case {
    const char* what;
    std::string markup;
    std::string text;
  } cases[] = {
      {"entry: styles dropped, icons named, indentation kept, trailing blanks cut",
       "<BR><SUP><B>" + Z + "【アカウント】：a&&b" + Z + "</B></SUP><BR>" + Z +
           "<U>A &lt;a@x&gt; 様</U>  <IMG src=\"idx:2\">" + Z + "<BR>" + Z +
           "<IMG src=\"idx:7\"><IMG src=\"idx:3\"> 『件名』  <BR><BR>",
       Z + "【アカウント】：a&b\n" + Z + "A <a@x> 様  [CC]\n" + Z + "[既読HTML][添付] 『件名』\n"},
      {"the blank icon leaves nothing; empty lines inside are kept",
       "x<BR><BR><IMG src=\"idx:0\"><IMG src=\"idx:4\">y<BR><IMG src=\"idx:1\"><IMG src=\"idx:6\">",
       "x\n\n[未読]y\n[既読][未読HTML]\n"},
      {"a rule and the line break after it make one line",
       "mail<HR><BR>" + Z + " 接続できませんでした<BR>",
       "mail\n" + std::string(40, '-') + "\n" + Z + " 接続できませんでした\n"},
      {"text right after a rule starts a new line",
       "<HR>after<HR><HR>", std::string(40, '-') + "\nafter\n" + std::string(40, '-') + "\n" +
                               std::string(40, '-') + "\n"},
      {"anchor text stays, its target does not",
       "<A href=\"verup\">【ここをクリック】</A> " + Z, "【ここをクリック】\n"},
      {"unknown icon and broken markup are shown, not lost",
       "<IMG src=\"idx:5\"> a < b <FONT>", "[icon 5] a < b <FONT>\n"},
      {"nothing to show", "<BR><BR>" + Z + "<BR>", ""},
  };
  // idx:0 leaves nothing behind, while idx:5 has no name and shows as [icon 5]. Unknown or broken
  // markup stays as text. An empty line between text lines is kept, while lines holding only
  // blanks at the end disappear.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(PlainBalloonText(c.markup), c.text);
  }
}

TEST(CellTextWidth, HalfAndFullWidth) {
  CellTextWidth width;
  struct Case {
    std::string text;
    int pixels;
  } cases[] = {
      {"", 0},
      {"abc@x.jp", 8 * 6},
      {"山田" + Z, 3 * 12},
      {"ﾒｰﾙ", 3 * 6},     // half-width katakana
      {"ＡＢ", 2 * 12},     // full-width Latin
      {"a\xFF" "b", 6 + 12 + 6},  // a stray byte counts as one character
  };
  // A stray 0xFF byte counts as one full-width character of 12 pixels, so "a\xFFb" measures 6 + 12
  // + 6.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(width.Pixels(c.text), c.pixels);
  }
}

}  // namespace
}  // namespace pelimo::check_tool
