/*
 * Tests the UTF-8 helpers. NextCodePoint decodes one code point and advances pos, replacing
 * malformed bytes with U+FFFD. IsValidUtf8, the UTF-16 converters and CodePointCount are checked
 * on valid and invalid input.
 */
#include "core/text/utf8.h"

#include <gtest/gtest.h>

namespace pelimo {
namespace {

TEST(Utf8, DecodesWellFormedAndReplacesMalformed) {
  struct Case {
    std::string in;
    std::u32string cps;
  } cases[] = {
      {"a\xE3\x81\x82", U"a\u3042"},
      {"\xF0\x9F\x98\x80", U"\U0001F600"},
      {"\xC0\xAF", U"\uFFFD\uFFFD"},          // overlong slash
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // encoded surrogate
      {"\xE3\x81", U"\uFFFD\uFFFD"},          // truncated at end
      {"\xE3" "a", U"\uFFFDa"},
      {"\xFF", U"\uFFFD"},
  };
  for (const auto& c : cases) {
    std::u32string got;
    // Overlong, surrogate and truncated forms yield one U+FFFD per byte, so pos keeps moving and
    // the loop ends.
    for (std::size_t pos = 0; pos < c.in.size();) got += NextCodePoint(c.in, pos);
    EXPECT_EQ(got, c.cps) << c.in;
  }
}

TEST(Utf8, ValidityAndUtf16RoundTrip) {
  EXPECT_TRUE(IsValidUtf8("ascii \xE2\x80\x8B \xEF\xBF\xBD"));
  EXPECT_FALSE(IsValidUtf8("\x82\xA0"));  // Shift_JIS bytes are not UTF-8
  const std::string s = "x\xE6\x97\xA5\xF0\x9F\x98\x80";
  EXPECT_EQ(Utf8ToUtf16(s), u"x\u65E5\U0001F600");
  EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(s)), s);
  // A lone high surrogate converts to the three UTF-8 bytes of U+FFFD.
  EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
  EXPECT_EQ(CodePointCount(s), 3u);
}

}  // namespace
}  // namespace pelimo
