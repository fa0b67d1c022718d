// Which ticked rows may be deleted: proved by UIDL when both sides have ids, else by
// Message-ID; unprovable and moved rows are left alone.
#include <gtest/gtest.h>

#include "check/mail_list/deletion.h"

namespace pelimo {
namespace {

// Builds a row whose subject repeats its Message-ID; an empty uid stands for a row listed without
// a UIDL id.
MailRow Row(const char* messageId, const char* uid = "") {
  MailRow row;
  row.subject = messageId;
  row.messageId = messageId;
  row.uid = uid;
  return row;
}

// ticked, unprovable and changed hold 0-based row indexes, while needed and dele hold 1-based
// server positions, with row i expected at position i + 1; uids and messageIds are what the server
// reports per position.
TEST(DeletionPlan, Cases) {
  struct Case {
    const char* name;
    std::vector<MailRow> rows;
    std::vector<int> ticked;
    int serverCount;
    bool serverUids;
    std::map<int, std::string> uids;
    std::map<int, std::string> messageIds;
    std::vector<int> needed;
    std::vector<int> dele;
    std::vector<int> unprovable;
    std::vector<int> changed;
  };
  // In the second case row 1 expects "<b>" at position 2 but finds "<c>", and row 2's "<c>" meets
  // "<C>", so both are changed and nothing is deleted. In the fifth case position 2 answers u9 for
  // row 1's u2.
  const Case cases[] = {
      {"same Message-IDs; new mail beyond the rows is untouched",
       {Row("<a>"), Row("<b>"), Row("<c>")}, {0, 2}, 5, false, {},
       {{1, "<a>"}, {3, "<c>"}}, {1, 3}, {1, 3}, {}, {}},
      {"a position now holding another message is left alone; comparison is exact",
       {Row("<a>"), Row("<b>"), Row("<c>")}, {1, 2}, 3, false, {},
       {{2, "<c>"}, {3, "<C>"}}, {2, 3}, {}, {}, {1, 2}},
      {"a row beyond the mailbox (mail deleted elsewhere) is left alone",
       {Row("<a>"), Row("<b>")}, {1}, 1, false, {}, {}, {}, {}, {}, {1}},
      {"no Message-ID and no UIDL: unprovable",
       {Row(""), Row("<b>")}, {0, 1}, 2, false, {}, {{2, "<b>"}}, {2}, {2}, {0}, {}},
      {"UIDL proves rows, also those without Message-ID; no headers needed",
       {Row("", "u1"), Row("<b>", "u2"), Row("<c>", "u3")}, {0, 1, 2}, 3, true,
       {{1, "u1"}, {2, "u9"}, {3, "u3"}}, {}, {}, {1, 3}, {}, {1}},
      {"listing had ids but the server gives none now: Message-ID decides",
       {Row("<a>", "u1"), Row("", "u2")}, {0, 1}, 2, false, {}, {{1, "<a>"}}, {1}, {1}, {1},
       {}},
      {"ticks repeated or out of range are ignored",
       {Row("<a>")}, {0, 0, 7, -1}, 1, false, {}, {{1, "<a>"}}, {1}, {1}, {}, {}},
  };
  for (const Case& c : cases) {
    // HeadersNeeded names the positions whose Message-ID has to be fetched. Rows proved by UIDL,
    // rows past serverCount and rows without a Message-ID need none, as the fourth, third and
    // fifth cases show.
    EXPECT_EQ(HeadersNeeded(c.rows, c.ticked, c.serverCount, c.serverUids), c.needed) << c.name;
    const DeletionPlan plan =
        PlanDeletion(c.rows, c.ticked, c.serverCount, c.serverUids, c.uids, c.messageIds);
    EXPECT_EQ(plan.dele, c.dele) << c.name;
    EXPECT_EQ(plan.unprovable, c.unprovable) << c.name;
    EXPECT_EQ(plan.changed, c.changed) << c.name;
  }
}

// The expected columns show encoded words decoded and a sender without a display name written as a
// space and the address in angle brackets. An upper-case "RO" Status counts as read while "R" and
// "ro" do not, and an HTML Content-Type gives icon 1 whatever its case and spacing.
TEST(MailRow, ColumnsFromTheHeader) {
  struct Case {
    const char* header;
    const char* subject;
    const char* sender;
    const char* readState;
    const char* messageId;
    int icon;
  };
  const Case cases[] = {
      {"Subject: =?ISO-2022-JP?B?GyRCJDMkcyRLJEEkTxsoQg==?=\r\n"
       "From: =?UTF-8?B?5aSq6YOO?= <taro@example.jp>\r\nStatus: RO\r\n"
       "Message-ID: <1@example.jp>\r\n\r\nfirst line\r\n",
       "こんにちは", "太郎 <taro@example.jp>", "既読", "<1@example.jp>", 0},
      {"Subject: s\r\nFrom: a@example.jp\r\nStatus: R\r\n"
       "Content-Type:   Text/HTML; charset=utf-8\r\n\r\n",
       "s", " <a@example.jp>", "", "", 1},
      {"Status: ro\r\nContent-Type: multipart/alternative; boundary=x\r\n\r\n", "", " <>", "",
       "", 0},
  };
  for (const Case& c : cases) {
    const MailRow row = MakeMailRow(c.header, kPlainHeaders);
    EXPECT_EQ(row.subject, c.subject) << c.header;
    EXPECT_EQ(row.sender, c.sender) << c.header;
    EXPECT_EQ(row.readState, c.readState) << c.header;
    EXPECT_EQ(row.messageId, c.messageId) << c.header;
    EXPECT_EQ(row.icon, c.icon) << c.header;
  }
}

}  // namespace
}  // namespace pelimo
