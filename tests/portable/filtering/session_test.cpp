// The account session against scripted servers: each case is the servers' scripts (their
// "C:" lines are what the session must send), and what the session must leave in CheckLog,
// CheckError and ErrorDetails, with the pauses it took and the connections it tried.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "check/balloon/balloon_text.h"
#include "check/pop3/status.h"
#include "session_world.h"

namespace pelimo {
namespace {

using pop3::ErrorKind;
using testing::SessionWorld;

// Separator line that closes each account's block in CheckLog; every expected log in the case
// table ends with it.
const std::string kSep = "---------------------------------------------\r\n";
// Log of a plain check of an empty mailbox: the account header, the greeting, the LIST reply and
// the QUIT reply from kPlainEmpty, then the separator. Every case whose last connection plays
// kPlainEmpty expects it, including the SSL fallback.
const std::string kEmptyLog =
    "Account : main\r\n+OK Dovecot ready.\r\n+OK 0 messages:\r\n+OK Logging out.\r\n" + kSep;

// A complete plain exchange with no mail: USER and PASS, LIST answered by an empty listing that
// ends with ".", then QUIT. "S:" lines are what the scripted server sends; "C:" lines are what the
// session must send.
constexpr const char* kPlainEmpty = R"(S: +OK Dovecot ready.
C: USER alice
S: +OK
C: PASS secret
S: +OK Logged in.
C: LIST
S: +OK 0 messages:
S: .
C: QUIT
S: +OK Logging out.
)";

// The script ends just after the refused PASS. The plain cases that use it must therefore send
// nothing more on this connection. The SSL password case appends its own QUIT lines.
constexpr const char* kPassRefused = R"(S: +OK Dovecot ready.
C: USER alice
S: +OK
C: PASS secret
S: -ERR [AUTH] Authentication failed.
)";

// The SSL path uses STAT instead of LIST and sends it twice before QUIT. Its log keeps only the
// text of the login reply, not the greeting or the QUIT reply.
constexpr const char* kSslEmpty = R"(S: +OK Dovecot ready.
C: USER alice
S: +OK
C: PASS secret
S: +OK Logged in.
C: STAT
S: +OK 0 0
C: STAT
S: +OK 0 0
C: QUIT
S: +OK Logging out.
)";

// A connect that fails outright, queued in place of a script. Where the account ends on it, its
// reason() is copied verbatim into the log and the balloon details.
const pop3::Status kRefused{ErrorKind::kConnect,
                            "サーバーに接続できません(pop.example.jp:110): 接続を拒否されました"};
// A failure of kind kCertificate. The SSL case that meets it makes one attempt only and takes no
// wait before giving up.
const pop3::Status kBadCertificate{
    ErrorKind::kCertificate, "サーバー証明書を検証できません: 証明書のサーバー名が接続先と一致しません"};

using Connection = std::variant<std::string, pop3::Status>;

// One scenario for ExchangesLogsAndFailures: optional settings changes, the connections handed out
// in order, and everything the session must leave behind.
struct SessionCase {
  const char* name;
  // May be null; the test calls it only when set, and before any connection is queued.
  std::function<void(SessionWorld&)> setup;
  // Each entry is either script text, a connection that succeeds and plays the script, or a
  // Status, a connect that fails with it. The number of entries must equal the session's connect
  // attempts.
  std::vector<Connection> connections;
  // The exact CheckLog text, with CRLF line ends.
  std::string log;
  int checkError = kCheckErrorNone;
  std::string details;
  // Length in ms of every pause, in order. In these cases N connections bring at most N-1 pauses
  // of 1000. For example, three refusals give {1000, 1000}, and the certificate failure gives
  // none.
  std::vector<int> waits;
  // Restores of the wait cursor. The value is 1 in every failing case and in the
  // QUIT-without-answer case; it stays 0 in the rest.
  int cursorRestores = 0;
};

// Turns on SSL for account 1. It serves as a case setup directly and is also called from a
// combined setup.
void Ssl(SessionWorld& w) { w.settings.Account(1).SSL = 1; }

