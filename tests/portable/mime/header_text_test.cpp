/*
 * Three functions are checked here. DecodeHeaderText turns header values holding encoded words and
 * raw 8-bit bytes into UTF-8. RawHeaderToUtf8 converts only raw bytes, and DecodeEncodedWords is
 * applied to a whole text. Any word that is malformed or in an unknown charset is kept exactly as
 * written. The final test feeds megabyte inputs whose expected output is either the input
 * unchanged or a computed byte count.
 */
#include "check/mime/header_text.h"

#include <gtest/gtest.h>

namespace pelimo {
namespace {

// what names the case in failure messages; raw and want are byte strings.
struct Case {
  const char* what;
  std::string raw;
  std::string want;
};

// Subjects and names as real mailers write them. The ISO-2022-JP words carry the NEC row 13
// characters (circled digits, ㈱) that Japanese mail uses even though the standard lacks them.
const Case kDecodeCases[] = {
    {"ISO-2022-JP B with NEC row 13", "=?ISO-2022-JP?B?GyRCLSEtaiVGJTklSBsoQg==?=",
     "①㈱テスト"},
    {"charset and encoding in lower case", "=?iso-2022-jp?b?GyRCLWobKEI=?=", "㈱"},
    {"word split in the middle of a character",
     "=?ISO-2022-JP?B?GyRCRnxLXDg=?= =?ISO-2022-JP?B?bCRON29MPhsoQg==?=", "日本語の件名"},
    {"split word, charset spelled differently",
     "=?ISO-2022-JP?B?GyRCRnxLXDg=?=\t=?iso-2022-jp?B?bCRON29MPhsoQg==?=", "日本語の件名"},
    {"adjacent words joined, blanks and tabs between them dropped",
     "=?ISO-2022-JP?B?GyRCOzNFRBsoQg==?=  \t =?ISO-2022-JP?B?GyRCQkBPOhsoQg==?=", "山田太郎"},
    {"text around words keeps its blanks",
     "Re: =?ISO-2022-JP?B?GyRCOzNFRBsoQg==?= san", "Re: 山田 san"},
    {"word glued to text", "Re:=?UTF-8?B?44GT44KT44Gr44Gh44Gv5LiW55WM?=!", "Re:こんにちは世界!"},
    {"Q with underscores and hex", "=?ISO-8859-1?Q?Caf=E9_au_lait?=", "Café au lait"},
    {"Q lower-case hex", "=?utf-8?q?=e3=81=82_a?=", "あ a"},
    {"Q of different charsets side by side",
     "=?ISO-8859-1?Q?Caf=E9?= =?UTF-8?Q?=E3=81=82?=", "Caféあ"},
    {"Shift_JIS B", "=?Shift_JIS?B?gqiSbYLngrk=?=", "お知らせ"},
    {"Shift_JIS B from Windows, with ①", "=?SHIFT_JIS?B?h0CCqJJtgueCuQ==?=", "①お知らせ"},
    {"EUC-JP B", "=?EUC-JP?B?svG1xKTOsMbG4g==?=", "会議の案内"},
    {"UTF-8 B without padding", "=?UTF-8?B?44GT44KT44Gr44Gh44Gv5LiW55WM?=", "こんにちは世界"},
    {"Windows-1252 Q", "=?windows-1252?Q?=93quoted=94?=", "\u201Cquoted\u201D"},
    {"ISO-8859-2 B", "=?ISO-8859-2?B?qbk=?=", "Šš"},
    {"language suffix on the charset", "=?UTF-8*ja?B?44GC?=", "あ"},
    {"empty word", "a =?UTF-8?B?\?= b", "a  b"},
    {"unknown charset stays as written", "Hi =?x-unknown?B?QUJD?= there",
     "Hi =?x-unknown?B?QUJD?= there"},
    {"unknown run keeps its blanks, known neighbour decoded",
     "=?x-unknown?B?QUJD?= =?x-unknown?B?QUJD?= =?UTF-8?B?44GC?=",
     "=?x-unknown?B?QUJD?= =?x-unknown?B?QUJD?= あ"},
    {"bad Base64 character", "=?UTF-8?B?44G!?= ok", "=?UTF-8?B?44G!?= ok"},
    {"Base64 length impossible", "=?UTF-8?B?44GCQ?=", "=?UTF-8?B?44GCQ?="},
    {"missing closing ?=", "=?UTF-8?B?44GC", "=?UTF-8?B?44GC"},
    {"closing ? without =", "=?UTF-8?B?44GC? x", "=?UTF-8?B?44GC? x"},
    {"bad Q escape", "=?UTF-8?Q?a=ZZ?=", "=?UTF-8?Q?a=ZZ?="},
    {"Q escape cut at the end", "=?UTF-8?Q?a=E?=", "=?UTF-8?Q?a=E?="},
    {"unknown encoding letter", "=?UTF-8?X?abc?=", "=?UTF-8?X?abc?="},
    {"empty charset", "=??B?QUJD?=", "=??B?QUJD?="},
    {"malformed word breaks the run, blanks kept",
     "=?UTF-8?B?44GC?= =?UTF-8?B?!!?= =?UTF-8?B?44GC?=", "あ =?UTF-8?B?!!?= あ"},
    {"false start before a real word", "=?=?UTF-8?B?44GC?=", "=?あ"},
    {"raw ISO-2022-JP", "\x1B$B%F%9%H\x1B(B mail", "テスト mail"},
    {"raw ISO-2022-JP and an encoded word", "\x1B$B%F%9%H\x1B(B =?UTF-8?B?44GC?=", "テスト あ"},
    {"raw 8-bit UTF-8", "\xE4\xBB\xB6\xE5\x90\x8D: hello", "件名: hello"},
    {"raw CP932", "\x83\x65\x83\x58\x83\x67 \x8C\x8F\x96\xBC", "テスト 件名"},
    {"raw CP932 with 0x5C trail byte", "\x83\x5C\x83\x74\x83\x67", "ソフト"},
    {"raw CP932 half-width katakana", "\xB1\xB2\xB3", "ｱｲｳ"},
    {"control characters become spaces", "=?UTF-8?Q?a=0D=0Ab=09c?=\x01", "a  b c "},
    {"plain ASCII untouched", "Meeting at 10:00 = ok?", "Meeting at 10:00 = ok?"},
};

// Each case is decoded on its own. The table shows that blanks between two decoded words are
// dropped, while blanks beside plain text or beside a word kept as written survive. Control
// characters become spaces.
TEST(HeaderText, DecodesRealWorldShapes) {
  for (const Case& c : kDecodeCases) {
    EXPECT_EQ(DecodeHeaderText(c.raw), c.want) << c.what;
  }
}

TEST(HeaderText, RawBytesFollowTheirEncoding) {
  // Valid UTF-8 wins over CP932 even when the bytes would also read as CP932.
  EXPECT_EQ(RawHeaderToUtf8("\xE3\x81\x82"), "あ");
  // These two bytes are not valid UTF-8, so the CP932 reading is taken.
  EXPECT_EQ(RawHeaderToUtf8("\x82\xA0"), "あ");
  // Raw conversion leaves encoded-word syntax alone; only DecodeHeaderText decodes it.
  EXPECT_EQ(RawHeaderToUtf8("=?UTF-8?B?44GC?="), "=?UTF-8?B?44GC?=");
}

TEST(HeaderText, EncodedWordsInAWholeTextKeepLineBreaks) {
  // DecodeHeaderText maps control characters to spaces, but here CR LF and the empty line survive,
  // and words in the body are decoded too.
  EXPECT_EQ(DecodeEncodedWords("Subject: =?UTF-8?B?44GC?=\r\n\r\nbody =?UTF-8?Q?=E3=81=84?=\r\n"),
            "Subject: あ\r\n\r\nbody い\r\n");
}

// A hostile subject: a megabyte of encoded words that all fail, and one of false starts.
// Decoding must stay linear (a quadratic scan would not finish within the test's time-out)
// and must not lose or invent text.
TEST(HeaderText, HostileInputsStayLinear) {
  std::string manyWords;
  // Each word plus its blank is 18 bytes, about 1 MB in all. The unknown charset keeps every word
  // and every blank as written.
  for (int i = 0; i < 60000; ++i) manyWords += "=?x-nope?B?QUJD?= ";
  EXPECT_EQ(DecodeHeaderText(manyWords), manyWords);

  std::string falseStarts;
  // There are 400,000 copies, 1.2 MB in all. Each "=?" could begin a word, but none ever
  // completes, so the output equals the input.
  for (int i = 0; i < 400000; ++i) falseStarts += "=?=";
  EXPECT_EQ(DecodeHeaderText(falseStarts), falseStarts);

  // A word opened with 2 MiB of payload and no closing "?=" stays as written.
  std::string longOpen = "=?UTF-8?B?" + std::string(2 * 1024 * 1024, 'A');
  EXPECT_EQ(DecodeHeaderText(longOpen), longOpen);

  std::string joined;
  // Blanks between adjacent decoded words are dropped, so only the final blank remains. That gives
  // 100,000 times the three UTF-8 bytes of あ, plus one, which is 300,001 bytes.
  for (int i = 0; i < 100000; ++i) joined += "=?UTF-8?B?44GC?= ";
  const std::string decoded = DecodeHeaderText(joined);
  EXPECT_EQ(decoded.size(), 100000u * 3 + 1);  // every あ, and the last blank
}

}  // namespace
}  // namespace pelimo
