/*
 * ParseMarkup is checked here. It turns balloon markup into a flat list of pieces (styled text,
 * line breaks, rules and icons), each carrying an optional anchor index into an hrefs table. Each
 * case writes its expected result as one line of text built by the two Describe overloads, and
 * Check compares both that line and the hrefs table. The last two tests feed in the output of the
 * check engine's EscapeBalloonText and IconTag, so the code that writes the markup and the code
 * that reads it stay in step.
 */
#include "ui/markup/markup_parser.h"

#include <gtest/gtest.h>

#include "check/balloon/markup.h"

#include <string>
#include <vector>

namespace pelimo::markup {
namespace {

// One piece as a short word: BR, HR, IMG3, or the style letters, an optional @anchor and the
// text in brackets ("BU@0[x]").
std::string Describe(const Piece& p) {
  // Line breaks and rules carry no style or anchor, so they print as a bare word. Icons print
  // their index and any anchor but no style letters. Only text falls through to the shared tail
  // below.
  switch (p.kind) {
    case PieceKind::kLineBreak:
      return "BR";
    case PieceKind::kRule:
      return "HR";
    case PieceKind::kIcon:
      // A negative anchor means the piece is in no link, so nothing is added. Icon 1 inside the
      // first anchor prints as "IMG1@0".
      return "IMG" + std::to_string(p.icon) + (p.anchor >= 0 ? "@" + std::to_string(p.anchor) : "");
    case PieceKind::kText:
      break;
  }
  // The style letters always come in the order B, U, S, so bold underlined text in anchor 0 reads
  // "BU@0[x]". Unstyled text prints only its brackets, as in "[plain]".
  std::string s;
  if (p.style.bold) s += 'B';
  if (p.style.underline) s += 'U';
  if (p.style.superscript) s += 'S';
  if (p.anchor >= 0) s += "@" + std::to_string(p.anchor);
  return s + "[" + p.text + "]";
}

std::string Describe(const ParsedMarkup& m) {
  std::string s;
  // The separator goes only between pieces, so empty markup gives "", which matches the first
  // case.
  for (const Piece& p : m.pieces) s += (s.empty() ? "" : " | ") + Describe(p);
  return s;
}

struct Case {
  const char* markup;
  const char* pieces;
  // The empty default lets cases without links leave this out. Check then still asserts that no
  // anchor target was recorded.
  std::vector<std::string> hrefs = {};
};

void Check(const Case& c) {
  const ParsedMarkup m = ParseMarkup(c.markup);
  EXPECT_EQ(Describe(m), c.pieces) << "markup: " << c.markup;
  EXPECT_EQ(m.hrefs, c.hrefs) << "markup: " << c.markup;
}

TEST(MarkupParser, KnownElementsInAnyLetterCase) {
  // The expectations show that neighbouring text of equal style merges into one piece ("S[yz]").
  // They show that opening <B> twice needs two closes before bold ends, and that closing bold
  // inside underline ends only the bold.
  const Case cases[] = {
      {"", ""},
      {"plain", "[plain]"},
      {"<b>x</B>y", "B[x] | [y]"},
      {"<u>x</u><SUP>y</sup><Sup>z</sUP>", "U[x] | S[yz]"},
      {"<B><U>x</B>y</U>z", "BU[x] | U[y] | [z]"},
      {"<B><B>x</B>y</B>z", "B[xy] | [z]"},
      {"a<br>b<Br/>c<BR />d", "[a] | BR | [b] | BR | [c] | BR | [d]"},
      {"<hr><HR/>", "HR | HR"},
      {"<B>a<BR>b</B>", "B[a] | BR | B[b]"},
      {"<IMG src=\"idx:7\"><img SRC='IDX:0'><IMG src=idx:12 align=middle>", "IMG7 | IMG0 | IMG12"},
      {"<IMG\tsrc = \"idx:3\" >", "IMG3"},
      {"&lt;b&gt; &&", "[<b> &]"},
      {"&LT;&Gt;", "[<>]"},
      {"&&lt;", "[&lt;]"},  // the escaped form of a literal "&lt;"
      {"&&&lt;", "[&<]"},
      {"\xE3\x80\x80 a  b \xE3\x80\x80", "[\xE3\x80\x80 a  b \xE3\x80\x80]"},
      {"a\nb\tc", "[a\nb\tc]"},  // no line break without <BR>
  };
  for (const Case& c : cases) Check(c);
}

TEST(MarkupParser, AnchorsKeepTheirTargetsAndNest) {
  // Anchors are numbered in the order they open, and that number is the index into hrefs. After an
  // inner link closes, text returns to the outer one ("@0[c]"). A repeated href attribute keeps
  // its first value.
  const Case cases[] = {
      {"<A href=\"verup\">x</A>y", "@0[x] | [y]", {"verup"}},
      {"<a HREF='BBS'>x</a><A href=\"\">y</A>", "@0[x] | @1[y]", {"BBS", ""}},
      {"<A href=\"o\">a<A href=\"i\">b</A>c</A>d", "@0[a] | @1[b] | @0[c] | [d]", {"o", "i"}},
      {"<A href=\"u\"><B>x</B><IMG src=\"idx:1\"></A>", "B@0[x] | IMG1@0", {"u"}},
      {"<A href=\"a>b\">x</A>", "@0[x]", {"a>b"}},
      {"<A href=\"a&&b&lt;c&gt;&amp;\">x</A>", "@0[x]", {"a&b<c>&amp;"}},
      {"<A href=http://h/p?q=1 target=_blank>x", "@0[x]", {"http://h/p?q=1"}},
      {"<A href=\"first\" href=\"second\">x</A>", "@0[x]", {"first"}},
  };
  for (const Case& c : cases) Check(c);
}

// Broken or unknown markup is shown exactly as written.
TEST(MarkupParser, BrokenAndUnknownMarkupStaysVisibleAsText) {
  // In these cases a tag takes effect only when it is complete and known. Otherwise all its
  // characters stay text and merge with the text around them. This covers closes with nothing
  // open, unknown elements even inside bold, and IMG sources without a plain idx: number such as
  // 99999 or -1.
  const Case cases[] = {
      {"a < b > c", "[a < b > c]"},
      {"<B", "[<B]"},
      {"x<B y", "[x<B y]"},
      {"<B<BR>x", "[<B] | BR | [x]"},
      {"<", "[<]"},
      {"<>", "[<>]"},
      {"< B>", "[< B>]"},
      {"<1>", "[<1>]"},
      {"</B>x", "[</B>x]"},
      {"<B>x</B></B>", "B[x] | [</B>]"},
      {"<U>x</B>", "U[x</B>]"},
      {"</A>", "[</A>]"},
      {"</B x>", "[</B x>]"},
      {"</BR>", "[</BR>]"},
      {"<B/>x", "[<B/>x]"},
      {"<FONT color=red>x</FONT>", "[<FONT color=red>x</FONT>]"},
      {"<B>x<P>y</B>", "B[x<P>y]"},
      {"&amp; & &x &l", "[&amp; & &x &l]"},
      {"&", "[&]"},
      {"<IMG>", "[<IMG>]"},
      {"<IMG src=\"idx:\">", "[<IMG src=\"idx:\">]"},
      {"<IMG src=\"idx:1a\">", "[<IMG src=\"idx:1a\">]"},
      {"<IMG src=\"pic.bmp\">", "[<IMG src=\"pic.bmp\">]"},
      {"<IMG src=\"idx:99999\">", "[<IMG src=\"idx:99999\">]"},
      {"<IMG src=\"idx:-1\">", "[<IMG src=\"idx:-1\">]"},
      {"<A>x</A>", "[<A>x</A>]"},
      {"<A name=\"n\">x", "[<A name=\"n\">x]"},
      {"<A href=\"x>y", "[<A href=\"x>y]"},
      {"<A href='x\">y", "[<A href='x\">y]"},
      {"<A href=>x", "[<A href=>x]"},
      {"<A href==x>y", "[<A href==x>y]"},
      {"<B x=\"1\"y>z", "[<B x=\"1\"y>z]"},
      {"<IMG src=idx:1<BR>", "[<IMG src=idx:1] | BR"},
  };
  for (const Case& c : cases) Check(c);
}

// A "<" that opens nothing must not swallow the markup after it.
TEST(MarkupParser, StrayLessThanDoesNotHideFollowingTags) {
  // Only the text up to the next real tag is literal here, so "<B>" still starts bold and the
  // anchor still gets index 0.
  const ParsedMarkup m = ParseMarkup("1 < 2 <B>bold</B> <A href=\"u\">link</A>");
  EXPECT_EQ(Describe(m), "[1 < 2 ] | B[bold] | [ ] | @0[link]");
}

// Mail and user text reaches the balloon through the check engine's escaping; whatever it
// holds must come back as exactly that text, unstyled, with no tag taking effect.
TEST(MarkupParser, TextEscapedByTheProducersShowsLiterally) {
  // This holds bytes 1 through 255, each once. That includes every ASCII character the markup uses
  // and high bytes that are not valid UTF-8 on their own.
  std::string everyByte;
  for (int b = 1; b < 256; ++b) everyByte += static_cast<char>(b);
  const std::string samples[] = {
      "a <b> & c",  "&lt;&gt;&&",  "<A href=\"verup\">x</A>", "<BR><HR><IMG src=\"idx:1\">",
      "&",          "&&&",         "</B></A>",                 "\xE3\x80\x80 <U> \xE3\x80\x80",
      everyByte,
  };
  for (const std::string& text : samples) {
    // To pass, escaping must cover everything the parser would read as a tag or entity, and the
    // parser's entity decoding must undo it exactly.
    const ParsedMarkup m = ParseMarkup(pelimo::EscapeBalloonText(text));
    ASSERT_EQ(m.pieces.size(), 1u) << text;
    EXPECT_EQ(m.pieces[0].kind, PieceKind::kText) << text;
    EXPECT_EQ(m.pieces[0].text, text);
    EXPECT_EQ(m.pieces[0].style, TextStyle{}) << text;
    EXPECT_TRUE(m.hrefs.empty()) << text;
  }
}

TEST(MarkupParser, ProducersIconTagsAreIcons) {
  using pelimo::BalloonIcon;
  // Each icon tag must parse back to an icon whose index equals the enum's integer value, which
  // ties the enum's numbering to the idx: numbers.
  for (BalloonIcon icon : {BalloonIcon::kUnread, BalloonIcon::kRead, BalloonIcon::kSeveralRecipients,
                           BalloonIcon::kAttachment, BalloonIcon::kNoAttachment,
                           BalloonIcon::kUnreadHtml, BalloonIcon::kReadHtml}) {
    const ParsedMarkup m = ParseMarkup(pelimo::IconTag(icon));
    ASSERT_EQ(m.pieces.size(), 1u);
    EXPECT_EQ(m.pieces[0].kind, PieceKind::kIcon);
    EXPECT_EQ(m.pieces[0].icon, static_cast<int>(icon));
  }
}

}  // namespace
}  // namespace pelimo::markup