// In these cases an unreachable plain server gets three connections, and a refused login or an
// unreadable reply gets two. Each retry follows a 1000 ms wait.
std::vector<SessionCase> Cases() {
  // Log line for a failed connection. The next line holds the server's refusal or the failure's
  // reason; when three plain connects are refused, that line is empty.
  const std::string connectError =
      "ERR_Message : 接続に失敗しました。設定内容(ﾒｰﾙｻｰﾊﾞｰPOP3[pop.example.jp])を確認して下さい。\r\n";
  // Log line for a refused login, naming the UserID. It is followed by the server's refusal and a
  // line naming the refused step, "PassWord Error" or "User Account Error".
  const std::string loginError =
      "ERR_Message : 認証に失敗しました。設定内容(ﾕｰｻﾞｰｱｶｳﾝﾄ/ﾊﾟｽﾜｰﾄﾞ[alice])を確認して下さい。\r\n";
  return {
      {"plain, empty mailbox: greeting, LIST and QUIT replies in the log",
       nullptr,
       {kPlainEmpty},
       kEmptyLog, kCheckErrorNone, "", {}, 0},

      {"plain, connection refused three times",
       nullptr,
       {kRefused, kRefused, kRefused},
       "Account : main\r\n" + connectError + "\r\n" + kSep,
       kCheckErrorUnreachable,
       "<BR>　[main] ﾒｰﾙｻｰﾊﾞｰPOP3[pop.example.jp]が間違っているカモ",
       {1000, 1000},
       1},

      {"plain, the third attempt connects",
       nullptr,
       {kRefused, kRefused, kPlainEmpty},
       kEmptyLog,
       kCheckErrorNone,
       "",
       {1000, 1000}},

      {"plain, a server that turns us away: its words in the balloon, escaped",
       nullptr,
       {"S: -ERR <busy> & full\n", "S: -ERR <busy> & full\n", "S: -ERR <busy> & full\n"},
       "Account : main\r\n" + connectError + "-ERR <busy> & full\r\n" + kSep,
       kCheckErrorUnreachable,
       "<BR>　[main] -ERR &lt;busy&gt; && full",
       {1000, 1000},
       1},

      {"plain, login refused twice",
       nullptr,
       {kPassRefused, kPassRefused},
       "Account : main\r\n+OK Dovecot ready.\r\n" + loginError +
           "-ERR [AUTH] Authentication failed.\r\nPassWord Error\r\n" + kSep,
       kCheckErrorLogin,
       "<BR>　[main] -ERR [AUTH] Authentication failed. PassWord Error",
       {1000},
       1},

      {"plain, a refusal in markup characters is shown literally",
       nullptr,
       {std::string("S: +OK hi\nC: USER alice\nS: -ERR <b>no</b> & bye\n"),
        std::string("S: +OK hi\nC: USER alice\nS: -ERR <b>no</b> & bye\n")},
       "Account : main\r\n+OK hi\r\n" + loginError +
           "-ERR <b>no</b> & bye\r\nUser Account Error\r\n" + kSep,
       kCheckErrorLogin,
       "<BR>　[main] -ERR &lt;b&gt;no&lt;/b&gt; && bye User Account Error",
       {1000},
       1},

      {"plain, login refused once and accepted on a fresh connection",
       nullptr,
       {kPassRefused, kPlainEmpty},
       kEmptyLog,
       kCheckErrorNone,
       "",
       {1000}},

      {"plain, USER refused, then the reconnection fails",
       nullptr,
       {std::string("S: +OK hi\nC: USER alice\nS: -ERR unknown user\n"), kRefused},
       "Account : main\r\n+OK hi\r\n" + loginError + kRefused.reason() + "\r\n" + kSep,
       kCheckErrorLogin,
       "<BR>　[main] " + kRefused.reason(),
       {1000},
       1},

      {"an \"&\" in the ID is doubled in the balloon only",
       [](SessionWorld& w) { w.settings.Account(1).ID = "Tom&Jerry"; },
       {kRefused, kRefused, kRefused},
       "Account : Tom&Jerry\r\n" + connectError + "\r\n" + kSep,
       kCheckErrorUnreachable,
       "<BR>　[Tom&&Jerry] ﾒｰﾙｻｰﾊﾞｰPOP3[pop.example.jp]が間違っているカモ",
       {1000, 1000},
       1},

      {"plain, QUIT gets no answer",
       nullptr,
       {std::string("S: +OK hi\nC: USER alice\nS: +OK\nC: PASS secret\nS: +OK in\n"
                    "C: LIST\nS: +OK 0\nS: .\nC: QUIT\nCLOSE\n")},
       "Account : main\r\n+OK hi\r\n+OK 0\r\nサーバーとの接続が切れました\r\n" + kSep,
       kCheckErrorNone,
       "",
       {},
       1},

      {"plain, the connection lost while headers are read: no earlier reply as QUIT's",
       nullptr,
       {std::string("S: +OK hi\nC: USER alice\nS: +OK\nC: PASS secret\nS: +OK in\n"
                    "C: LIST\nS: +OK 1\nS: 1 100\nS: .\nC: CAPA\nS: -ERR no\n"
                    "C: TOP 1 1\nCLOSE\n")},
       "Account : main\r\n+OK hi\r\n+OK 1\r\n"
       "ERR_Message : メールの確認中にサーバーとの通信ができなくなりました。\r\n"
       "サーバーとの接続が切れました\r\n" + kSep,
       kCheckErrorUnreachable,
       "<BR>　[main] サーバーとの接続が切れました",
       {},
       1},

      {"plain, a malformed LIST is an unreadable reply, not a refused login",
       nullptr,
       {std::string("S: +OK hi\nC: USER alice\nS: +OK\nC: PASS secret\nS: +OK in\n"
                    "C: LIST\nS: +OK 1\nS: 1 <b>\nS: .\n"),
        std::string("S: +OK hi\nC: USER alice\nS: +OK\nC: PASS secret\nS: +OK in\n"
                    "C: LIST\nS: +OK 1\nS: 1 <b>\nS: .\n")},
       "Account : main\r\n+OK hi\r\nERR_Message : サーバーの応答を読み取れません。\r\n"
       "LIST の応答が不正です: 1 <b>\r\n" + kSep,
       kCheckErrorUnreachable,
       "<BR>　[main] LIST の応答が不正です: 1 &lt;b&gt;",
       {1000},
       1},

      {"SSL, a STAT count beyond what can be listed fails the account with the reply named",
       Ssl,
       {std::string("S: +OK hi\nC: USER alice\nS: +OK\nC: PASS secret\nS: +OK in\n"
                    "C: STAT\nS: +OK 300000000 0\nC: QUIT\nS: +OK\n"),
        std::string("S: +OK hi\nC: USER alice\nS: +OK\nC: PASS secret\nS: +OK in\n"
                    "C: STAT\nS: +OK 300000000 0\nC: QUIT\nS: +OK\n")},
       "Account : main\r\nin\r\nERR_Message : サーバーの応答を読み取れません。\r\n"
       "サーバー上のメールが多すぎます(確認できるのは 50000 通までです): +OK 300000000 0\r\n" +
           kSep,
       kCheckErrorUnreachable,
       "<BR>　[main] サーバー上のメールが多すぎます(確認できるのは 50000 通までです): "
       "+OK 300000000 0",
       {1000},
       1},

      {"SSL, empty mailbox: the login reply's text, STAT twice, QUIT",
       Ssl,
       {kSslEmpty},
       "Account : main\r\nLogged in.\r\n" + kSep, kCheckErrorNone, "", {}, 0},

      {"SSL, certificate refused: a connection failure with its reason",
       Ssl,
       {kBadCertificate},
       "Account : main\r\n" + connectError + kBadCertificate.reason() + "\r\n" + kSep,
       kCheckErrorUnreachable,
       "<BR>　[main] " + kBadCertificate.reason(),
       {},
       1},

      {"SSL, password refused",
       Ssl,
       {std::string(kPassRefused) + "C: QUIT\nS: +OK Bye\n"},
       "Account : main\r\nERR_Message : 認証に失敗しました[SSL]。\r\n"
       "-ERR [AUTH] Authentication failed.\r\nPassWord Error\r\n" + kSep,
       kCheckErrorLogin,
       "<BR>　[main] ﾊﾟｽﾜｰﾄﾞが受け付けられませんでした: -ERR [AUTH] Authentication failed.",
       {},
       1},

      {"SSL, user refused",
       Ssl,
       {std::string("S: +OK hi\nC: USER alice\nS: -ERR who?\nC: QUIT\nS: +OK Bye\n")},
       "Account : main\r\nERR_Message : 認証に失敗しました[SSL]。\r\n"
       "-ERR who?\r\nUser Account Error\r\n" + kSep,
       kCheckErrorLogin,
       "<BR>　[main] ﾕｰｻﾞｰｱｶｳﾝﾄ[alice]が受け付けられませんでした: -ERR who?",
       {},
       1},

      {"SSL, a login answered without any text",
       Ssl,
       {std::string("S: +OK hi\nC: USER alice\nS: +OK\nC: PASS secret\nS: +OK\n"
                    "C: QUIT\nS: +OK\n")},
       "Account : main\r\nERR_Message : 認証に失敗しました[SSL]。\r\n" + kSep,
       kCheckErrorLogin,
       "<BR>　[main] ",
       {},
       1},

      {"SSL, STAT refused once: asked again on a fresh connection",
       Ssl,
       {std::string("S: +OK hi\nC: USER alice\nS: +OK\nC: PASS secret\nS: +OK in\n"
                    "C: STAT\nS: -ERR try later\nC: QUIT\nS: +OK\n"),
        std::string("S: +OK hi\nC: USER alice\nS: +OK\nC: PASS secret\nS: +OK in\n"
                    "C: STAT\nS: +OK 0 0\nC: QUIT\nS: +OK\n")},
       "Account : main\r\nin\r\n" + kSep,
       kCheckErrorNone,
       "",
       {1000}},

      {"SSL, STAT fails and the reconnection is refused",
       Ssl,
       {std::string("S: +OK hi\nC: USER alice\nS: +OK\nC: PASS secret\nS: +OK in\n"
                    "C: STAT\nCLOSE\n"),
        kRefused},
       "Account : main\r\nin\r\n" + connectError + kRefused.reason() + "\r\n" + kSep,
       kCheckErrorUnreachable,
       "<BR>　[main] " + kRefused.reason(),
       {1000},
       1},

      {"SSL asked for but not available: the plain session on the same port",
       [](SessionWorld& w) {
         // The account asks for SSL…
         Ssl(w);
         // …but the connector offers no TLS. The session must then run the plain exchange on the
         // same port, LIST included, and leave kEmptyLog.
         w.connector.SetTlsAvailable(false);
       },
       {kPlainEmpty},
       kEmptyLog, kCheckErrorNone, "", {}, 0},
  };
}

