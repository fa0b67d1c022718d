// The internet services' rules that need no server: the digest, version order, the notice
// text, the time sources' parsers and the download's progress texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/cp932.h"
#include "net/clock_sync.h"
#include "net/endpoints.h"
#include "net/fetch.h"
#include "net/notice.h"
#include "net/sha256.h"
#include "net/update_download.h"
#include "net/update_info.h"
#include "ui/markup/markup_parser.h"

namespace pelimo::net {
namespace {

// Each case hashes the whole input in one Sha256Hex call and compares it with the expected
// lowercase hex. The cases cover an empty input, a short single-block input, two longer inputs
// that cross block boundaries, and a million-byte input that runs through many blocks.
TEST(Sha256Test, KnownVectors) {
  struct Case {
    std::string input;
    const char* digest;
  } cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu",
       "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
      {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  // The failure message gives the input's length rather than the input, because the last input is
  // a million bytes long.
  for (const Case& c : cases) EXPECT_EQ(Sha256Hex(c.input), c.digest) << c.input.size() << " bytes";
}

// Sha256 has to carry a partial block from one Update call to the next. Feeding the same bytes in
// two pieces, cut at every position, must give the same digest as one-shot Sha256Hex.
TEST(Sha256Test, AnySplitOfTheInputGivesTheSameDigest) {
  // Lengths around the padding boundaries (55, 56, 63, 64 bytes) fed in every split.
  for (std::size_t length : {55u, 56u, 63u, 64u, 65u, 130u}) {
    std::string input;
    // Byte i is i*7+3 taken modulo 256: i=0 gives 3, i=36 gives 255 and i=37 wraps to 6.
    // Neighbouring bytes always differ by 7 modulo 256, so they are never equal.
    for (std::size_t i = 0; i < length; ++i) input += static_cast<char>(i * 7 + 3);
    const std::string whole = Sha256Hex(input);
    // Because cut runs up to and including length, one Update call gets an empty view at each end.
    // An empty update must leave the state unchanged.
    for (std::size_t cut = 0; cut <= length; ++cut) {
      Sha256 sha;
      sha.Update(std::string_view(input).substr(0, cut));
      sha.Update(std::string_view(input).substr(cut));
      std::string hex;
      // Finish returns the raw digest bytes. Each byte is written as two lowercase hex digits,
      // high nibble first (0xba gives "ba"), so the text compares directly with Sha256Hex.
      for (std::uint8_t b : sha.Finish()) {
        static constexpr char kDigits[] = "0123456789abcdef";
        hex += kDigits[b >> 4];
        hex += kDigits[b & 15];
      }
      // ASSERT stops at the first mismatch, so a broken split reports once instead of once for
      // every cut.
      ASSERT_EQ(hex, whole) << "length " << length << " cut at " << cut;
    }
  }
}

// DigestMatches hashes its first argument and compares the result with the expected text.
// Surrounding spaces are trimmed and hex letter case is ignored. Anything other than exactly 64
// hex digits fails, whether it is 63 long, 65 long or holds non-hex characters.
TEST(Sha256Test, DigestMatchesOnlyTheWholeWellFormedDigest) {
  const std::string abc = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
  EXPECT_TRUE(DigestMatches("abc", abc));
  EXPECT_TRUE(DigestMatches("abc", "  BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD "));
  EXPECT_FALSE(DigestMatches("abd", abc));
  // An empty expected digest never matches.
  EXPECT_FALSE(DigestMatches("abc", ""));
  EXPECT_FALSE(DigestMatches("abc", abc.substr(0, 63)));
  EXPECT_FALSE(DigestMatches("abc", abc + "0"));
  EXPECT_FALSE(DigestMatches("abc", "zz" + abc.substr(2)));
}

// IsNewerVersion compares the strings byte by byte, not as numbers. Against "178", "18" wins at
// the second character ('8' > '7') and "1780" wins by being longer with the same prefix. "1000"
// loses at the second character, and "17" loses as a shorter prefix.
TEST(VersionTest, PlainStringOrder) {
  struct Case {
    const char* server;
    bool newer;
  } cases[] = {{"179", true}, {"1780", true}, {"18", true},   {"200", true},  {"178", false},
               {"1000", false}, {"100", false}, {"", false}, {"17", false}, {"1779", false}};
  // The local version is fixed at "178" for every case. An empty server version is never newer.
  for (const Case& c : cases) EXPECT_EQ(IsNewerVersion(c.server, "178"), c.newer) << c.server;
  // Bytes above 0x7F count as large code values, not negative ones.
  EXPECT_TRUE(IsNewerVersion("\xE3\x81\x82", "178"));
}

// IsPlaceholderAddress looks only at the host. The host is a placeholder when it is "invalid" or
// ends in the label ".invalid", ignoring letter case, a port, user info and a trailing dot. A host
// that merely contains the word or continues past it is not a placeholder, and text with no scheme
// is not either.
TEST(EndpointsTest, PlaceholderHostsAreNeverAsked) {
  struct Case {
    const char* url;
    bool placeholder;
  } cases[] = {{"https://pelimo.invalid/Pelu.ini", true}, {"https://A.B.INVALID:8443/x", true},
               {"https://user@x.invalid./", true},      {"https://invalid/", true},
               {"https://pelimo.invalid.example/", false}, {"https://notinvalid/", false},
               {"http://127.0.0.1:8080/Pelu.ini", false}, {"verup", false}};
  for (const Case& c : cases) EXPECT_EQ(IsPlaceholderAddress(c.url), c.placeholder) << c.url;

  // Until the real hosts are filled in, the deployment addresses are https placeholders, and
  // the services built on them send nothing.
  const Endpoints e = DeploymentEndpoints();
  for (const std::string& url : {e.updatePrimary, e.updateFallback, e.jstCgi, e.portal, e.timePage,
                                 std::string(kWebSiteUrl), std::string(kNoticeBoardUrl)}) {
    EXPECT_TRUE(url.starts_with("https://")) << url;
    EXPECT_TRUE(IsPlaceholderAddress(url)) << url;
  }
  // The notice page lies on the maker's own site, beside the update information.
  EXPECT_EQ(std::string(kNoticeBoardUrl), std::string(kWebSiteUrl) + "osirase.html");
  EXPECT_TRUE(e.updatePrimary.starts_with(kWebSiteUrl)) << e.updatePrimary;
  // CountingClient answers every request with an empty HttpResult and counts the calls. This lets
  // the final check prove that neither FetchUrl nor ClockFromDateHeader reached the client for a
  // placeholder address.
  class CountingClient final : public HttpClient {
   public:
    HttpResult Get(const HttpRequest&, HttpBodySink*) override {
      ++calls;
      return {};
    }
    int calls = 0;
  } http;
  std::string body;
  // FetchUrl turns down the placeholder address before any request is made and returns false.
  EXPECT_FALSE(FetchUrl(http, body, e.updatePrimary, "", 0));
  // NetContext bundles the counting client with the placeholder endpoints, which the clock service
  // then uses.
  NetContext net{http, e, "", 0, "./"};
  class NoClock final : public LocalClockSetter {
   public:
    // NoClock turns any attempt to set the local time into a test failure, since no time could
    // have been read.
    void SetLocalTime(const LocalDateTime&) override { ADD_FAILURE() << "the clock was set"; }
  } clock;
  // Because the portal address is a placeholder, the Date-header clock returns its failure text
  // without calling the client.
  EXPECT_EQ(ClockFromDateHeader(net, e.portal, clock), kClockFailureText);
  EXPECT_EQ(http.calls, 0);
}

// An answer that trickles on, each piece in time, is cut off once it has taken a minute.
TEST(FetchTest, AnAnswerThatNeverEndsIsRefused) {
  // The virtual clock starts at the steady clock's epoch. Trickle and the now function share it by
  // reference, so time moves only as pieces are sent.
  auto clock = std::chrono::steady_clock::time_point{};
  class Trickle final : public HttpClient {
   public:
    explicit Trickle(std::chrono::steady_clock::time_point& clock) : clock_(clock) {}
    // Get gives the sink one byte per piece. It stops with kStopped as soon as the sink returns
    // false, which is how FetchUrl declines further data.
    HttpResult Get(const HttpRequest&, HttpBodySink* sink) override {
      for (int i = 0; i < pieces; ++i) {
        clock_ += std::chrono::seconds(9);  // each piece within the receive time-out
        ++sent;
        if (!sink->Received("x")) return {HttpOutcome::kStopped, 200, {}};
      }
      return {HttpOutcome::kComplete, 200, {}};
    }
    int pieces = 0;
    int sent = 0;

   private:
    std::chrono::steady_clock::time_point& clock_;
  } http(clock);
  // FetchUrl reads the time through this function instead of the real steady clock.
  const SteadyNow now = [&] { return clock; };
  std::string body;
  // Six pieces finish at 54 s, inside the one-minute limit, so the fetch completes with all six
  // bytes.
  http.pieces = 6;  // 54 s
  EXPECT_TRUE(FetchUrl(http, body, "http://127.0.0.1/t", "", 0, kFetchLimitBytes, now));
  EXPECT_EQ(body, "xxxxxx");
  // With 1000 pieces, the seventh arrives at 63 s, the first piece past 60 s. The sink refuses it,
  // Get stops, and FetchUrl returns false.
  http.pieces = 1000;
  // Trickle keeps its count across calls, so the count is reset before the second fetch.
  http.sent = 0;
  EXPECT_FALSE(FetchUrl(http, body, "http://127.0.0.1/t", "", 0, kFetchLimitBytes, now));
  // The six bytes from the earlier successful fetch do not survive; a refused fetch leaves the
  // body empty.
  EXPECT_EQ(body, "");
  EXPECT_EQ(http.sent, 7) << "the transfer stops at the first piece after the minute";
}

// The balloon's reading of a notice: its anchors' targets.
std::vector<std::string> AnchorsOf(const std::string& balloonText) {
  // The anchor targets come back in document order, as the two-link case further down relies on.
  return markup::ParseMarkup(balloonText).hrefs;
}

// board(show) builds a flag callback that returns show and counts each call in asked. This shows
// whether ComposeNoticeText consulted the notice-board setting.
TEST(NoticeTest, MarkerTextAndNoticeBoardLine) {
  int asked = 0;
  const auto board = [&](bool show) {
    return [&asked, show] {
      ++asked;
      return show;
    };
  };
  // The input is CP932 text that starts exactly with <MESSAGE>. The output is the converted text
  // with CRLF turned into <BR> and closing breaks added, followed by the board line and its BBS
  // anchor when the flag is true.
  EXPECT_EQ(ComposeNoticeText(Utf8ToCp932("<MESSAGE>お休みします\r\n"), board(true)),
            "お休みします<BR><BR><BR>　<A Href=\"BBS\">【この話の返事は、こっちへ…】</A><BR><BR>");
  EXPECT_EQ(ComposeNoticeText(Utf8ToCp932("<MESSAGE>一行目\r\n二行目"), board(false)), "一行目<BR>二行目<BR><BR>");
  // An empty message still gets a break before the board line.
  EXPECT_EQ(ComposeNoticeText("<MESSAGE>", board(true)), std::string("<BR>") + kNoticeBoardLine);
  // The flag is asked once per shown notice: three notices, three calls.
  EXPECT_EQ(asked, 3);

  asked = 0;
  // Any input that does not start with the exact uppercase <MESSAGE> marker is replaced by the
  // rest text. This includes a lowercase marker, empty input, a leading space, an HTML error page,
  // and a marker missing its closing '>'.
  for (const char* invalid : {"<message>お休みします\r\n", "", " <MESSAGE>x", "<html>404</html>", "<MESSAGE"}) {
    EXPECT_EQ(ComposeNoticeText(Utf8ToCp932(invalid), board(true)), kNoticeRestText) << invalid;
  }
  EXPECT_EQ(asked, 0) << "the notice board flag is asked only for a notice that is shown";
}

TEST(NoticeTest, ShiftJisTextAndEscapedTags) {
  // Literal tags in a notice are kept, and entity-escaped &lt; and &gt; are unescaped, so both
  // forms produce the same markup.
  const std::string literal = ComposeNoticeText(Utf8ToCp932("<MESSAGE><B>大事</B>なお知らせ"), [] { return false; });
  const std::string escaped =
      ComposeNoticeText(Utf8ToCp932("<MESSAGE>&lt;B&gt;大事&lt;/B&gt;なお知らせ"), [] { return false; });
  EXPECT_EQ(literal, "<B>大事</B>なお知らせ<BR><BR>");
  EXPECT_EQ(escaped, literal);
}

TEST(NoticeTest, NetworkTextCannotAddAnchorsOfItsOwn) {
  // compose wraps a body after the marker with the board flag on, so every result ends with the
  // board line's single BBS anchor.
  const auto compose = [](const std::string& body) { return ComposeNoticeText("<MESSAGE>" + body, [] { return true; }); };
  // Only the board line's own anchor survives these.
  for (const std::string body : {
           "<A href=\"verup\">更新</A>", "<a HREF=\"BBS\">掲示板</a>", "&lt;A href=\"verup\"&gt;x&lt;/A&gt;",
           "<A href='verup'>x</A>", "<A href=verup>x</A>", "<A  href=\"https://example.com/\">x</A>",
           "<A href=\"javascript:alert(1)\">x</A>", "<A href=\"file:///C:/x.exe\">x</A>",
           "<A href=\"https://example.com/\" x=\"y\">x</A>", "<A/href=\"verup\">x</A>"}) {
    // Each of these bodies loses its anchor. That covers internal targets (verup, BBS),
    // javascript: and file: targets, single quotes, missing quotes, extra spaces, extra
    // attributes, a slash separator and escaped anchors. Only the board line's own BBS target
    // remains.
    EXPECT_EQ(AnchorsOf(compose(body)), std::vector<std::string>{"BBS"}) << body;
  }
  // A plain web link stays a link; the balloon opens it in the browser.
  EXPECT_EQ(AnchorsOf(compose("<A href=\"https://example.com/news\">続き</A>")),
            (std::vector<std::string>{"https://example.com/news", "BBS"}));
  // Tags that only begin with an A are not anchors and are left alone.
  EXPECT_EQ(compose("<ABBR>x"), "<ABBR>x<BR>" + std::string(kNoticeBoardLine));
}

// Tokenise splits at any run of the separator characters, cuts each token to the given number of
// characters, and always returns seven tokens. A leading separator gives an empty first token,
// missing tokens are empty, and tokens past the seventh are dropped.
TEST(ClockTokeniseTest, SeparatorRunsLimitsAndLeadingSeparator) {
  using T = std::array<std::string, 7>;
  EXPECT_EQ(Tokenise("Wed Dec 31 23:59:59 2026", " :", 6), (T{"Wed", "Dec", "31", "23", "59", "59", "2026"}));
  EXPECT_EQ(Tokenise(" a  b::c", " :", 6), (T{"", "a", "b", "c", "", "", ""}));
  EXPECT_EQ(Tokenise("Wednesday December", " ", 6), (T{"Wednes", "Decemb", "", "", "", "", ""}));
  EXPECT_EQ(Tokenise("1 2 3 4 5 6 7 8 9", " ", 20), (T{"1", "2", "3", "4", "5", "6", "7"}));
  EXPECT_EQ(Tokenise("a b  ", " ", 20), (T{"a", "b", "", "", "", "", ""}));
}

// Month lookup is exact and case-sensitive. Three-letter names are found only in the short table
// and full names only in the long one; anything else gives nullopt.
TEST(ClockTokeniseTest, MonthTablesAreExact) {
  EXPECT_EQ(ShortMonthNumber("Jan"), 1);
  EXPECT_EQ(ShortMonthNumber("Dec"), 12);
  EXPECT_EQ(ShortMonthNumber("dec"), std::nullopt);
  EXPECT_EQ(ShortMonthNumber("December"), std::nullopt);
  EXPECT_EQ(LongMonthNumber("September"), 9);
  EXPECT_EQ(LongMonthNumber("Sep"), std::nullopt);
  EXPECT_EQ(LongMonthNumber("september"), std::nullopt);
}

// JstPage wraps a date text in the script line that ParseJstCgi reads the time from.
std::string JstPage(const std::string& date) {
  return "<script>\nvar Standard = new Date( Date.parse(\"" + date + "\") + 0 );\n</script>";
}

// ParseJstCgi reads the text inside Date.parse("...") and checks each part. The month name's case
// must match, the time fields must be numeric, the date must exist (29 Feb in 2032 but not in
// 2031), and the hour must be below 24. A missing closing quote or no script at all gives nullopt.
// Accepted times carry 200 in their last field.
TEST(ClockParseTest, JstCgi) {
  using L = LocalDateTime;
  struct Case {
    std::string page;
    std::optional<L> time;
  } cases[] = {
      {JstPage("Thu Dec 31 23:59:58 2026"), L{2026, 12, 31, 23, 59, 58, 200}},
      {JstPage("Thu December 03 07:05:09 2026"), L{2026, 12, 3, 7, 5, 9, 200}},
      {JstPage("Sun Feb 29 12:00:00 2032"), L{2032, 2, 29, 12, 0, 0, 200}},
      {JstPage("Thu dec 31 23:59:58 2026"), std::nullopt},
      {JstPage("Thu Dec 31 23:5x:58 2026"), std::nullopt},
      {JstPage("Sat Feb 29 12:00:00 2031"), std::nullopt},
      {JstPage("Thu Dec 31 24:00:00 2026"), std::nullopt},
      {"Standard = new Date( Date.parse(\"Thu Dec 31 23:59:58 2026", std::nullopt},
      {"<html>404 Not Found</html>", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseJstCgi(c.page), c.time) << c.page;
}

// ParseDateHeader reads the GMT Date line and adds nine hours, carrying into the next day, month
// and year. 16:30 on 31 Aug gives 01:30 on 1 Sep. 15:00 on 31 Dec 2026 gives midnight on 1 Jan
// 2027. 20:00 on 28 Feb 2028 gives 05:00 on 29 Feb, since 2028 is a leap year. A 240-byte line
// after the Date line makes the parse fail.
TEST(ClockParseTest, DateHeaderPlusNineHours) {
  using L = LocalDateTime;
  struct Case {
    std::string headers;
    std::optional<L> time;
  } cases[] = {
      {"HTTP/1.1 200 OK\r\nDate: Mon, 31 Aug 2026 16:30:00 GMT\r\n\r\n", L{2026, 9, 1, 1, 30, 0, 0}},
      {"HTTP/1.1 200 OK\r\nDate: Thu, 31 Dec 2026 15:00:00 GMT\r\n\r\n", L{2027, 1, 1, 0, 0, 0, 0}},
      {"HTTP/1.1 200 OK\r\nDate: Mon, 28 Feb 2028 20:00:00 GMT\r\n\r\n", L{2028, 2, 29, 5, 0, 0, 0}},
      {"HTTP/1.1 200 OK\r\nDate: Wed, 01 Jul 2026 01:02:03 GMT\r\n\r\n", L{2026, 7, 1, 10, 2, 3, 0}},
      // Further header lines in the window are tokens 7 and beyond.
      {"HTTP/1.1 200 OK\r\nDate: Wed, 01 Jul 2026 01:02:03 GMT\r\nServer: a b c\r\nX: 1\r\n\r\n",
       L{2026, 7, 1, 10, 2, 3, 0}},
      {"HTTP/1.1 200 OK\r\nServer: x\r\n\r\n", std::nullopt},
      {"HTTP/1.1 200 OK\r\nDate: Wed, 01 jul 2026 01:02:03 GMT\r\n\r\n", std::nullopt},
      {"HTTP/1.1 200 OK\r\nDate: Wed, xx Jul 2026 01:02:03 GMT\r\n\r\n", std::nullopt},
      {"HTTP/1.1 200 OK\r\nDate: Wed, 01 Jul 2026 01:02:03 GMT\r\n" + std::string(240, 'X') + "\r\n\r\n",
       std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseDateHeader(c.headers), c.time) << c.headers;
}

// TimePage builds the table markup with the time in the size-7 font and the date in the size-5
// font.
std::string TimePage(const std::string& time, const std::string& date) {
  return "<table><tr><td align=\"center\"><font size=\"7\" color=\"white\"><b>" + time +
         "</b></font><font size=\"5\" color=\"white\">" + date + "</font></td></tr></table>";
}

// ParseTimePage adds one second to the page's time, carrying into minute, hour, day, month and
// year. 23:59:59 on 31 Dec 2026 becomes 00:00:00 on 1 Jan 2027, and on 30 Apr it becomes 1 May.
// The weekday differs between two cases with the same date and both parse. The month must be the
// full, capitalised English name.
TEST(ClockParseTest, TimePagePlusOneSecond) {
  using L = LocalDateTime;
  struct Case {
    std::string page;
    std::optional<L> time;
  } cases[] = {
      {TimePage("23:59:59", "Thursday, December 31, 2026"), L{2027, 1, 1, 0, 0, 0, 0}},
      {TimePage("09:15:30", "Friday, January 9, 2026"), L{2026, 1, 9, 9, 15, 31, 0}},
      {TimePage("10:59:59", "Friday, April 30, 2027"), L{2027, 4, 30, 11, 0, 0, 0}},
      {TimePage("23:59:59", "Tuesday, April 30, 2027"), L{2027, 5, 1, 0, 0, 0, 0}},
      {TimePage("09:15:30", "Friday, january 9, 2026"), std::nullopt},
      {TimePage("09:15:30", "Friday, Jan 9, 2026"), std::nullopt},
      {"<html>no time here</html>", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseTimePage(c.page), c.time) << c.page;
}

// ProgressSizeText groups digits in threes with commas. ProgressCaption gives received/total as a
// whole percent rounded to nearest: 2/3 gives 67% and 1,234,567/2,000,000 gives 62%. A zero total
// gives 0% even when bytes have arrived.
TEST(UpdateProgressTest, ByteCountsAndPercentage) {
  struct Case {
    std::uint64_t received, total;
    const char* size;
    const char* caption;
  } cases[] = {
      {0, 0, "0ﾊﾞｲﾄ / 0ﾊﾞｲﾄ", "0% 完了しました"},
      {5000, 0, "5,000ﾊﾞｲﾄ / 0ﾊﾞｲﾄ", "0% 完了しました"},
      {1025, 4100, "1,025ﾊﾞｲﾄ / 4,100ﾊﾞｲﾄ", "25% 完了しました"},
      {1234567, 2000000, "1,234,567ﾊﾞｲﾄ / 2,000,000ﾊﾞｲﾄ", "62% 完了しました"},
      {2, 3, "2ﾊﾞｲﾄ / 3ﾊﾞｲﾄ", "67% 完了しました"},
      {999, 999, "999ﾊﾞｲﾄ / 999ﾊﾞｲﾄ", "100% 完了しました"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ProgressSizeText(c.received, c.total), c.size);
    EXPECT_EQ(ProgressCaption(c.received, c.total), c.caption);
  }
}

}  // namespace
}  // namespace pelimo::net
