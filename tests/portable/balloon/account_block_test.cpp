/*
 * Tests ComposeAccountBlock, which turns one account's rows into an HTML-like block and records
 * the account's header and digit in CycleState. Helpers build the expected header, icon tags and
 * rows. The fixture names three accounts: one by ID, one by host alone, and one by an ID that
 * needs escaping. Cases cover icons, escaping, hidden and empty accounts, count-only mode, an
 * unusable count phrase and an account number out of range.
 */
#include "check/balloon/account_block.h"

#include <gtest/gtest.h>

#include <vector>

#include "check/balloon/count_phrase.h"

namespace pelimo {
namespace {

// Z stands on both sides of the account name in each header and in front of each icon line.
const std::string Z = "\u3000";  // ideographic space, spelled apart from the code's literals

// Expected icon tag. The cases below pair 0 and 1 with unread and "RO" plain text, 6 and 7 with
// unread and read HTML, 3 with multipart, 4 otherwise, and 2 with many recipients.
std::string Img(int n) { return "<IMG src=\"idx:" + std::to_string(n) + "\">"; }

// The name is given already escaped, as in Header("A&&B&lt;x&gt;").
std::string Header(const std::string& name) {
  return "<BR><SUP><B>" + Z + "【アカウント】：" + name + Z + "</B></SUP><BR>";
}

// ContentType text/plain with no status gives Img(0) and Img(4) unless a case changes it.
BalloonRow Single(std::string sender, std::string subject, bool hidden = false) {
  BalloonRow r;
  r.SenderText = std::move(sender);
  r.SubjectText = std::move(subject);
  r.ContentType = "text/plain";
  r.Hidden = hidden;
  return r;
}

// A mailing-list group: Key is the list address shown with 様より, and Count is its message count.
BalloonRow Group(std::string key, int count) {
  BalloonRow r;
  r.Key = std::move(key);
  r.Count = count;
  return r;
}

class AccountBlockTest : public ::testing::Test {
 protected:
  AccountBlockTest() {
    settings.Account(1).ID = "仕事";
    settings.Account(2).Host = "pop.example.jp";  // no ID: the host names the account
    settings.Account(3).ID = "A&B<x>";
  }
  // The counts are passed as given; the cases keep them in step with the rows, for example two
  // secret rows give 2, 2, 0.
  std::string Compose(int account, const std::vector<BalloonRow>& rows, int ordinary, int hidden,
                      int lists) {
    return ComposeAccountBlock(state, settings, account, rows, ordinary, hidden, lists);
  }
  Settings settings;
  CycleState state;
};

TEST_F(AccountBlockTest, OneUnreadMessageInFull) {
  const auto block = Compose(1, {Single("山田 <y@example.jp>", "会議")}, 1, 0, 0);
  EXPECT_EQ(block, Header("仕事") + Z + "<U>山田 &lt;y@example.jp&gt; 様</U>  <BR>" + Z + Img(0) +
                       Img(4) + " 『会議』  <BR><BR>");
  EXPECT_EQ(state.LastAccountHeader, Header("仕事"));
  // One block for account 1 gives this digit string; later checks show which calls leave it
  // unchanged.
  EXPECT_EQ(state.AccountsWithMail, "1000000");
}

TEST_F(AccountBlockTest, IconsFollowStatusTypeAndRecipients) {
  struct Case {
    std::string status, contentType;
    bool multi;
    std::string icons;  // from the end of the underlined sender to the subject
  } cases[] = {
      {"", "text/plain; charset=iso-2022-jp", false, "<BR>" + Z + Img(0) + Img(4)},
      {"RO", "text/plain", false, "<BR>" + Z + Img(1) + Img(4)},
      {"", " Text/HTML; charset=utf-8 ", false, "<BR>" + Z + Img(6) + Img(4)},
      {"RO", "text/html", false, "<BR>" + Z + Img(7) + Img(4)},
      // HTML with attachment: a related multipart whose root is HTML.
      {"", "multipart/related; type=\"text/html\"", false, "<BR>" + Z + Img(6) + Img(3)},
      {"RO", "Multipart/Mixed; boundary=x", false, "<BR>" + Z + Img(1) + Img(3)},
      {"R", "", false, "<BR>" + Z + Img(0) + Img(4)},   // only "RO" is read
      {"ro", "", false, "<BR>" + Z + Img(0) + Img(4)},  // letter case counts
      {"", "", true, Img(2) + Z + "<BR>" + Z + Img(0) + Img(4)},
  };
  // Each case changes only status, content type and the multi-recipient flag of one row, so any
  // difference lies in the icons.
  for (const auto& c : cases) {
    BalloonRow row = Single("s", "t");
    row.Status = c.status;
    row.ContentType = c.contentType;
    row.MultiRecipient = c.multi;
    const auto block = Compose(1, {row}, 1, 0, 0);
    EXPECT_EQ(block, Header("仕事") + Z + "<U>s 様</U>  " + c.icons + " 『t』  <BR><BR>")
        << c.status << "|" << c.contentType;
  }
}

TEST_F(AccountBlockTest, MailTextIsEscapedButNotTheCount) {
  // Account 3's ID, the list key, the sender and the subject are escaped: & doubles and < > become
  // entities. The count 12 stays a bare number after 17 spaces.
  const auto block = Compose(3, {Group("ml&<list>@example.jp", 12), Single("a&b", "<b>&")}, 1, 0, 12);
  EXPECT_EQ(block, Header("A&&B&lt;x&gt;") + "  ml&&&lt;list&gt;@example.jp 様より" + Z + "<BR>" +
                       std::string(17, ' ') + "12" + Z + "通のメールがあります <BR><BR>" + Z +
                       "<U>a&&b 様</U>  <BR>" + Z + Img(0) + Img(4) +
                       " 『&lt;b&gt;&&』  <BR><BR>");
}

TEST_F(AccountBlockTest, HostNamesAnAccountWithoutId) {
  Compose(2, {Single("s", "t")}, 1, 0, 0);
  EXPECT_EQ(state.LastAccountHeader, Header("pop.example.jp"));
  // With Host cleared as well, the header carries an empty name.
  settings.Account(2).Host.clear();
  Compose(2, {Single("s", "t")}, 1, 0, 0);
  EXPECT_EQ(state.LastAccountHeader, Header(""));
}

TEST_F(AccountBlockTest, HiddenAndEmptyAccounts) {
  // Every message secret: no block, but header and digit are recorded for the secret notice.
  EXPECT_EQ(Compose(1, {Single("s", "t", true), Single("u", "v", true)}, 2, 2, 0), "");
  EXPECT_EQ(state.LastAccountHeader, Header("仕事"));
  EXPECT_EQ(state.AccountsWithMail, "1000000");

  // Nothing at all: the account leaves no trace.
  state.LastAccountHeader = "earlier";
  EXPECT_EQ(Compose(2, {}, 0, 0, 0), "");
  EXPECT_EQ(state.LastAccountHeader, "earlier");
  EXPECT_EQ(state.AccountsWithMail, "1000000");

  // Mailing-list mail alone is still shown, without any single entry.
  EXPECT_EQ(Compose(2, {Group("ml@x.jp", 3)}, 0, 0, 3),
            Header("pop.example.jp") + "  ml@x.jp 様より" + Z + "<BR>" + std::string(17, ' ') +
                "3" + Z + "通のメールがあります <BR><BR>");
  // Account 2's list block changes the string, where the empty call before left it alone.
  EXPECT_EQ(state.AccountsWithMail, "21000000");
}

TEST_F(AccountBlockTest, CountsOnly) {
  // With chkKensu 1 the entries give way to one count line. Its 2 is ordinary minus hidden: 3 − 1
  // in the first case, 2 − 0 in the last, with list mail left out.
  settings.app.chkKensu = 1;
  const std::string countLine =
      Z + Img(0) + Z + "<B><U>メールが、2 通届いています</U></B>" + Z + "<BR>";
  struct Case {
    const char* what;
    std::vector<BalloonRow> rows;
    int ordinary, hidden, lists;
    std::string block, lastHeader;
  } cases[] = {
      {"three unread, one secret",
       {Single("a", "1"), Single("b", "2", true), Single("c", "3")}, 3, 1, 0,
       Header("仕事") + countLine + "<BR>", Header("仕事") + countLine},
      {"all secret", {Single("a", "1", true), Single("b", "2", true)}, 2, 2, 0, "", ""},
      {"a list group alone never shows", {Group("ml@x.jp", 4)}, 0, 0, 4, "", ""},
      {"list mail is not counted",
       {Group("ml@x.jp", 4), Single("a", "1"), Single("c", "3")}, 2, 0, 4,
       Header("仕事") + countLine + "<BR>", Header("仕事") + countLine},
  };
  for (const auto& c : cases) {
    // Each case starts from a fresh CycleState, so header and digits do not carry over between
    // cases.
    state = CycleState{};
    EXPECT_EQ(Compose(1, c.rows, c.ordinary, c.hidden, c.lists), c.block) << c.what;
    EXPECT_EQ(state.LastAccountHeader, c.lastHeader) << c.what;
    EXPECT_EQ(state.AccountsWithMail, "1000000") << c.what;
  }
}

// A phrase that once ended every cycle with a format error: shown as written, noted once.
TEST_F(AccountBlockTest, AnUnusableCountPhraseIsShownLiterallyNotAnError) {
  settings.app.chkKensu = 1;
  // %s cannot take the count, so the phrase is shown as written and noted in CheckLog instead of
  // failing the cycle.
  settings.app.msgNonKenmei = "%s 通";
  const std::string block = Compose(1, {Single("a", "1")}, 1, 0, 0);
  EXPECT_NE(block.find("<B><U>%s 通</U></B>"), std::string::npos) << block;
  EXPECT_NE(state.CheckLog.find("件数の書式「%s 通」"), std::string::npos);
  // A usable width spec is applied: %3d pads 1 to "  1".
  settings.app.msgNonKenmei = "%3d 通";
  EXPECT_NE(Compose(1, {Single("a", "1")}, 1, 0, 0).find("<B><U>  1 通</U></B>"),
            std::string::npos);
}

TEST_F(AccountBlockTest, AccountNumberOutOfRangeIsRejected) {
  // Account 7 makes ComposeAccountBlock throw std::out_of_range instead of composing a block.
  EXPECT_THROW(Compose(7, {Single("a", "1")}, 1, 0, 0), std::out_of_range);
}

}  // namespace
}  // namespace pelimo
