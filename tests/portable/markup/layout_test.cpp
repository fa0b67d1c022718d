#include "ui/markup/layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/portable/markup/fake_metrics.h"

namespace pelimo::markup {
namespace {

// "T.BU@0 x,y wxh [text]", "I3 x,y wxh", "R x,y wxh".
std::string Describe(const Run& r) {
  std::string s;
  switch (r.kind) {
    case RunKind::kText:
      s = "T";
      if (r.style.bold || r.style.underline || r.style.superscript) s += '.';
      if (r.style.bold) s += 'B';
      if (r.style.underline) s += 'U';
      if (r.style.superscript) s += 'S';
      break;
    case RunKind::kIcon:
      s = "I" + std::to_string(r.icon);
      break;
    case RunKind::kRule:
      s = "R";
      break;
  }
  if (r.anchor >= 0) s += "@" + std::to_string(r.anchor);
  s += " " + std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) +
       "x" + std::to_string(r.height);
  if (r.kind == RunKind::kText) s += " [" + r.text + "]";
  return s;
}

struct Case {
  const char* markup;
  std::vector<std::string> runs;
  int width;
  int height;
};

TEST(MarkupLayout, RunsAndSizesWithFixedWidthFont) {
  const Case cases[] = {
      {"", {}, 0, 0},
      {"<B></B>", {}, 0, 0},
      {"ab", {"T 0,0 12x14 [ab]"}, 12, 14},
      {"a<BR>bcd", {"T 0,0 6x14 [a]", "T 0,14 18x14 [bcd]"}, 18, 28},
      // A break at the very end opens no further line; inner and leading ones do.
      {"a<BR>", {"T 0,0 6x14 [a]"}, 6, 14},
      {"<BR>a<BR><BR>", {"T 0,14 6x14 [a]"}, 6, 42},
      {"<BR>", {}, 0, 14},
      // Bold is taller: both sit on one baseline 12 below the line's top.
      {"a<B>b</B>", {"T 0,1 6x14 [a]", "T.B 6,0 7x16 [b]"}, 13, 16},
      // An icon stands on the bottom of the plain cell and makes the line 16 high.
      {"<IMG src=\"idx:3\">x", {"I3 0,0 16x16", "T 16,2 6x14 [x]"}, 22, 16},
      // Superscript: its top meets the top of the normal text; the line keeps its height.
      {"<SUP>ab</SUP>c", {"T.S 0,0 8x10 [ab]", "T 8,0 6x14 [c]"}, 14, 14},
      {"<SUP><B>x</B></SUP>", {"T.BS 0,0 5x10 [x]"}, 5, 15},
      // A line holding only a rule is just the rule's band; the rule spans the widest line.
      {"a<BR><HR><BR>bb", {"T 0,0 6x14 [a]", "R 0,17 12x1", "T 0,22 12x14 [bb]"}, 12, 36},
      {"<HR>abc", {"R 0,3 18x1", "T 0,8 18x14 [abc]"}, 18, 22},
      {"<HR><BR>abc<BR>a", {"R 0,3 18x1", "T 0,8 18x14 [abc]", "T 0,22 6x14 [a]"}, 18, 36},
      // Blanks count, ideographic ones as wide characters.
      {"\xE3\x80\x80" "a  b", {"T 0,0 36x14 [\xE3\x80\x80" "a  b]"}, 36, 14},
      {"x<A href=\"u\">yz</A><IMG src=\"idx:1\">",
       {"T 0,2 6x14 [x]", "T@0 6,2 12x14 [yz]", "I1 18,0 16x16"}, 34, 16},
      // Broken markup takes room like any text.
      {"</B>", {"T 0,0 24x14 [</B>]"}, 24, 14},
  };
  FakeMetrics metrics;
  for (const Case& c : cases) {
    const DisplayList list = LayoutMarkup(c.markup, metrics);
    std::vector<std::string> got;
    for (const markup::Run& r : list.runs) got.push_back(Describe(r));
    EXPECT_EQ(got, c.runs) << "markup: " << c.markup;
    EXPECT_EQ(list.width, c.width) << "markup: " << c.markup;
    EXPECT_EQ(list.height, c.height) << "markup: " << c.markup;
  }
}

// An account block as the check engine writes it: header line in bold superscript, sender
// line with the CC icon, subject line with status and attachment icons, a closing blank line.
TEST(MarkupLayout, AccountBlockSample) {
  const std::string block =
      "<BR><SUP><B>\u3000\u3010\u30A2\u3011\uFF1A\u81EA\u5B85\u3000</B></SUP><BR>"
      "\u3000<U>\u5C71\u7530 &lt;a@b&gt; \u69D8</U>  <IMG src=\"idx:2\">\u3000<BR>"
      "\u3000<IMG src=\"idx:6\"><IMG src=\"idx:3\"> \u300E\u4EF6\u540D &&\u300F  <BR><BR>";
  FakeMetrics metrics;
  const DisplayList list = LayoutMarkup(block, metrics);
  std::vector<std::string> got;
  for (const markup::Run& r : list.runs) got.push_back(Describe(r));
  const std::vector<std::string> expected = {
      // line 1 (0..14) is empty; line 2 (14..29): eight wide superscript bold characters
      "T.BS 0,14 72x10 [\u3000\u3010\u30A2\u3011\uFF1A\u81EA\u5B85\u3000]",
      // line 3 (29..45), baseline 42
      "T 0,31 12x14 [\u3000]",
      "T.U 12,31 78x14 [\u5C71\u7530 <a@b> \u69D8]",
      "T 90,31 12x14 [  ]",
      "I2 102,29 16x16",
      "T 118,31 12x14 [\u3000]",
      // line 4 (45..61); line 5 (61..75) is the empty line before the final break
      "T 0,47 12x14 [\u3000]",
      "I6 12,45 16x16",
      "I3 28,45 16x16",
      "T 44,47 78x14 [ \u300E\u4EF6\u540D &\u300F  ]",
  };
  EXPECT_EQ(got, expected);
  EXPECT_EQ(list.width, 130);
  EXPECT_EQ(list.height, 75);
}

TEST(MarkupLayout, AnchorHitTestCoversRunWidthAndLineHeight) {
  // line 1 (0..14): "ab" 0..12, anchor "u1" over "cd" 12..24
  // line 2 (14..28): anchor "" over "e" 0..6, anchor "s" over superscript "f" 6..10
  // line 3 (28..44): anchor "x" over icon 0..16
  const char* markup =
      "ab<A href=\"u1\">cd</A><BR><A href=\"\">e</A><SUP><A href=\"s\">f</A></SUP><BR>"
      "<A href='x'><IMG src=\"idx:0\"></A>";
  FakeMetrics metrics;
  const DisplayList list = LayoutMarkup(markup, metrics);
  ASSERT_EQ(list.hrefs, (std::vector<std::string>{"u1", "", "s", "x"}));

  struct Point {
    int x, y;
    const char* href;  // nullptr: no anchor there
  } points[] = {
      {11, 5, nullptr}, {12, 0, "u1"},  {23, 13, "u1"}, {24, 5, nullptr},
      {12, 14, nullptr}, {0, 14, ""},   {5, 27, ""},    {6, 14, "s"},
      {9, 27, "s"},     {10, 20, nullptr}, {15, 43, "x"}, {16, 30, nullptr},
      {0, 44, nullptr}, {-1, 5, nullptr}, {12, -1, nullptr},
  };
  for (const Point& p : points) {
    const std::string* href = HrefAt(list, p.x, p.y);
    if (p.href == nullptr) {
      EXPECT_EQ(href, nullptr) << p.x << "," << p.y << " hit " << *href;
      EXPECT_EQ(AnchorAt(list, p.x, p.y), -1) << p.x << "," << p.y;
    } else {
      ASSERT_NE(href, nullptr) << p.x << "," << p.y;
      EXPECT_EQ(*href, p.href) << p.x << "," << p.y;
    }
  }
}

}  // namespace
}  // namespace pelimo::markup
