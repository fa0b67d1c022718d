// One cycle as pelimocheck runs it, against scripted servers with a virtual clock: what it
// reports about accounts, the timings it prints, the exit status, and the cycles that end
// early.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "check/pop3/scripted_transport.h"
#include "tools/pelimocheck/cell_width.h"
#include "tools/pelimocheck/check_run.h"
#include "tools/pelimocheck/report.h"

namespace pelimo::check_tool {
namespace {

// The virtual clock moves only when the cycle pauses or a scripted server is read from.
struct VirtualTime : PumpingWait, LogClock, ConnectionQuery, ArchiveClock {
  double now = 100;
  // Every pause of the cycle goes through Wait, so a 500 ms pause adds exactly 0.5 s and pause
  // totals come out exact.
  void Wait(int ms) override { now += ms / 1000.0; }
  // A fixed time text keeps the check log's timestamps the same on every run.
  std::string LongTimeNow() override { return "9:05:07"; }
  bool IsConnected() override { return true; }
  ArchiveTime Now() override { return {}; }
};

// The script pairs each client line with the server's reply, in order. The steps are login, a LIST
// of one 120-byte message, CAPA offering TOP, the headers and one body line from TOP 1 1, then
// QUIT. The client has to send exactly this sequence to match.
pop3::Script OneMessageMailbox() {
  pop3::Script s;
  s.Server("+OK ready").Client("USER alice").Server("+OK").Client("PASS secret");
  s.Server("+OK Logged in.").Client("LIST").Server("+OK 1 messages:").Server("1 120").Server(".");
  s.Client("CAPA").Server("+OK").Server("TOP").Server(".");
  s.Client("TOP 1 1").Server("+OK").Server("From: Taro <taro@example.jp>");
  s.Server("Subject: hello").Server("Message-ID: <m1@example.jp>").Server("").Server("body");
  s.Server(".").Client("QUIT").Server("+OK bye");
  return s;
}

struct RunWorld {
  // Each world gets its own temporary folder, named with a random number, and two accounts with
  // the same server and login.
  RunWorld() {
    std::random_device random;
    folder = std::filesystem::temp_directory_path() /
             ("pelimocheck-run-" + std::to_string(random()));
    std::filesystem::create_directories(folder);
    for (int n = 1; n <= 2; ++n) {
      AccountSettings& a = settings.Account(n);
      a.ID = "account" + std::to_string(n);
      a.Host = "pop.example.jp";
      a.UserID = "alice";
      a.PassWord = "secret";
    }
    // Each pump of the scripted connector advances the clock by 10 ms, which is the only way
    // server time accrues.
    connector.SetPump([this] { time.now += 0.01; });
  }
  // The folder is removed with the error-code overload so the destructor never throws.
  ~RunWorld() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }

  RunOutcome Run(bool manual) {
    // One VirtualTime serves as pump wait, log clock, connection query and archive clock, and the
    // last argument reads its seconds.
    RunSystem system{connector, width, time, time, time, time, [this] { return time.now; }};
    const auto u8 = folder.u8string();
    // The folder path is passed as UTF-8 bytes with a trailing slash.
    return RunOneCycle(settings, RunRequest{std::string(u8.begin(), u8.end()) + "/", manual, ""},
                       system);
  }

