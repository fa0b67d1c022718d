// The viewer's text: HTML to plain text, body decoding and part choice, and which link
// clicks open anything.
#include <gtest/gtest.h>

#include <string>

#include "check/mail_list/body_text.h"
#include "check/mail_list/html_text.h"
#include "check/mail_list/links.h"

namespace pelimo {
namespace {

// Each case runs HtmlToPlainText on html and compares the result with text. A failing case prints
// its html.
TEST(HtmlToPlainText, Cases) {
  struct Case {
    const char* html;
    const char* text;
  };
  // The cases pin these rules. Tags drop together with their attributes. Text from a "<" to the
  // next ">" goes even when it is not a tag, as in "a < b and c > d". A "<" with no ">", or a
  // comment with no end, stays as written. Blank lines collapse into one line break. Entities
  // decode once, so "&amp;lt;" gives "&lt;". A numeric reference to zero or to a surrogate, and an
  // unknown name, stay as written.
  const Case cases[] = {
      {"a<BR>b<br>c<Br>d", "a\r\nb\r\ncd"},  // only the two spellings break lines
      {"x&nbsp;y", "x y"},
      {"<p class=\"x\">Hello</p>", "Hello"},
      {"<style type=\"text/css\">p{color:red}</style>Body", "Body"},
      {"<STYLE>b{}</STYLE>Body", "Body"},
      // Each block ends at its nearest end mark: the text between two comments or two style
      // blocks survives.
      {"<!-- a -->keep<!-- b -->", "keep"},
      {"<style>a{}</style>keep<style>b{}</style>", "keep"},
      {"<!-- <b>inside</b> -->out", "out"},
      {"line1\r\n  \r\n\r\n   line2", "line1\r\nline2"},
      {"a  b", "a  b"},  // blanks without a line break stay
      {"a < b and c > d", "a  d"},
      {"no end < here", "no end < here"},
      {"<!-- open comment", "<!-- open comment"},
      {"&lt;tag&gt; &amp;lt; &quot;q&quot; &#39;s&#39;", "<tag> &lt; \"q\" 's'"},
      {"&#12354;&#x3044;&#0;&#xD800;&bogus;", "あい&#0;&#xD800;&bogus;"},
  };
  for (const Case& c : cases) EXPECT_EQ(HtmlToPlainText(c.html), c.text) << c.html;
}

// 50,000 copies of a 12-byte unit make 600,000 bytes. No mark ever closes, so an unchanged size
// shows that nothing was dropped.
TEST(HtmlToPlainText, ManyUnclosedMarksStayLinear) {
  // 200,000 "<" with no ">" and block starts without ends: done in one pass.
  std::string html;
  for (int i = 0; i < 50000; ++i) html += "<<!--<style ";
  EXPECT_EQ(HtmlToPlainText(html).size(), html.size());
}

// Base64 skips line breaks and blanks and accepts missing padding, so "YQ" gives "a".
// Quoted-printable decodes =XX in either letter case and removes a soft break even when blanks
// follow the "=". It leaves malformed escapes as written and drops a lone "=" at the end.
TEST(BodyDecoding, Base64AndQuotedPrintable) {
  EXPECT_EQ(DecodeBase64Body("44GC44GE\r\n44GG"), "あいう");
  EXPECT_EQ(DecodeBase64Body("YQ"), "a");
  EXPECT_EQ(DecodeBase64Body("YWI="), "ab");
  EXPECT_EQ(DecodeBase64Body("Y W\r\nJj"), "abc");
  EXPECT_EQ(DecodeQuotedPrintableBody("a=3Db=\r\nc"), "a=bc");
  EXPECT_EQ(DecodeQuotedPrintableBody("soft= \t\r\nbreak"), "softbreak");
  EXPECT_EQ(DecodeQuotedPrintableBody("=E3=81=82=e3=81=84"), "あい");
  EXPECT_EQ(DecodeQuotedPrintableBody("bad =ZZ and =4"), "bad =ZZ and =4");
  EXPECT_EQ(DecodeQuotedPrintableBody("end="), "end");
}

// Holds an embedded NUL. The case below builds its string with sizeof - 1 to keep the NUL and drop
// only the terminator.
const char kWithNul[] = "Subject: x\r\n\r\nFwd: =?UTF-8?B?44GC?=\r\na\0b";
const char kJis[] = "\x1B$B$3$s$K$A$O\x1B(B";  // こんにちは

// MailBodyText takes a whole raw message and returns the text of the part a reader sees. Any
// failing case prints its name.
TEST(MailBodyText, ShownPartDecoded) {
  struct Case {
    const char* name;
    std::string raw;
    std::string text;
  };
  // Without a charset, ISO-2022-JP escapes are recognised and other non-UTF-8 bytes are read as
  // CP932. Bare LF line ends come out as CRLF. In multipart bodies a plain part beats HTML and
  // attachments are passed over. A body cut short ends its last part at the end of the data. With
  // no text part, the body comes back unchanged. A message with no blank line after its header
  // gives an empty string.
  const Case cases[] = {
      {"ISO-2022-JP, 7bit",
       std::string("Subject: x\r\nContent-Type: text/plain; charset=ISO-2022-JP\r\n\r\n") +
           kJis + "\r\n",
       "こんにちは\r\n"},
      {"JIS without any charset, bare LF line ends",
       std::string("Subject: x\n\n") + kJis + "\nline2\n", "こんにちは\r\nline2\r\n"},
      {"UTF-8 base64",
       "Content-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: base64\r\n\r\n"
       "44GT44KT44Gr44Gh44GvDQrkuJbnlYw=\r\n",
       "こんにちは\r\n世界"},
      {"quoted-printable ISO-2022-JP (escapes as =1B)",
       "Content-Type: text/plain; charset=\"iso-2022-jp\"\r\n"
       "Content-Transfer-Encoding: Quoted-Printable\r\n\r\n=1B$B$3$s$K$A$O=1B(B=\r\n!\r\n",
       "こんにちは!\r\n"},
      {"Shift_JIS declared", "Content-Type: text/plain; charset=Shift_JIS\r\n\r\n\x82\xA0\r\n",
       "あ\r\n"},
      {"no charset, not UTF-8: read as CP932", "Subject: x\r\n\r\n\x82\xA0\r\n", "あ\r\n"},
      {"unknown charset: read by its bytes",
       "Content-Type: text/plain; charset=x-unknown\r\n\r\n\xE3\x81\x82\r\n", "あ\r\n"},
      {"HTML single part",
       "Content-Type: Text/HTML; charset=utf-8\r\n\r\n<html><body>A<br>B&nbsp;C</body></html>",
       "A\r\nB C"},
      {"multipart/alternative: plain preferred, last part not taken",
       "Content-Type: multipart/alternative; boundary=\"b1\"\r\n\r\npreamble\r\n--b1\r\n"
       "Content-Type: text/plain; charset=utf-8\r\n\r\nplain text\r\n--b1\r\n"
       "Content-Type: text/html\r\n\r\n<b>html</b>\r\n--b1--\r\nepilogue\r\n",
       "plain text"},
      {"multipart/mixed, html only inside a nested alternative, attachment skipped",
       "Content-Type: multipart/mixed; boundary=outer\r\n\r\n--outer\r\n"
       "Content-Type: text/plain\r\nContent-Disposition: attachment; filename=a.txt\r\n\r\n"
       "attached\r\n--outer\r\nContent-Type: multipart/alternative; boundary=inner\r\n\r\n"
       "--inner\r\nContent-Type: text/html; charset=utf-8\r\n"
       "Content-Transfer-Encoding: base64\r\n\r\nPHA+44GCPC9wPg==\r\n--inner--\r\n--outer--\r\n",
       "あ"},
      {"multipart cut short by TOP: last part runs to the end",
       "Content-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\n\r\nfirst part\r\nmore",
       "first part\r\nmore"},
      {"no text part at all: the body as it stands",
       "Content-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\nContent-Type: image/png\r\n\r\n"
       "iVBOR\r\n--b--\r\n",
       "--b\r\nContent-Type: image/png\r\n\r\niVBOR\r\n--b--\r\n"},
      {"encoded words in the body are decoded, NUL becomes a space",
       std::string(kWithNul, sizeof kWithNul - 1),
       "Fwd: あ\r\na b"},
      {"header only", "Subject: x\r\nFrom: a@b\r\n", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(MailBodyText(c.raw), c.text) << c.name;
}

// Builds 200 nested multipart levels with boundaries b0 to b199, ending in a plain part. The check
// only needs "boundary=b17" in the output, which holds if opening stops at some depth no deeper
// than 17.
TEST(MailBodyText, DeepNestingIsBounded) {
  std::string raw;
  for (int i = 0; i < 200; ++i) {
    raw += "Content-Type: multipart/mixed; boundary=b" + std::to_string(i) + "\r\n\r\n--b" +
           std::to_string(i) + "\r\n";
  }
  raw += "Content-Type: text/plain\r\n\r\ndeep\r\n";
  // Too deep to open: shown as it stands rather than recursing without end.
  EXPECT_NE(MailBodyText(raw).find("boundary=b17"), std::string::npos);
}

TEST(LinkToOpen, OnlyWebPagesAndMail) {
  struct Case {
    const char* link;
    const char* opened;  // nullptr: nothing opens
  };
  const Case cases[] = {
      {"http://example.jp/a?b=c", "http://example.jp/a?b=c"},
      {"HTTPS://example.jp/", "HTTPS://example.jp/"},
      {"mailto:taro@example.jp", "mailto:taro@example.jp"},
      {"www.example.jp/x", "http://www.example.jp/x"},
      {"file:///C:/Windows/System32/calc.exe", nullptr},
      {"file://server/share/x.exe", nullptr},
      {"javascript:alert(1)", nullptr},
      {"ms-settings:", nullptr},
      {"C:\\Windows\\notepad.exe", nullptr},
      {"\\\\server\\share\\run.bat", nullptr},
      {"http://example.jp/ -x", nullptr},
      {"http://example.jp/\"a", nullptr},
      {"http:calc", nullptr},
      {"mailto:", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    const std::optional<std::string> opened = LinkToOpen(c.link);
    if (c.opened == nullptr) {
      EXPECT_FALSE(opened.has_value()) << c.link;
    } else {
      // value_or puts "(nothing)" in the failure message when a link that should open is refused.
      EXPECT_EQ(opened.value_or("(nothing)"), c.opened) << c.link;
    }
  }
}

}  // namespace
}  // namespace pelimo
