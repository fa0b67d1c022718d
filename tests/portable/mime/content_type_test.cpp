/*
 * ParseContentType and two icon tests on Content-Type values are checked here. The media type and
 * parameter names come back lower-cased, while parameter values keep their case with quotes,
 * escapes and comments removed. A parameter without "=" is dropped. A type or subtype that is
 * missing gives an empty media type. A quoted value that is never closed runs to the end.
 */
#include "check/mime/content_type.h"

#include <gtest/gtest.h>

namespace pelimo {
namespace {

using Params = std::vector<std::pair<std::string, std::string>>;

TEST(ContentType, ParsesTypeAndParameters) {
  struct Case {
    const char* raw;
    const char* media;
    Params params;
  } cases[] = {
      {"text/plain", "text/plain", {}},
      {"  Text/HTML; charset=\"ISO-2022-JP\"", "text/html", {{"charset", "ISO-2022-JP"}}},
      {"multipart/mixed;\tBOUNDARY=\"----=_NextPart_000; x\"; charset=us-ascii",
       "multipart/mixed", {{"boundary", "----=_NextPart_000; x"}, {"charset", "us-ascii"}}},
      {"text/plain (old style comment); format=flowed (again)", "text/plain",
       {{"format", "flowed"}}},
      {"text / html ; charset = utf-8", "text/html", {{"charset", "utf-8"}}},
      {"text/plain; name=\"a\\\"b\"", "text/plain", {{"name", "a\"b"}}},
      {"text/plain; junk; charset=utf-8;", "text/plain", {{"charset", "utf-8"}}},
      {"text/plain; charset=\"never closed", "text/plain", {{"charset", "never closed"}}},
      {"text", "", {}},
      {"/html", "", {}},
      {"", "", {}},
      {"(only a comment", "", {}},
  };
  for (const auto& c : cases) {
    const ContentType ct = ParseContentType(c.raw);
    EXPECT_EQ(ct.MediaType(), c.media) << c.raw;
    EXPECT_EQ(ct.parameters, c.params) << c.raw;
  }
  // "Charset" is stored as "charset", so lookup by the lower-case name finds it. A missing
  // parameter gives nullopt, not an empty string.
  EXPECT_EQ(ParseContentType("text/plain; Charset=UTF-8").Parameter("charset"), "UTF-8");
  EXPECT_EQ(ParseContentType("text/plain").Parameter("charset"), std::nullopt);
}

TEST(ContentType, IconTests) {
  struct Case {
    const char* raw;
    bool html;
    bool attachment;
  } cases[] = {
      {"text/plain; charset=ISO-2022-JP", false, false},
      {"  Text/HTML; charset=UTF-8", true, false},
      {"multipart/alternative; boundary=\"b\"", false, false},
      {"MULTIPART/MIXED; boundary=\"b\"", false, true},
      {"multipart/related; type=\"text/html\"; boundary=\"b\"", true, true},
      {"", false, false},
  };
  // The expected values show that multipart/alternative counts as neither html nor attachment.
  // Multipart/related with type "text/html" counts as both, and an empty value as neither.
  for (const auto& c : cases) {
    EXPECT_EQ(ContentTypeShowsHtml(c.raw), c.html) << c.raw;
    EXPECT_EQ(ContentTypeShowsAttachment(c.raw), c.attachment) << c.raw;
  }
}

}  // namespace
}  // namespace pelimo