  Settings settings;
  std::filesystem::path folder;
  pop3::ScriptedConnector connector;
  CellTextWidth width;
  VirtualTime time;
};

TEST(CheckRun, AFailingAccountIsNamedAndPausesAreNotSessionTime) {
  RunWorld w;
  // Account 1 gets the one-message mailbox. Account 2 gets three refused connections, one for each
  // connection attempt.
  w.connector.AddConnection(OneMessageMailbox());
  for (int i = 0; i < 3; ++i) {
    w.connector.AddFailure(pop3::Status(pop3::ErrorKind::kConnect, "connection refused"));
  }
  const RunOutcome o = w.Run(false);

  EXPECT_TRUE(o.ran);
  EXPECT_EQ(o.checkedAccounts, (std::vector<int>{1, 2}));
  EXPECT_EQ(o.failedAccounts, (std::vector<int>{2}));
  EXPECT_EQ(o.checkError, 1);
  EXPECT_EQ(o.listed, 1);
  EXPECT_TRUE(o.balloonShown);
  EXPECT_NE(o.balloonText.find("Taro"), std::string::npos);
  EXPECT_NE(o.balloonText.find("接続できませんでした"), std::string::npos);
  EXPECT_FALSE(o.unexpectedError.has_value());
  EXPECT_EQ(ExitStatus(o), kExitAccountFailed);
  EXPECT_EQ(Diagnostics(o, false),
            "pelimocheck: account 2 failed: [account2] ﾒｰﾙｻｰﾊﾞｰPOP3[pop.example.jp]が間違っているカモ\n");

  // Six 500 ms pauses of the cycle and the two 1 s pauses between connection attempts, the
  // latter inside account 2's session; everything else is time spent with servers.
  EXPECT_DOUBLE_EQ(o.pauseSeconds, 5.0);
  // Server time comes only from the connector's 10 ms pumps, so it is above zero. Session and
  // pause time together make up the total.
  EXPECT_GT(o.sessionSeconds, 0.0);
  EXPECT_NEAR(o.sessionSeconds + o.pauseSeconds, o.totalSeconds, 1e-9);
}

TEST(CheckRun, AnErrorNobodyExpectsEndsTheCycleWithoutBalloon) {
  RunWorld w;
  w.connector.AddConnection(OneMessageMailbox());
  // A port that is not a number is not treated as an account failure. It is an error that ends the
  // cycle, with the value quoted in 「」 in the message.
  w.settings.Account(2).MailPort = "pop";
  const RunOutcome o = w.Run(true);

  EXPECT_EQ(o.failedAccounts, std::vector<int>{});
  ASSERT_TRUE(o.unexpectedError.has_value());
  EXPECT_NE(o.unexpectedError->find("「pop」"), std::string::npos) << *o.unexpectedError;
  EXPECT_FALSE(o.balloonShown);
  // The exit status still reports failure even though no account is listed as failed.
  EXPECT_EQ(ExitStatus(o), kExitAccountFailed);
  EXPECT_NE(SummaryLine(o, true).find(" balloon=error "), std::string::npos);
  EXPECT_EQ(Diagnostics(o, true).rfind("pelimocheck: the check stopped on an error: ", 0), 0u);
}

TEST(CheckRun, StartMailCheckHoldsATimerCheckButNotADoubleClick) {
  RunWorld w;
  // With StartMailCheck set and every account's Siyou set, a timer run does nothing at all.
  w.settings.app.StartMailCheck = 1;
  for (auto& a : w.settings.accounts) a.Siyou = 1;

  const RunOutcome timer = w.Run(false);
  EXPECT_FALSE(timer.ran);
  EXPECT_EQ(timer.pauseSeconds, 0.0) << "not even the pauses";
  EXPECT_EQ(ExitStatus(timer), kExitChecked);
  EXPECT_EQ(SummaryLine(timer, false), "summary: mode=timer checked=no");
  EXPECT_NE(Diagnostics(timer, false).find("--manual"), std::string::npos);

  // All accounts suspended: the double-click still paces and says there is no mail.
  const RunOutcome manual = w.Run(true);
  EXPECT_TRUE(manual.ran);
  EXPECT_EQ(manual.checkedAccounts, std::vector<int>{});
  // Three seconds is six 500 ms pauses, with no session time because no account is checked.
  EXPECT_DOUBLE_EQ(manual.pauseSeconds, 3.0);
  EXPECT_TRUE(manual.balloonShown);
  EXPECT_NE(manual.balloonText.find("着信メールはありません"), std::string::npos);
  EXPECT_EQ(ExitStatus(manual), kExitChecked);
  EXPECT_EQ(Diagnostics(manual, true), "");
}

TEST(Report, Sections) {
  RunOutcome o;
  o.ran = true;
  // The check log is stored with CRLF line ends; the report prints plain LF lines.
  o.checkLog = "【 9:05:07】\r\n=====\r\n【未接続】\r\n";
  o.checkedAccounts = {1, 3};
  // Session seconds are printed with three decimals, so 0.0421 shows as 0.042s.
  o.sessionSeconds = 0.0421;
  o.pauseSeconds = 3.0;
  EXPECT_EQ(FormatReport(o, false, false),
            "== CheckLog\n【 9:05:07】\n=====\n【未接続】\n"
            "== BalloonText (not shown)\n"
            "summary: mode=timer accounts=1,3 failed=- check_error=0 listed=0 hidden=0 "
            "balloon=none session=0.042s pauses=3.000s\n");

  o.balloonShown = true;
  o.balloonText = "<BR>a<B>b</B><BR>";
  o.failedAccounts = {3};
  o.checkError = 2;
  const std::string markup = FormatReport(o, true, false);
  EXPECT_NE(markup.find("== BalloonText\n<BR>a<B>b</B><BR>\nsummary: mode=manual accounts=1,3 "
                        "failed=3 check_error=2 "),
            std::string::npos)
      << markup;
  // The third argument strips the markup, so the balloon text reads "ab".
  EXPECT_NE(FormatReport(o, true, true).find("== BalloonText\nab\nsummary: "), std::string::npos);
}

}  // namespace
}  // namespace pelimo::check_tool
