// The mail list dialog against scripted servers: what it sends, what the list shows, every
// message box and button state, and what it refuses to delete.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialog_world.h"

namespace pelimo::testing {
namespace {

// Greeting, USER, PASS and LIST with `sizes.size()` messages (a plain session's login).
std::string PlainLogin(int count) {
  // Script text uses "S:" for a line the server sends and "C:" for a command the client must send;
  // the LIST reply gives count messages of 100 bytes each, numbered from 1, and ends with the dot
  // line.
  std::string s =
      "S: +OK ready\nC: USER alice\nS: +OK\nC: PASS secret\nS: +OK Logged in.\nC: LIST\n"
      "S: +OK\n";
  for (int i = 1; i <= count; ++i) s += "S: " + std::to_string(i) + " 100\n";
  return s + "S: .\n";
}

// Turns a comma-separated list into one server line per capability after CAPA's +OK, so
// "PIPELINING,TOP" gives two lines and an empty string gives none, only the closing dot.
std::string Capa(const std::string& lines) {
  std::string s = "C: CAPA\nS: +OK\n";
  for (std::size_t pos = 0; pos < lines.size();) {
    const std::size_t end = lines.find(',', pos);
    s += "S: " + lines.substr(pos, end - pos) + "\n";
    // On the last item find returns npos, and substr with npos - pos takes the rest of the string
    // before the loop stops.
    if (end == std::string::npos) break;
    pos = end + 1;
  }
  return s + "S: .\n";
}

// The command and the reply of "TOP n lines" for a message with this Message-ID.
std::string Top(int n, int lines, const std::string& id, const std::string& subject = "s",
                const std::string& extra = "") {
  // The header carries a fixed From line and a Message-ID line only when id is non-empty, then
  // extra lines already in script form, then an empty line and the dot.
  std::string s = "C: TOP " + std::to_string(n) + " " + std::to_string(lines) +
                  "\nS: +OK\nS: Subject: " + subject + "\nS: From: Taro <taro@example.jp>\n";
  if (!id.empty()) s += "S: Message-ID: " + id + "\n";
  return s + extra + "S:\nS: .\n";
}

// Server side of a TOP already sent in a pipelined batch (the command line comes first).
std::string Quit() { return "C: QUIT\nS: +OK Logging out.\n"; }

// A plain listing of these messages (Message-IDs), pipelined, without UIDL.
std::string Listing(const std::vector<std::string>& ids) {
  // An empty mailbox ends right after LIST without CAPA. Otherwise every TOP command is listed
  // before any reply, so the client is expected to send them together, and UIDL is not advertised,
  // so it is not asked.
  std::string s = PlainLogin(static_cast<int>(ids.size()));
  if (ids.empty()) return s + Quit();
  s += Capa("PIPELINING,TOP");
  for (std::size_t i = 0; i < ids.size(); ++i) {
    s += "C: TOP " + std::to_string(i + 1) + " 1\n";
  }
  for (std::size_t i = 0; i < ids.size(); ++i) {
    s += "S: +OK\nS: Subject: mail" + std::to_string(i + 1) + "\n";
    if (!ids[i].empty()) s += "S: Message-ID: " + ids[i] + "\n";
    s += "S:\nS: .\n";
  }
  return s + Quit();
}

// Making the dialog neither connects nor fills the list, and the delete button starts disabled.
TEST(MailListDialog, OpensWithAnEmptyListAndConnectsOnlyWhenAsked) {
  DialogWorld w;
  MailListDialog dialog = w.Make();
  EXPECT_FALSE(w.view.deleteEnabled);
  EXPECT_TRUE(dialog.rows().empty());
  EXPECT_EQ(w.connector.ConnectAttempts(), 0);
}

// The third TOP is refused, yet its row keeps its place with an empty subject and still gets its
// UIDL id, which is asked after the headers.
TEST(MailListDialog, ListsHeadersPipelinedWithUids) {
  DialogWorld w;
  w.Serve(PlainLogin(3) + Capa("PIPELINING,UIDL,TOP") +
          "C: TOP 1 1\nC: TOP 2 1\nC: TOP 3 1\n"
          "S: +OK\nS: Subject: =?UTF-8?B?5pel5pys6Kqe?=\nS: From: =?UTF-8?B?6Iqx5a2Q?= "
          "<hanako@example.jp>\nS: Status: RO\nS: Message-ID: <1@x>\nS:\nS: body line\nS: .\n"
          "S: +OK\nS: Subject: two\nS: Content-Type:  Text/HTML; charset=utf-8\nS: Status: "
          "ro\nS:\nS: .\n"
          "S: -ERR no such message\n"
          "C: UIDL\nS: +OK\nS: 1 u-one\nS: 2 u-two\nS: 3 u-three\nS: .\n" +
          Quit());
  MailListDialog dialog = w.Make();
  dialog.btnNewMailClick();

  EXPECT_EQ(w.Transcript(), w.expected);
  // More than one command outstanding at a time shows that the TOPs went out pipelined.
  EXPECT_GT(w.connector.sessions()[0]->maxInFlight, 1u);
  ASSERT_EQ(w.view.rows.size(), 3u);
  EXPECT_EQ(w.view.rows[0].subject, "日本語");
  EXPECT_EQ(w.view.rows[0].sender, "花子 <hanako@example.jp>");
  EXPECT_EQ(w.view.rows[0].readState, "既読");
  EXPECT_EQ(w.view.rows[0].messageId, "<1@x>");
  EXPECT_EQ(w.view.rows[0].uid, "u-one");
  // Row 1's Content-Type has odd case and two spaces yet still gives icon 1, and its lowercase
  // "ro" Status leaves the row unread.
  EXPECT_EQ(w.view.rows[1].icon, 1);
  EXPECT_EQ(w.view.rows[1].readState, "");
  EXPECT_EQ(w.view.rows[2].subject, "");  // a refused TOP keeps its place
  EXPECT_EQ(w.view.rows[2].uid, "u-three");
  EXPECT_TRUE(w.prompts.shown.empty());
  EXPECT_TRUE(w.view.deleteEnabled);
  EXPECT_TRUE(w.view.newMailEnabled);
  // The status line is empty once the listing is done; its first value was the connecting message.
  EXPECT_EQ(w.view.status, "");
  EXPECT_EQ(w.view.statusHistory.front(), "接続中...");
  EXPECT_FALSE(w.view.waitCursor);
}

TEST(MailListDialog, EmptyMailbox) {
  DialogWorld w;
  w.Serve(Listing({}));
  MailListDialog dialog = w.Make();
  // Delete is enabled by hand so the test shows an empty listing turning it off and saying there
  // is no mail.
  w.view.deleteEnabled = true;
  dialog.btnNewMailClick();
  EXPECT_EQ(w.Transcript(), w.expected);
  EXPECT_EQ(w.prompts.shown, std::vector<std::string>{"information: メールはありません。"});
  EXPECT_FALSE(w.view.deleteEnabled);
  EXPECT_TRUE(w.view.rows.empty());
}

TEST(MailListDialog, ConnectionAndLoginFailures) {
  {
    SCOPED_TRACE("refused three times, a second apart");
    DialogWorld w;
    // Three refused connections mean three attempts with a 1000 ms wait between each pair, so two
    // waits. A single warning carries the last error after three \r separators.
    for (int i = 0; i < 3; ++i) {
      w.connector.AddFailure(pop3::Status(pop3::ErrorKind::kConnect, "接続が拒否されました"));
    }
    MailListDialog dialog = w.Make();
    dialog.btnNewMailClick();
    EXPECT_EQ(w.connector.ConnectAttempts(), 3);
    EXPECT_EQ(w.wait.waits, (std::vector<int>{1000, 1000}));
    EXPECT_EQ(w.prompts.shown, std::vector<std::string>{
                                   "warning: 接続に失敗しました。\r\r\r接続が拒否されました"});
    EXPECT_TRUE(w.view.newMailEnabled);
    EXPECT_EQ(w.view.status, "");
  }
  {
    SCOPED_TRACE("login refused twice, the second time on a fresh connection");
    DialogWorld w;
    // The refused login is retried once, on a new connection after a 1000 ms wait; the warning
    // appends the server's reply and "PassWord Error".
    const char* refused =
        "S: +OK ready\nC: USER alice\nS: +OK\nC: PASS secret\nS: -ERR [AUTH] failed.\n";
    w.Serve(refused);
    w.Serve(refused);
    MailListDialog dialog = w.Make();
    dialog.btnNewMailClick();
    EXPECT_EQ(w.Transcript(), w.expected);
    EXPECT_EQ(w.wait.waits, (std::vector<int>{1000}));
    EXPECT_EQ(w.prompts.shown,
              std::vector<std::string>{"warning: 認証に失敗しました。設定内容を確認して下さい。"
                                       "\r\r\r-ERR [AUTH] failed.\r\nPassWord Error"});
  }
  {
    SCOPED_TRACE("a port that is no number connects nowhere");
    DialogWorld w;
    // The port holds a letter O, so reading it as a number fails before any connection is tried.
    w.account.port = "11O";
    MailListDialog dialog = w.Make();
    dialog.btnNewMailClick();
    EXPECT_EQ(w.connector.ConnectAttempts(), 0);
    EXPECT_EQ(w.prompts.shown,
              std::vector<std::string>{"warning: ポート番号が正しい数値ではありません: 11O"});
  }
}

TEST(MailListDialog, TicksAskBeforeANewListing) {
  DialogWorld w;
  w.Serve(Listing({"<a>", "<b>"}));
  MailListDialog dialog = w.Make();
  dialog.btnNewMailClick();
  // Ticking row 1 makes the next listing ask before it replaces the rows.
  w.view.ticked = {1};

  dialog.btnNewMailClick();  // answered No
  EXPECT_EQ(w.prompts.shown.back(), "question: " + std::string(kNewListingQuestion));
  // Declining keeps the one earlier connection, the ticks and the normal cursor.
  EXPECT_EQ(w.connector.ConnectAttempts(), 1);
  EXPECT_EQ(w.view.ticked, std::vector<int>{1});
  EXPECT_FALSE(w.view.waitCursor);

  w.Serve(Listing({"<a>", "<b>"}));
  // With Yes queued, the listing runs against the second script and the ticks are cleared.
  w.prompts.answers = {true};
  dialog.btnNewMailClick();
  EXPECT_EQ(w.Transcript(), w.expected);
  EXPECT_TRUE(w.view.ticked.empty());
}

TEST(MailListDialog, DeletionAfterNewMailArrivedAndMailMovedElsewhere) {
  DialogWorld w;
  w.Serve(Listing({"<a>", "<b>", "<c>", ""}));
  MailListDialog dialog = w.Make();
  dialog.btnNewMailClick();

  // Since the listing "<b>" went away elsewhere and two new messages arrived: position 2
  // holds "<c>" now. Ticked: "<a>" (still at 1), "<b>" (moved), the row without an id.
  w.view.ticked = {0, 1, 3};
  w.prompts.answers = {true};
  // The delete session sees five messages and fetches headers only (TOP n 0) for positions 1 and
  // 2; row 3 has no Message-ID and is not fetched. Position 2 now holds "<c>", so only DELE 1 goes
  // out before QUIT.
  w.Serve(PlainLogin(5) + Capa("PIPELINING") +
          "C: TOP 1 0\nC: TOP 2 0\n"
          "S: +OK\nS: Message-ID: <a>\nS:\nS: .\n"
          "S: +OK\nS: Message-ID: <c>\nS:\nS: .\n"
          "C: DELE 1\nS: +OK\n" +
          Quit());
  // The delete is followed by a fresh listing, served from this script.
  w.Serve(Listing({"<c>", "", "<d>", "<e>"}));
  dialog.btnDeleteClick();

  EXPECT_EQ(w.Transcript(), w.expected);
  ASSERT_EQ(w.prompts.shown.size(), 2u);
  EXPECT_EQ(w.prompts.shown[0], "question: " + std::string(kDeleteQuestion));
  // One information box reports the row without an id (mail4) and the moved row (mail2), each
  // under its own text, with \r\r between the two parts.
  EXPECT_EQ(w.prompts.shown[1], "information: " + std::string(kNotDeletedNoIdText) +
                                    "\r・mail4\r\r" + kNotDeletedChangedText + "\r・mail2");
  EXPECT_EQ(w.view.rows.size(), 4u);
  EXPECT_TRUE(w.view.ticked.empty());
}

TEST(MailListDialog, DeletionByUidlNeedsNoHeaders) {
  DialogWorld w;
  // The capabilities give UIDL without PIPELINING, so the TOPs are answered one at a time; the
  // first message has no Message-ID.
  w.Serve(PlainLogin(2) + Capa("UIDL") + Top(1, 1, "") + Top(2, 1, "<b>") +
          "C: UIDL\nS: +OK\nS: 1 u1\nS: 2 u2\nS: .\n" + Quit());
  MailListDialog dialog = w.Make();
  dialog.btnNewMailClick();
  w.view.ticked = {0, 1};
  w.prompts.answers = {true};
  // With ids on both sides the delete session asks UIDL only, sends no TOP and deletes both rows,
  // including the one without a Message-ID.
  w.Serve(PlainLogin(2) + "C: UIDL\nS: +OK\nS: 1 u1\nS: 2 u2\nS: .\nC: DELE 1\nS: +OK\n"
          "C: DELE 2\nS: +OK\n" + Quit());
  w.Serve(Listing({}));
  dialog.btnDeleteClick();
  EXPECT_EQ(w.Transcript(), w.expected);
  EXPECT_EQ(w.prompts.shown.back(), "information: メールはありません。");
}

TEST(MailListDialog, DeletionRefusals) {
  DialogWorld w;
  w.Serve(Listing({"<a>"}));
  MailListDialog dialog = w.Make();
  dialog.btnNewMailClick();

  dialog.btnDeleteClick();  // nothing ticked
  EXPECT_EQ(w.prompts.shown.back(), "information: 削除するメールを選択して下さい。");
  EXPECT_TRUE(w.view.deleteEnabled);

  w.view.ticked = {0};
  dialog.btnDeleteClick();  // the question answered No
  EXPECT_EQ(w.prompts.shown.back(), "question: " + std::string(kDeleteQuestion));
  EXPECT_TRUE(w.view.deleteEnabled);

  // A failed connection is said, and nothing is deleted.
  w.prompts.answers = {true};
  // A connect failure during a delete is reported like the listing's, and the ticks stay for
  // another try.
  w.connector.AddFailure(pop3::Status(pop3::ErrorKind::kConnect, "つながりません"));
  dialog.btnDeleteClick();
  EXPECT_EQ(w.prompts.shown.back(), "warning: 接続に失敗しました。\r\r\rつながりません");
  EXPECT_TRUE(w.view.deleteEnabled);
  EXPECT_EQ(w.view.ticked, std::vector<int>{0});

  // The connection breaks after DELE: no QUIT, so the server deletes nothing; said so.
  w.prompts.answers = {true};
  // Capa("") advertises nothing. The script ends on RESET once QUIT has been sent, with no reply
  // to QUIT.
  w.Serve(PlainLogin(1) + Capa("") + Top(1, 0, "<a>") + "C: DELE 1\nS: +OK\nC: QUIT\nRESET\n");
  dialog.btnDeleteClick();
  EXPECT_EQ(w.Transcript(), w.expected);
  // rfind from position 0 returns 0 only when the warning begins with the connection-lost text,
  // whatever detail follows it.
  EXPECT_EQ(w.prompts.shown.back().rfind("warning: " + std::string(kConnectionLostText), 0),
            0u);
  EXPECT_EQ(w.view.rows.size(), 1u);
}

// The selected row 1 is message 2. Its Message-ID is checked with TOP 2 0, then CAPA decides the
// question, and EXPIRE 0 gets the question that warns the server deletes retrieved mail.
TEST(MailListDialog, MarkReadAsksAndSaysWhenTheServerDeletesRetrievedMail) {
  struct Case {
    const char* name;
    std::string capa;
    bool answer;
    const char* question;
  };
  const Case cases[] = {
      {"no EXPIRE, answered Yes", "TOP", true, kMarkReadQuestion},
      {"EXPIRE 0, answered Yes", "EXPIRE 0,TOP", true, kMarkReadDeletesQuestion},
      {"EXPIRE 0, answered No: no RETR, still a fresh listing", "EXPIRE 0", false,
       kMarkReadDeletesQuestion},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DialogWorld w;
    w.Serve(Listing({"<a>", "<b>"}));
    MailListDialog dialog = w.Make();
    dialog.btnNewMailClick();
    w.view.selected = 1;
    w.view.ticked = {0};
    // The first answer is for the mark-read question; the second declines the listing question
    // raised by the tick on row 0.
    w.prompts.answers = {c.answer, false};
    w.Serve(PlainLogin(2) + Top(2, 0, "<b>") + Capa(c.capa) +
            (c.answer ? "C: RETR 2\nS: +OK\nS: Subject: s\nS:\nS: body\nS: .\n" : "") +
            Quit());
    dialog.POPUP_READClick();
    EXPECT_EQ(w.Transcript(), w.expected);
    ASSERT_EQ(w.prompts.shown.size(), 2u);
    EXPECT_EQ(w.prompts.shown[0], "question: " + std::string(c.question));
    // The listing after it asks about the ticks first (and is declined here).
    EXPECT_EQ(w.prompts.shown[1], "question: " + std::string(kNewListingQuestion));
    EXPECT_TRUE(w.view.newMailEnabled);
  }
}

TEST(MailListDialog, MarkReadLeavesAMovedMessageAlone) {
  DialogWorld w;
  w.Serve(Listing({"<a>", "<b>"}));
  MailListDialog dialog = w.Make();
  dialog.btnNewMailClick();
  w.view.selected = 1;
  // Position 2 now reports "<z>" instead of "<b>", so no RETR is sent. The warning is the only
  // prompt, and a fresh listing follows.
  w.Serve(PlainLogin(2) + Top(2, 0, "<z>") + Quit());
  w.Serve(Listing({"<a>", "<z>"}));
  dialog.POPUP_READClick();
  EXPECT_EQ(w.Transcript(), w.expected);
  EXPECT_EQ(w.prompts.shown, std::vector<std::string>{"warning: " +
                                                      std::string(kMessageMovedText)});
}

TEST(MailListDialog, ShowsTheDecodedTextOfTheSelectedMessage) {
  DialogWorld w;
  w.Serve(Listing({"<a>", "<b>"}));
  MailListDialog dialog = w.Make();
  dialog.btnNewMailClick();

  dialog.ListView1DblClick();  // nothing selected: nothing happens
  EXPECT_EQ(w.connector.ConnectAttempts(), 1);

  w.view.selected = 0;
  // TOP with 9999 lines fetches the whole message. The first quoted-printable line ends in a soft
  // break and so joins the next line, and the doubled leading dot comes back as one.
  w.Serve(PlainLogin(2) +
          "C: TOP 1 9999\nS: +OK\nS: Message-ID: <a>\nS: Content-Type: text/plain; "
          "charset=utf-8\nS: Content-Transfer-Encoding: quoted-printable\nS:\n"
          "S: =E6=9C=AC=E6=96=87=\nS: 1\nS: ..dot\nS: .\n" +
          Quit());
  dialog.ListView1DblClick();
  EXPECT_EQ(w.Transcript(), w.expected);
  EXPECT_EQ(w.view.shownTexts, std::vector<std::string>{"本文1\r\n.dot\r\n"});
  EXPECT_TRUE(w.view.newMailEnabled);

  // The message at that position changed meanwhile: no viewer, a warning.
  w.Serve(PlainLogin(1) + "C: TOP 1 9999\nS: +OK\nS: Message-ID: <other>\nS:\nS: x\nS: .\n" +
          Quit());
  dialog.POPUP_SHOWClick();
  EXPECT_EQ(w.Transcript(), w.expected);
  EXPECT_EQ(w.view.shownTexts.size(), 1u);
  EXPECT_EQ(w.prompts.shown.back(), "warning: " + std::string(kMessageMovedText));
}

TEST(MailListDialog, SslAccountUsesTlsStatAndHeaderOnlyTops) {
  DialogWorld w;
  w.account.ssl = true;
  w.account.sslLv = 0;
  w.account.sslVerify = false;
  w.account.port = "995";
  // After login the TLS session asks STAT instead of LIST, and its TOPs ask for zero body lines.
  w.Serve(
      "S: +OK ready\nC: USER alice\nS: +OK\nC: PASS secret\nS: +OK Logged in.\nC: STAT\n"
      "S: +OK 1 300\n" +
      Capa("") + Top(1, 0, "<a>") +
      Quit());
  MailListDialog dialog = w.Make();
  dialog.btnNewMailClick();
  EXPECT_EQ(w.Transcript(), w.expected);
  // The connect options carry the account's TLS, port, level and verify flag, and a 60-second
  // timeout.
  const pop3::ConnectOptions& o = w.connector.LastOptions();
  EXPECT_TRUE(o.tls);
  EXPECT_EQ(o.port, 995);
  EXPECT_EQ(o.sslLv, 0);
  EXPECT_FALSE(o.verifyCertificate);
  EXPECT_EQ(o.timeout, std::chrono::milliseconds(60000));
  ASSERT_EQ(w.view.rows.size(), 1u);

  // Without TLS support the same port is spoken to in plain POP3.
  DialogWorld plain;
  // Copying the whole account keeps ssl on, so only the connector's missing TLS leads to the plain
  // connection.
  plain.account = w.account;
  plain.connector.SetTlsAvailable(false);
  plain.Serve(Listing({}));
  MailListDialog fallback = plain.Make();
  fallback.btnNewMailClick();
  EXPECT_FALSE(plain.connector.LastOptions().tls);
  EXPECT_EQ(plain.connector.LastOptions().port, 995);
}

TEST(MailListDialog, ClosingDuringAnOperationCutsTheConnectionAndClosesAfterIt) {
  DialogWorld w;
  w.Serve(Listing({"<a>", "<b>"}));
  MailListDialog dialog = w.Make();
  int pumps = 0;
  // The pump runs while the dialog waits on the connection. The second call's click is ignored
  // because an operation is running, and the third call's Escape aborts the session.
  w.connector.SetPump([&] {
    // A second click from the message pump is ignored; then the user presses Escape.
    if (++pumps == 2) dialog.btnNewMailClick();
    if (pumps == 3) dialog.FormKeyDown(kEscapeKey);
  });
  dialog.btnNewMailClick();
  EXPECT_EQ(w.connector.ConnectAttempts(), 1);
  EXPECT_TRUE(w.connector.sessions()[0]->aborted);
  // Escape during the operation closes the dialog once the operation has unwound, with no message
  // box and busy cleared.
  EXPECT_EQ(w.view.closes, 1);
  EXPECT_TRUE(w.prompts.shown.empty());
  EXPECT_FALSE(dialog.busy());
}

// The port string is copied as it stands, spaces included, and the 0/1 SSL and SSLVerify fields
// become bools.
TEST(MailListDialog, AccountValuesFromASettingsRecord) {
  AccountSettings s;
  s.Host = "pop.example.jp";
  s.UserID = "taro";
  s.PassWord = "pw";
  s.MailPort = " 995 ";
  s.SSL = 1;
  s.SSL_LV = 0;
  s.SSLVerify = 0;
  const MailListAccount a = MailListAccountOf(s);
  EXPECT_EQ(a.host, "pop.example.jp");
  EXPECT_EQ(a.user, "taro");
  EXPECT_EQ(a.password, "pw");
  EXPECT_EQ(a.port, " 995 ");
  EXPECT_TRUE(a.ssl);
  EXPECT_EQ(a.sslLv, 0);
  EXPECT_FALSE(a.sslVerify);
  s.SSL = 0;
  s.SSLVerify = 1;
  EXPECT_FALSE(MailListAccountOf(s).ssl);
  EXPECT_TRUE(MailListAccountOf(s).sslVerify);
}

TEST(MailListDialog, SmallHandlers) {
  DialogWorld w;
  MailListDialog dialog = w.Make();
  // The popup opens only when the argument is true and a row is selected.
  dialog.ListView1MouseDown(true);  // no selected row
  EXPECT_EQ(w.view.popups, 0);
  w.view.selected = 0;
  dialog.ListView1MouseDown(false);
  EXPECT_EQ(w.view.popups, 0);
  dialog.ListView1MouseDown(true);
  EXPECT_EQ(w.view.popups, 1);
  // A key other than Escape leaves the dialog open.
  dialog.FormKeyDown('A');
  EXPECT_EQ(w.view.closes, 0);
  dialog.FormKeyDown(kEscapeKey);
  EXPECT_EQ(w.view.closes, 1);
  dialog.btnCancelClick();
  EXPECT_EQ(w.view.closes, 2);

  struct Size {
    int width, height;
    bool allowed;
  };
  // The minimum size is 585 by 410, both inclusive; one pixel less in either direction is refused.
  for (const Size s : {Size{585, 410, true}, Size{584, 410, false}, Size{585, 409, false},
                       Size{1200, 900, true}}) {
    EXPECT_EQ(MailListDialog::FormCanResize(s.width, s.height), s.allowed)
        << s.width << "x" << s.height;
  }
}

}  // namespace
}  // namespace pelimo::testing
