// Account sessions against a real Dovecot holding Japanese mail, plain and over TLS: what is
// listed, what spam deletion leaves on the server and in "SPAM", read mail, folding, secret
// senders, the change test, and certificate checks switched on and off.
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "check/balloon/balloon_text.h"
#include "check/pop3/client.h"
#include "mailbox_server.h"
#include "platform/socket_connector.h"
#include "tests/portable/filtering/session_world.h"

namespace pelimo {
namespace {

using testing::MailboxServer;

// True when part occurs anywhere in text; an empty part always matches, which the certificate case
// with an empty detail relies on.
bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Puts a CR before each LF, so "a\nb\n" becomes "a\r\nb\r\n", the line-end form the check wrote
// the saved message in.
std::string Crlf(const std::string& lf) {
  std::string out;
  for (char c : lf) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// The subjects of the listed-message lines of a check log, in order.
std::vector<std::string> ListedSubjects(const std::string& log) {
  // Walks the log one CRLF-ended line at a time; a line counts as a listed message when it starts
  // with a digit from 1 to 9 and contains ".(", and its subject is everything after its last tab.
  std::vector<std::string> subjects;
  std::size_t start = 0;
  while (start < log.size()) {
    // With no CRLF left, end is npos and substr takes the rest of the log as the last line; the
    // break below then ends the walk.
    const std::size_t end = log.find("\r\n", start);
    const std::string line = log.substr(start, end - start);
    if (!line.empty() && line[0] >= '1' && line[0] <= '9' && Contains(line, ".(")) {
      // With no tab, rfind gives npos and npos + 1 wraps to 0, so the whole line is taken.
      subjects.push_back(line.substr(line.rfind('\t') + 1));
    }
    if (end == std::string::npos) break;
    // Steps over the two characters of the CRLF.
    start = end + 2;
  }
  return subjects;
}

// The nine sample subjects in the sorted order of the sample file names, which is the order
// AllSamples loads them and the server lists them.
const std::vector<std::string> kAllSubjects = {
    "会議の議事録について", "テストのお知らせ", "来週の打ち合わせ",   "新商品のご案内",
    "資料を添付します",     "[ml:101] おしらせ", "[ml:102] Re: おしらせ", "【未承諾広告】今だけ半額",
    "内緒の話"};

class FilteringOnDovecot : public ::testing::Test {
 protected:
  // One server serves the whole suite; when it cannot start, why_ keeps the reason for SetUp to
  // report.
  static void SetUpTestSuite() {
    server_ = MailboxServer::Start(why_);
  }
  static void TearDownTestSuite() {
    if (server_) server_->Stop();
    server_.reset();
  }
  void SetUp() override {
    if (!server_) {
      // CI runs as root, so a missing server there is a failure, not a skip.
      if (::geteuid() == 0) FAIL() << why_;
      GTEST_SKIP() << why_;
    }
    // Every test starts from the full sample mailbox, because earlier tests delete mail from it or
    // replace it.
    ASSERT_TRUE(server_->Load(MailboxServer::AllSamples()));
    // Account 1 points at alice on the plain POP3 port; UseTls later changes only the SSL flag,
    // host and port.
    AccountSettings& a = settings.Account(1);
    a.ID = "alice@pelimo";
    a.Host = "127.0.0.1";
    a.UserID = "alice";
    a.PassWord = "alice-pass";
    a.MailPort = std::to_string(server_->pop3);
    settings.app.TimeOut = 10;
  }

  // Changes the live settings, so every Check after it in the same test stays on TLS; the loops
  // rely on this by running plain first and TLS second.
  void UseTls(const std::string& host, int port) {
    AccountSettings& a = settings.Account(1);
    a.SSL = 1;
    a.Host = host;
    a.MailPort = std::to_string(port);
  }

  // Runs one check of account 1 through a fresh session that writes into the shared state, with
  // the recording wait, cursor, width and fixed clock as its ports and the fixture's CA file for
  // TLS.
  void Check() {
    SessionOptions options;
    options.dataFolder = data.path();
    options.caFile = server_->caFile;
    AccountSession session(state, settings,
                           SessionPorts{*connector, wait, cursor, width, clock}, options);
    session.CheckAccount(1);
  }

  // Message-IDs of what is on the server now, through a session of our own.
  std::vector<std::string> MessageIdsOnServer() {
    // A client of its own, so reading the server leaves the session's state and check log
    // untouched.
    pop3::Client client(*connector);
    pop3::ConnectOptions o;
    o.host = "127.0.0.1";
    o.port = server_->pop3;
    o.timeout = std::chrono::seconds(10);
    std::vector<std::string> ids;
    // A failed connect or login gives the single entry "<login>", which no expectation equals, so
    // the failure shows in the assertion output.
    if (!client.Connect(o).ok() || !client.Login("alice", "alice-pass").ok()) return {"<login>"};
    auto stat = client.Stat();
    // Messages are numbered from 1 to the STAT count; TOP with 0 body lines fetches only the
    // headers.
    for (int n = 1; stat.ok() && n <= stat->count; ++n) {
      auto top = client.Top(n, 0);
      const std::size_t at = top.ok() ? top->find("Message-ID: ") : std::string::npos;
      // Twelve is the length of "Message-ID: "; the id runs from there to the end of its header
      // line, and "?" marks a message whose TOP failed or that has no such header.
      ids.push_back(at == std::string::npos ? "?" : top->substr(at + 12, top->find("\r\n", at) - at - 12));
    }
    client.Quit();
    return ids;
  }

  static std::optional<MailboxServer> server_;
  static std::string why_;

  // Per-test objects: a real socket connector for the network, and recording or fixed ports for
  // waiting, the cursor, text width and the archive clock.
  std::unique_ptr<pop3::Connector> connector = platform::MakeSocketConnector();
  Settings settings;
  CycleState state;
  testing::TempDataFolder data;
  testing::RecordingWait wait;
  testing::RecordingCursor cursor;
  testing::TenPixelsEach width;
  testing::FixedArchiveClock clock;
};

std::optional<MailboxServer> FilteringOnDovecot::server_;
std::string FilteringOnDovecot::why_;

TEST_F(FilteringOnDovecot, ListsTheJapaneseMailboxPlainAndOverTls) {
  // Plain first, then TLS: UseTls is applied only in the second round, and state is reset so each
  // round's results stand alone.
  for (const bool tls : {false, true}) {
    SCOPED_TRACE(tls ? "TLS" : "plain");
    state = CycleState{};
    if (tls) UseTls("127.0.0.1", server_->pop3s);
    Check();
    EXPECT_EQ(state.CheckError, kCheckErrorNone) << ErrorDetails(state);
    EXPECT_EQ(ListedSubjects(state.CheckLog), kAllSubjects) << state.CheckLog;
    EXPECT_EQ(state.BalloonKind, 9);
    // All nine Message-IDs, the spam and the secret one included, joined in list order with
    // nothing between them.
    EXPECT_EQ(state.CurrentMessageIds[1],
              "<jp01@pelimo.test><jp02@pelimo.test><jp03@pelimo.test><jp04@pelimo.test>"
              "<jp05@pelimo.test><ml101@lists.pelimo.test><ml102@lists.pelimo.test>"
              "<spam08@bad.pelimo.test><secret09@pelimo.test>");
    const std::string& block = state.AccountBlock[1];
    // Sender names appear with their angle brackets HTML-escaped inside the underline tags.
    EXPECT_TRUE(Contains(block, "<U>山田太郎 &lt;taro@pelimo.test&gt; 様</U>")) << block;
    EXPECT_TRUE(Contains(block, "<U>花子 &lt;hanako@pelimo.test&gt; 様</U>")) << block;
    // Read (Status: RO kept by the server), plain text: icon 1.
    EXPECT_TRUE(Contains(block, "<IMG src=\"idx:1\"><IMG src=\"idx:4\"> 『テストのお知らせ』"));
    // A Cc: the CC icon after the bare address.
    EXPECT_TRUE(Contains(block, "<U>jiro@pelimo.test 様</U>  <IMG src=\"idx:2\">"));
    EXPECT_TRUE(Contains(block, "<IMG src=\"idx:6\"><IMG src=\"idx:4\"> 『新商品のご案内』"));
    // Two To addresses and an attachment.
    EXPECT_TRUE(Contains(block, "<U>Sato &lt;sato@pelimo.test&gt; 様</U>  <IMG src=\"idx:2\">"));
    EXPECT_TRUE(Contains(block, "<IMG src=\"idx:0\"><IMG src=\"idx:3\"> 『資料を添付します』"));
    // Over TLS the login line follows the account line directly; in plain POP3 the server's +OK
    // greeting comes first.
    EXPECT_TRUE(Contains(state.CheckLog, tls ? "Account : alice@pelimo\r\nLogged in.\r\n"
                                             : "Account : alice@pelimo\r\n+OK "))
        << state.CheckLog;
    // The session is closed again at the end of every check.
    EXPECT_FALSE(state.SessionActive);
  }
}

TEST_F(FilteringOnDovecot, SpamIsDeletedOnTheServerWithAndWithoutACopy) {
  // Round 0 deletes spam without a copy, round 1 also saves it as a file; the mailbox is reloaded
  // each round because the previous round deleted the spam.
  for (const int save : {0, 1}) {
    SCOPED_TRACE(save);
    ASSERT_TRUE(server_->Load(MailboxServer::AllSamples()));
    state = CycleState{};
    settings.app.meiwaku = 1;
    settings.app.meiwakuSave2File = save;
    // The first entry matches the spam sample's subject; the list is written again in each round.
    data.WriteList(kMeiwakuListFile, {"未承諾広告", "alice@pelimo*@nowhere.test*"});
    Check();
    EXPECT_EQ(state.CheckError, kCheckErrorNone) << ErrorDetails(state);
    EXPECT_EQ(state.BalloonKind, 8);
    const std::vector<std::string> ids = MessageIdsOnServer();
    // Nine samples less the one spam message.
    EXPECT_EQ(ids.size(), 8u);
    EXPECT_EQ(std::find(ids.begin(), ids.end(), "<spam08@bad.pelimo.test>"), ids.end());
    const auto files = data.SpamFiles();
    if (save == 1) {
      ASSERT_EQ(files.size(), 1u);
      // The file name is built from the fixed archive clock's time and the decoded subject.
      EXPECT_EQ(files[0].first, "[20240131 090507123] 【未承諾広告】今だけ半額.eml");
      // The whole message as it was delivered, the dotted line included.
      EXPECT_EQ(files[0].second, Crlf(MailboxServer::Sample("08-spam.eml")));
      // Saving the copy comes with exactly one wait of 1000.
      EXPECT_EQ(wait.waits, std::vector<int>{1000});
    } else {
      EXPECT_TRUE(files.empty());
    }
    // Still on the server in this check's memory: deleting spam changes the next check.
    EXPECT_TRUE(Contains(state.CurrentMessageIds[1], "<spam08@bad.pelimo.test>"));
  }
}

// The list file is CP932, so its "～" and "－" are U+FF5E and U+FF0D; the mail says U+301C
// and U+2212 (UTF-8), or the JIS wave dash (ISO-2022-JP). To the user they are the same
// characters, and the spam words must catch them, plain and over TLS.
TEST_F(FilteringOnDovecot, SpamWordsMatchWhatCp932WritesAlike) {
  // Minimal messages from one ad sender; only the id and the Subject, given as an encoded word,
  // differ.
  const auto mail = [](const std::string& id, const std::string& subject) {
    return "From: ad@ads.pelimo.test\r\nTo: alice@pelimo.test\r\nSubject: " + subject +
           "\r\nMessage-ID: <" + id + "@pelimo.test>\r\nDate: Wed, 31 Jan 2024 09:00:00 +0900"
           "\r\n\r\nbody\r\n";
  };
  // Three subjects carry the dash characters the list words must match; only the greeting is to
  // survive.
  const std::vector<std::string> messages = {
      mail("wave-utf8", "=?UTF-8?B?44Cc54Sh5paZ44Kt44Oj44Oz44Oa44O844Oz?="),  // 〜無料キャンペーン
      mail("greeting", "=?UTF-8?B?44GU44GC44GE44GV44Gk?="),                  // ごあいさつ
      mail("minus-utf8", "=?UTF-8?B?5L6h5qC84oiSNTAl?="),                    // 価格−50%
      mail("wave-jis", "=?ISO-2022-JP?B?GyRCIUFMNU5BJEckKkZPJDEbKEI=?="),    // 〜無料でお届け
  };
  for (const bool tls : {false, true}) {
    SCOPED_TRACE(tls ? "TLS" : "plain");
    // Called on the base class because MailboxServer::Load, which takes sample file names, hides
    // the base overload that takes message texts.
    ASSERT_TRUE(server_->DovecotFixture::Load("alice", messages));
    state = CycleState{};
    if (tls) UseTls("127.0.0.1", server_->pop3s);
    settings.app.meiwaku = 1;
    // Written to the list file in CP932, so these words hold the fullwidth forms.
    data.WriteList(kMeiwakuListFile, {"～無料", "－50%"});
    Check();
    EXPECT_EQ(state.CheckError, kCheckErrorNone) << ErrorDetails(state);
    EXPECT_EQ(ListedSubjects(state.CheckLog), std::vector<std::string>{"ごあいさつ"})
        << state.CheckLog;
    // The three matched messages are gone from the server, not only from the listing.
    EXPECT_EQ(MessageIdsOnServer(), std::vector<std::string>{"<greeting@pelimo.test>"});
  }
}

TEST_F(FilteringOnDovecot, ReadMailFoldingAndSecretSenders) {
  // With Kidoku at 1 the read sample is expected to drop out of the listing and the block.
  settings.app.Kidoku = 1;
  settings.app.Naisyo = 0;
  // Mail from this address is folded into one line of the block; two samples come from it, hence
  // the count of 2.
  data.WriteList(kSendToListFile, {"ml@lists.pelimo.test"});
  // Mail from this sender stays out of the block and is counted in HiddenCount, though the check
  // log still lists it.
  data.WriteList(kHimituListFile, {"SECRET@pelimo.test"});
  Check();
  std::vector<std::string> expected = kAllSubjects;
  // Index 1 is the read sample's subject.
  expected.erase(expected.begin() + 1);  // the read one
  EXPECT_EQ(ListedSubjects(state.CheckLog), expected);
  EXPECT_EQ(state.BalloonKind, 8);
  EXPECT_EQ(state.HiddenCount, 1);
  const std::string& block = state.AccountBlock[1];
  EXPECT_TRUE(Contains(block, "  ml@lists.pelimo.test 様より　<BR>                 2　通のメールがあります"))
      << block;
  EXPECT_FALSE(Contains(block, "内緒の話")) << block;
  EXPECT_FALSE(Contains(block, "テストのお知らせ")) << block;
  // The read message stays among the recorded Message-IDs even though it is not shown.
  EXPECT_TRUE(Contains(state.CurrentMessageIds[1], "<jp02@pelimo.test>"));
}

TEST_F(FilteringOnDovecot, DismissedMailStaysAwayUntilTheMailboxChanges) {
  Check();
  ASSERT_FALSE(state.AccountBlock[1].empty());
  // Remembers the current mailbox, so the following checks show nothing until it changes.
  DismissUntilNewMail(state);

  // Clears what the first check left, so the second check's results are its own.
  state.BalloonKind = 0;
  state.AccountsWithMail = "000000";
  Check();
  EXPECT_TRUE(state.AccountBlock[1].empty());
  EXPECT_EQ(state.BalloonKind, 0);

  // Dropping the last sample by name changes the mailbox, which brings the whole list back, its
  // first subject included.
  std::vector<std::string> fewer = MailboxServer::AllSamples();
  fewer.pop_back();
  ASSERT_TRUE(server_->Load(fewer));
  Check();
  EXPECT_EQ(state.BalloonKind, 8);
  EXPECT_TRUE(Contains(state.AccountBlock[1], "会議の議事録について"));
}

TEST_F(FilteringOnDovecot, CertificateChecks) {
  const struct {
    const char* name;
    bool wrongHost;
    int verify;
    const char* password;
    int checkError;
    const char* detail;
  } cases[] = {
      {"a certificate for another host name", true, 1, "alice-pass", kCheckErrorUnreachable,
       "サーバー証明書を検証できません"},
      {"the same with checking switched off", true, 0, "alice-pass", kCheckErrorNone, ""},
      {"a wrong password over TLS", false, 1, "wrong", kCheckErrorLogin,
       "ﾊﾟｽﾜｰﾄﾞが受け付けられませんでした"},
  };
  // Each case starts from a clean state; the wrong-host port serves a certificate made for another
  // host name.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    state = CycleState{};
    if (c.wrongHost) {
      UseTls(server_->wrongHostAddress, server_->pop3sWrongHost);
    } else {
      UseTls("127.0.0.1", server_->pop3s);
    }
    // SSLVerify 0 switches the certificate check off, which lets the wrong-host case log in.
    settings.Account(1).SSLVerify = c.verify;
    settings.Account(1).PassWord = c.password;
    // Failures must come back through state, not as exceptions.
    EXPECT_NO_THROW(Check());
    EXPECT_EQ(state.CheckError, c.checkError) << ErrorDetails(state);
    EXPECT_TRUE(Contains(ErrorDetails(state), c.detail)) << ErrorDetails(state);
    EXPECT_EQ(state.BalloonKind, c.checkError == kCheckErrorNone ? 9 : 0);
    EXPECT_FALSE(state.SessionActive);
    // The separator line reaches the log whether the check succeeded or failed.
    EXPECT_TRUE(Contains(state.CheckLog, "---------------------------------------------\r\n"));
  }
}

TEST_F(FilteringOnDovecot, PlainFailuresAreTheAccountsResult) {
  // A wrong password: two logins, a second apart.
  settings.Account(1).PassWord = "wrong";
  Check();
  EXPECT_EQ(state.CheckError, kCheckErrorLogin);
  EXPECT_TRUE(Contains(ErrorDetails(state), "<BR>　[alice@pelimo] -ERR ")) << ErrorDetails(state);
  EXPECT_TRUE(Contains(ErrorDetails(state), "PassWord Error")) << ErrorDetails(state);
  // One wait of 1000 between the two login attempts.
  EXPECT_EQ(wait.waits, std::vector<int>{1000});

  // Nobody listening: three attempts.
  state = CycleState{};
  wait.waits.clear();
  settings.Account(1).PassWord = "alice-pass";
  // Port 1 on loopback has nobody listening.
  settings.Account(1).MailPort = "1";
  Check();
  EXPECT_EQ(state.CheckError, kCheckErrorUnreachable);
  EXPECT_EQ(ErrorDetails(state), "<BR>　[alice@pelimo] ﾒｰﾙｻｰﾊﾞｰPOP3[127.0.0.1]が間違っているカモ");
  // Three connection attempts mean two waits between them.
  EXPECT_EQ(wait.waits, (std::vector<int>{1000, 1000}));
}

}  // namespace
}  // namespace pelimo