TEST(AccountSession, ExchangesLogsAndFailures) {
  // Cases() builds a fresh table, so the std::function setups and strings are not shared with
  // other tests.
  for (const SessionCase& c : Cases()) {
    // All scenarios run inside one TEST, so the trace names the failing case.
    SCOPED_TRACE(c.name);
    // A new world for each case, so queued connections, logs, waits and cursor counts never carry
    // over.
    SessionWorld w;
    if (c.setup) c.setup(w);
    std::string transcript;
    // Connections are queued in table order. Scripts add their "C:" lines to the expected
    // transcript in that same order, because the session is expected to use them one after
    // another.
    for (const Connection& connection : c.connections) {
      if (const auto* script = std::get_if<std::string>(&connection)) {
        const pop3::Script parsed = pop3::ParseScript(*script);
        transcript += parsed.ExpectedTranscript();
        w.connector.AddConnection(parsed);
      } else {
        w.connector.AddFailure(std::get<pop3::Status>(connection));
      }
    }
    w.state.AccountBlock[1] = "stale";
    // Every failure in these cases must end up as state, never as an exception.
    EXPECT_NO_THROW(w.Check());
    // Each queued connection must be used, and no extra attempt may be made.
    EXPECT_EQ(w.connector.ConnectAttempts(), static_cast<int>(c.connections.size()));
    EXPECT_EQ(w.Transcript(), transcript);
    EXPECT_EQ(w.state.CheckLog, c.log);
    EXPECT_EQ(w.state.CheckError, c.checkError);
    // ErrorDetails builds the balloon text from the state. For example, "Tom&Jerry" becomes
    // "Tom&&Jerry" and "<b>" becomes "&lt;b&gt;".
    EXPECT_EQ(ErrorDetails(w.state), c.details);
    EXPECT_EQ(w.wait.waits, c.waits);
    EXPECT_EQ(w.cursor.restores, c.cursorRestores);
    EXPECT_EQ(w.state.AccountBlock[1], "");
    // No session may be left marked active, whichever way the check ended.
    EXPECT_FALSE(w.state.SessionActive);
    // A connection that ended early, such as one closed by the server, must still be released.
    for (const auto& session : w.connector.sessions()) {
      EXPECT_TRUE(session->released) << "every connection is closed";
    }
  }
}

