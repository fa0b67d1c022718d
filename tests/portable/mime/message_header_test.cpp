#include "check/mime/message_header.h"

#include <gtest/gtest.h>

namespace pelimo {
namespace {

// What a Japanese mail program sends: JIS-encoded names and subject, folded lines, a group in
// To, several Cc, a reply address for a mailing list.
const char kJapaneseMail[] =
    "Return-Path: <taro@example.jp>\r\n"
    "Received: from mx.example.jp (mx.example.jp [192.0.2.1])\r\n"
    "\tby pop.example.jp; Mon, 1 Jan 2024 10:00:00 +0900\r\n"
    "From: \"=?ISO-2022-JP?B?GyRCOzNFREJATzobKEI=?=\" <Taro@Example.jp>\r\n"
    "To: =?ISO-2022-JP?B?GyRCOzNFRBsoQg==?= <hanako@example.jp>,\r\n"
    " jiro@example.jp\r\n"
    "Cc: Team: c1@example.jp, c2@example.jp;\r\n"
    "Reply-To: list@ml.example.jp\r\n"
    "Subject: =?ISO-2022-JP?B?GyRCRnxLXDg=?=\r\n"
    " =?ISO-2022-JP?B?bCRON29MPhsoQg==?= (=?ISO-2022-JP?B?GyRCLSEtaiVGJTklSBsoQg==?=)\r\n"
    "Message-ID: <20240101100000.1234@example.jp>\r\n"
    "Status: RO\r\n"
    "MIME-Version: 1.0\r\n"
    "Content-Type: Multipart/Mixed;\r\n"
    " boundary=\"----=_Part_0\"\r\n"
    "\r\n"
    "------=_Part_0\r\n";

TEST(MessageHeader, ReadsAJapaneseMail) {
  const MessageHeader h = ReadMessageHeader(kJapaneseMail);
  EXPECT_EQ(h.fromAddress, "Taro@Example.jp");
  EXPECT_EQ(h.fromName, "山田太郎");
  EXPECT_EQ(h.subject, "日本語の件名 (①㈱テスト)");
  EXPECT_EQ(h.toText, "山田 <hanako@example.jp>, jiro@example.jp");
  EXPECT_EQ(h.ToList(), "hanako@example.jp,jiro@example.jp");
  ASSERT_EQ(h.to.size(), 2u);
  EXPECT_EQ(h.to[0].name, "山田");
  EXPECT_EQ(h.cc.size(), 2u);
  EXPECT_TRUE(h.HasSeveralRecipients());
  EXPECT_EQ(h.replyTo, "list@ml.example.jp");
  EXPECT_EQ(h.messageId, "<20240101100000.1234@example.jp>");
  EXPECT_EQ(h.status, "RO");
  EXPECT_EQ(h.contentType, "Multipart/Mixed; boundary=\"----=_Part_0\"");
  EXPECT_TRUE(ContentTypeShowsAttachment(h.contentType));
  EXPECT_FALSE(ContentTypeShowsHtml(h.contentType));
  EXPECT_FALSE(h.truncated);
}

TEST(MessageHeader, MissingFieldsReadEmpty) {
  const MessageHeader h = ReadMessageHeader("X-Mailer: nothing else\r\n\r\nFrom: body@example.jp\r\n");
  EXPECT_EQ(h.fromAddress, "");
  EXPECT_EQ(h.fromName, "");
  EXPECT_EQ(h.subject, "");
  EXPECT_TRUE(h.to.empty());
  EXPECT_EQ(h.ToList(), "");
  EXPECT_EQ(h.replyTo, "");
  EXPECT_EQ(h.messageId, "");
  EXPECT_EQ(h.status, "");
  EXPECT_EQ(h.contentType, "");
  EXPECT_FALSE(h.HasSeveralRecipients());
}

TEST(MessageHeader, RecipientCounting) {
  struct Case {
    const char* header;
    bool several;
  } cases[] = {
      {"To: a@example.jp\r\n", false},
      {"To: a@example.jp, b@example.jp\r\n", true},
      {"To: \"Yamada, Taro\" <a@example.jp>\r\n", false},  // the comma is inside the name
      {"To: a@example.jp\r\nCc: b@example.jp\r\n", true},
      {"To: a@example.jp\r\nCc:  \r\n", false},
      {"To: undisclosed-recipients:;\r\n", false},
      {"To: Team: a@example.jp, b@example.jp;\r\n", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadMessageHeader(c.header).HasSeveralRecipients(), c.several) << c.header;
  }
}

TEST(MessageHeader, SenderShapes) {
  struct Case {
    const char* from;
    const char* address;
    const char* name;
  } cases[] = {
      {"From: taro@example.jp\r\n", "taro@example.jp", ""},
      {"From: taro@example.jp (Taro)\r\n", "taro@example.jp", "Taro"},
      {"From: =?Shift_JIS?B?gqiSbYLngrk=?= <info@example.jp>\r\n", "info@example.jp", "お知らせ"},
      {"From: a@example.jp, b@example.jp\r\n", "a@example.jp", ""},  // the first one counts
      {"From: MAILER-DAEMON\r\n", "MAILER-DAEMON", ""},
      {"From: \"Taro\"\r\n", "", "Taro"},
      {"From: \x1B$B;3ED\x1B(B <yamada@example.jp>\r\n", "yamada@example.jp", "山田"},
  };
  for (const Case& c : cases) {
    const MessageHeader h = ReadMessageHeader(c.from);
    EXPECT_EQ(h.fromAddress, c.address) << c.from;
    EXPECT_EQ(h.fromName, c.name) << c.from;
  }
}

TEST(MessageHeader, ComparedValuesAreNotDecodedButMadeSafe) {
  const MessageHeader h = ReadMessageHeader(
      "Status: =?UTF-8?B?Uk8=?=\r\nMessage-ID: <\x83\x65@x>\r\nContent-Type: text/plain\x01\r\n");
  EXPECT_EQ(h.status, "=?UTF-8?B?Uk8=?=");  // an encoded "RO" is not a read mark
  EXPECT_EQ(h.messageId, "<テ@x>");
  EXPECT_EQ(h.contentType, "text/plain ");
}

// A spam header of several megabytes: thousands of encoded words in the subject, tens of
// thousands of recipients, a From line without end. Reading it is bounded and keeps what fits.
TEST(MessageHeader, HostileHeaderIsReadWithinBounds) {
  std::string raw = "From: =?UTF-8?B?5bGx55Sw?= <spam@example.jp>\r\nSubject: ";
  for (int i = 0; i < 50000; ++i) raw += "=?ISO-2022-JP?B?GyRCLSEtaiVGJTklSBsoQg==?=\r\n ";
  raw += "\r\nTo: ";
  for (int i = 0; i < 50000; ++i) raw += "r" + std::to_string(i) + "@example.jp, ";
  raw += "\r\n\r\n";
  ASSERT_GT(raw.size(), 2u << 20);

  const MessageHeader h = ReadMessageHeader(raw);
  EXPECT_TRUE(h.truncated);
  EXPECT_EQ(h.fromAddress, "spam@example.jp");
  EXPECT_EQ(h.fromName, "山田");
  // Every whole word that fitted decodes; a word cut at the bound shows raw at the end.
  const std::string word = "①㈱テスト";
  ASSERT_GE(h.subject.size(), 100 * word.size());
  EXPECT_EQ(h.subject.substr(0, 3 * word.size()), word + word + word);
  EXPECT_LE(h.subject.size(), 2 * kMaxFieldBytes);
}

}  // namespace
}  // namespace pelimo