// Failures stay values (account, kind, the reason as plain text) until the balloon is composed;
// only then do they become markup, so a tool that prints them has no markup to undo.
TEST(AccountSession, FailuresAreValuesUntilTheBalloonIsComposed) {
  // Each case gives the one failure the state must record. The reason stays plain text: markup
  // characters stay as they are and "&" is not doubled.
  const struct {
    const char* name;
    std::vector<Connection> connections;
    AccountFailureKind kind;
    std::string reason;
  } cases[] = {
      {"refused login in markup characters",
       {std::string("S: +OK hi\nC: USER alice\nS: -ERR <b>no</b> & bye\n"),
        std::string("S: +OK hi\nC: USER alice\nS: -ERR <b>no</b> & bye\n")},
       AccountFailureKind::kLogin, "-ERR <b>no</b> & bye User Account Error"},
      {"unreachable", {kRefused, kRefused, kRefused}, AccountFailureKind::kUnreachable,
       "ﾒｰﾙｻｰﾊﾞｰPOP3[pop.example.jp]が間違っているカモ"},
      {"malformed LIST",
       {std::string("S: +OK hi\nC: USER alice\nS: +OK\nC: PASS secret\nS: +OK in\n"
                    "C: LIST\nS: +OK\nS: x\nS: .\n"),
        std::string("S: +OK hi\nC: USER alice\nS: +OK\nC: PASS secret\nS: +OK in\n"
                    "C: LIST\nS: +OK\nS: x\nS: .\n")},
       AccountFailureKind::kUnreadableReply, "LIST の応答が不正です: x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SessionWorld w;
    // The "&" in the ID must reach accountFailures unchanged, unlike the "&&" in the balloon.
    w.settings.Account(1).ID = "Tom&Jerry";
    for (const Connection& connection : c.connections) {
      if (const auto* script = std::get_if<std::string>(&connection)) {
        w.connector.AddConnection(pop3::ParseScript(*script));
      } else {
        w.connector.AddFailure(std::get<pop3::Status>(connection));
      }
    }
    w.Check();
    // Exactly one failure is recorded, for account 1. A login reason joins the server's refusal
    // and the step label with a space. The unreachable reason is the same text the balloon shows
    // after three refusals.
    EXPECT_EQ(w.state.accountFailures,
              (std::vector<AccountFailure>{{1, "Tom&Jerry", c.kind, c.reason}}));
  }
}

// The connect options must come from account 1's settings and the application timeout.
TEST(AccountSession, ConnectsToTheAccountsPortWithItsTlsChoices) {
  const struct {
    int ssl;
    // Port as text. It is trimmed before parsing, so " 995 " connects to 995.
    const char* port;
    int sslVerify;
    int timeOut;
    bool tls;
    int expectedPort;
  } cases[] = {
      {0, "110", 1, 30, false, 110},
      {1, "110", 1, 30, true, 110},  // no separate SSL default port
      {1, " 995 ", 0, 5, true, 995},
  };
  for (const auto& c : cases) {
    SessionWorld w;
    AccountSettings& a = w.settings.Account(1);
    a.SSL = c.ssl;
    a.MailPort = c.port;
    a.SSLVerify = c.sslVerify;
    w.settings.app.TimeOut = c.timeOut;
    // Three refusals let the check run through all its retries without any server. LastOptions
    // then reads the options of the final attempt.
    w.connector.AddFailure(kRefused);
    w.connector.AddFailure(kRefused);
    w.connector.AddFailure(kRefused);
    w.Check();
    const pop3::ConnectOptions& o = w.connector.LastOptions();
    EXPECT_EQ(o.host, "pop.example.jp");
    EXPECT_EQ(o.port, c.expectedPort);
    EXPECT_EQ(o.tls, c.tls);
    // The verify flag is compared only for TLS connections. SSLVerify 0 must give false, any other
    // value true.
    if (c.tls) {
      EXPECT_EQ(o.verifyCertificate, c.sslVerify != 0);
    }
    // TimeOut is in seconds: 5 becomes std::chrono::seconds(5).
    EXPECT_EQ(o.timeout, std::chrono::seconds(c.timeOut));
  }
}

// Traced from the table: {0, 7} gives {0, 0}, because account 2's unknown 7 keeps account 1's 0.
// {7} alone gives 1. With windowsGeneration 4, two accounts asking for 1 both get 0.
TEST(AccountSession, SslProtocolIsSharedAndAnUnknownValueKeepsThePreviousOne) {
  const struct {
    // SSL_LV of each account, in account order.
    std::vector<int> sslLv;  // accounts 1, 2, ...
    int windowsGeneration;
    // The sslLv each account's connection was opened with.
    std::vector<int> used;
  } cases[] = {
      {{1, 0}, 5, {1, 0}},
      {{0, 7}, 5, {0, 0}},
      {{7}, 5, {1}},  // before any account chose: TLS 1.2 or newer
      {{1, 1}, 4, {0, 0}},
  };
  for (const auto& c : cases) {
    SessionWorld w;
    for (std::size_t i = 0; i < c.sslLv.size(); ++i) {
      AccountSettings& a = w.settings.Account(static_cast<int>(i) + 1);
      // Copies account 1's valid settings into each account so it passes the blank test. For i = 0
      // this assigns account 1 to itself.
      a = w.settings.Account(1);
      a.SSL = 1;
      a.SSL_LV = c.sslLv[i];
      // One empty-mailbox SSL script per account, used in account order.
      w.connector.AddConnection(pop3::ParseScript(kSslEmpty));
    }
    SessionOptions options;
    options.dataFolder = w.data.path();
    options.windowsGeneration = c.windowsGeneration;
    // Built by hand, not through MakeSession, so that windowsGeneration can be set. One session
    // checks every account, which lets a chosen level carry over from one CheckAccount to the
    // next.
    AccountSession session(w.state, w.settings,
                           SessionPorts{w.connector, w.wait, w.cursor, w.width, w.clock}, options);
    std::vector<int> used;
    for (std::size_t i = 0; i < c.sslLv.size(); ++i) {
      session.CheckAccount(static_cast<int>(i) + 1);
      // back() is the connection this account has just used.
      used.push_back(w.connector.sessions().back()->options.sslLv);
    }
    EXPECT_EQ(used, c.used);
  }
}

// A host, user or password that is empty or whitespace skips the account before any connect and
// writes no log. U+3000 does not count as blank here.
TEST(AccountSession, BlankFieldsSkipTheAccountSilently) {
  const struct {
    const char* host;
    const char* user;
    const char* password;
    bool skipped;
  } cases[] = {
      {"pop.example.jp", "alice", "", true},
      {"  ", "alice", "secret", true},
      {"pop.example.jp", "\t", "secret", true},
      {"pop.example.jp", "alice", "　", false},  // U+3000 is a character, not a blank
  };
  for (const auto& c : cases) {
    SessionWorld w;
    AccountSettings& a = w.settings.Account(1);
    a.Host = c.host;
    a.UserID = c.user;
    a.PassWord = c.password;
    // A skipped account must still have its stale block cleared.
    w.state.AccountBlock[1] = "stale";
    // Three refusals: an account that is checked uses all three, and a skipped one uses none.
    w.connector.AddFailure(kRefused);
    w.connector.AddFailure(kRefused);
    w.connector.AddFailure(kRefused);
    w.Check();
    EXPECT_EQ(w.state.AccountBlock[1], "");
    EXPECT_EQ(w.connector.ConnectAttempts(), c.skipped ? 0 : 3) << c.host << c.user;
    // A skipped account writes nothing to CheckLog, while a checked one always logs its failure.
    EXPECT_EQ(w.state.CheckLog.empty(), c.skipped);
    EXPECT_EQ(w.state.CheckError, c.skipped ? kCheckErrorNone : kCheckErrorUnreachable);
  }
}

// When exiting, the check touches nothing, not even the block that other tests expect to be
// cleared.
TEST(AccountSession, ExitingReturnsBeforeAnything) {
  SessionWorld w;
  w.exiting = true;
  w.state.AccountBlock[1] = "kept";
  w.Check();
  EXPECT_EQ(w.connector.ConnectAttempts(), 0);
  EXPECT_EQ(w.state.CheckLog, "");
  EXPECT_EQ(w.state.AccountBlock[1], "kept");
}

// A port that is not a number from 1 to 65535 throws SettingValueError before any connect and
// leaves CheckError unchanged. Empty text, trailing letters, 0, 65536 and -1 all count as bad
// ports.
TEST(AccountSession, APortThatIsNoNumberIsNoExpectedFailure) {
  for (const char* port : {"abc", "", "110x", "0", "65536", "-1"}) {
    SessionWorld w;
    w.settings.Account(1).MailPort = port;
    EXPECT_THROW(w.Check(), SettingValueError) << port;
    EXPECT_EQ(w.connector.ConnectAttempts(), 0);
    EXPECT_EQ(w.state.CheckError, kCheckErrorNone);
  }
  // The upper bound 65535 is accepted, and surrounding spaces are trimmed.
  EXPECT_EQ(ParseMailPort("65535", 1), 65535);
  EXPECT_EQ(ParseMailPort(" 110 ", 1), 110);
}

// Only a manual check looks at an account whose server holds nothing (and so rebuilds its
// Message-IDs, here from the stale value to none).
TEST(AccountSession, AnEmptyMailboxIsExaminedOnlyInAManualCheck) {
  // All four combinations of transport and manual or automatic check.
  for (const bool ssl : {false, true}) {
    for (const bool manual : {false, true}) {
      SessionWorld w;
      if (ssl) Ssl(w);
      w.state.ManualCheck = manual;
      // A stale ID, so that clearing it can be seen.
      w.state.CurrentMessageIds[1] = "<stale@x>";
      // Serve adds the script's "C:" lines to w.expected while queuing the connection.
      w.Serve(pop3::ParseScript(ssl ? kSslEmpty : kPlainEmpty));
      w.Check();
      // The exchange is the same in both modes; only the handling of the Message-IDs differs.
      EXPECT_EQ(w.Transcript(), w.expected);
      // A manual check rebuilds the IDs as empty; an automatic one leaves the stale value in
      // place.
      EXPECT_EQ(w.state.CurrentMessageIds[1], manual ? "" : "<stale@x>") << ssl << manual;
      EXPECT_EQ(w.state.AccountsWithMail, "000000");
      EXPECT_EQ(w.state.BalloonKind, 0);
    }
  }
}

// The error handler ends an SSL session that an error left open; afterwards nothing is left
// for it to end.
TEST(AccountSession, TheErrorHandlerCanEndAnOpenSslSession) {
  SessionWorld w;
  Ssl(w);
  // The session must exist before the pump, because the pump calls it while CheckAccount is still
  // running.
  AccountSession session = w.MakeSession();
  bool sawActive = false;
  // The pump runs while the connector waits for traffic. The first time it sees the session
  // active, it disconnects mid-exchange, as the error handler would.
  w.connector.SetPump([&] {
    if (w.state.SessionActive && !sawActive) {
      sawActive = true;
      session.Disconnect();
    }
  });
  w.connector.AddConnection(pop3::ParseScript(kSslEmpty));
  session.CheckAccount(1);
  EXPECT_TRUE(sawActive);
  // Cutting the session off partway makes the account fail as unreachable, even though the script
  // would have succeeded.
  EXPECT_EQ(w.state.CheckError, kCheckErrorUnreachable);
  EXPECT_FALSE(w.state.SessionActive);
  session.Disconnect();  // nothing open any more: harmless
}

}  // namespace
}  // namespace pelimo
