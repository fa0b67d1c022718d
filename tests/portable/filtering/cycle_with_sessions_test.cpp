// The check cycle running real account sessions (against scripted servers): a failing
// account is the cycle's result, not its end; what nobody expects reaches the error handler.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "check/cycle/check_cycle.h"
#include "check/cycle/rearm.h"
#include "mailbox_script.h"
#include "session_world.h"

namespace pelimo {
namespace {

using testing::Kind;
using testing::MailboxScript;
using testing::MakeMail;

// Everything around the cycle that is not an account session.
class Surroundings : public MailTimerControl,
                     public ConnectionQuery,
                     public LogClock,
                     public AfterCheckJobs,
                     public BalloonWindow,
                     public CharacterWindow,
                     public AppErrorHandler {
 public:
  // The timer flag is what the tests read at the end to see that the cycle left the mail timer
  // running again.
  void Enable() override { timerOn = true; }
  void Disable() override { timerOn = false; }
  bool Enabled() const override { return timerOn; }
  void SetIntervalMs(long long) override {}
  bool IsConnected() override { return true; }
  std::string LongTimeNow() override { return "9:05:07"; }
  void SetPCTimer() override {}
  void VerUpChecking() override {}
  // The text is recorded and then cleared, as the window takes it over; no user is scripted, so
  // RecheckRequested stays as the cycle set it.
  void ShowModal() override {
    balloons.push_back(state->BalloonText);
    state->BalloonText.clear();
  }
  void PutOnTopWithFocus() override {}
  void PutAtBottom() override {}
  void SetOpacity(int) override {}
  // Records the message and then rearms through RearmAfterError, so state, cursor and ssl must
  // already point at live objects, as RunManualCheck arranges.
  void LogAppException(const std::exception& error) override {
    errors.push_back(error.what());
    RearmAfterError(*state, *this, *cursor, *ssl);
  }

  bool timerOn = true;
  CycleState* state = nullptr;
  WaitCursor* cursor = nullptr;
  SslSessionCloser* ssl = nullptr;
  std::vector<std::string> balloons;
  std::vector<std::string> errors;
};

// Account 2 is a copy of account 1 under the ID "second"; every account from 3 on has Siyou set to
// 1, so at most two accounts are checked.
struct CycleWorld : testing::SessionWorld {
  CycleWorld() {
    settings.Account(2) = settings.Account(1);
    settings.Account(2).ID = "second";
    for (int i = 3; i <= kAccountCount; ++i) settings.Account(i).Siyou = 1;
  }

  // One session serves as both the account checker and the SSL closer; the ports follow the
  // World's order, from the timer through to the error handler.
  void RunManualCheck() {
    AccountSession session = MakeSession();
    around.state = &state;
    around.cursor = &cursor;
    around.ssl = &session;
    CheckCycle cycle(state, settings,
                     CyclePorts{around, around, wait, cursor, around, session, around, around,
                                around, around});
    cycle.ImageDblClick();
  }

  Surroundings around;
};

// SSL is set only after the copy in CycleWorld, so account 1 alone goes over SSL and meets the
// certificate failure, while the plain account 2 gets the scripted mailbox.
TEST(CycleWithSessions, AFailingAccountIsReportedAndTheNextOneIsChecked) {
  CycleWorld w;
  w.settings.Account(1).SSL = 1;
  w.connector.AddFailure({pop3::ErrorKind::kCertificate,
                          "サーバー証明書を検証できません: 信頼された証明機関の証明書ではありません"});
  w.Serve(MailboxScript(Kind::kPlain, {MakeMail("taro@example.jp", "会議の件", "m1@x")}, false)
              .Build());
  w.RunManualCheck();

  EXPECT_TRUE(w.around.errors.empty());
  EXPECT_EQ(w.Transcript(), w.expected);
  ASSERT_EQ(w.around.balloons.size(), 1u);
  const std::string& balloon = w.around.balloons[0];
  EXPECT_NE(balloon.find("【アカウント】：second"), std::string::npos) << balloon;
  EXPECT_NE(balloon.find("『会議の件』"), std::string::npos) << balloon;
  EXPECT_NE(balloon.find("接続できませんでした<BR>　<BR>　[main] サーバー証明書を検証できません"),
            std::string::npos)
      << balloon;
  // The failure stays in the result while the other account's mail still reaches the balloon, and
  // the timer is back on.
  EXPECT_EQ(w.state.CheckError, kCheckErrorUnreachable);
  EXPECT_FALSE(w.state.SessionActive);
  EXPECT_TRUE(w.around.timerOn);
}

// The archive error escapes the session, so the error handler rearms the cycle instead of a
// balloon being shown.
TEST(CycleWithSessions, ASpamCopyThatCannotBeWrittenGoesToTheErrorHandler) {
  CycleWorld w;
  w.settings.Account(1).SSL = 1;
  w.settings.app.meiwaku = 1;
  w.settings.app.meiwakuSave2File = 1;
  w.data.WriteList(kMeiwakuListFile, {"Sale"});
  // A plain file takes the spam folder's name, so the folder cannot be created.
  std::ofstream(w.data.native() / kSpamFolderName) << "a file, not a folder";
  const MailboxScript mailbox(Kind::kSsl, {MakeMail("a@x", "Sale", "s@x")}, false);
  w.Serve(mailbox.Build([&](pop3::Script& s) { mailbox.Retr(s, 1); }, false));
  w.RunManualCheck();

  EXPECT_EQ(w.Transcript(), w.expected) << "no DELE, and the second account is not reached";
  ASSERT_EQ(w.around.errors.size(), 1u);
  EXPECT_NE(w.around.errors[0].find("迷惑メールの保存フォルダを作成できません"), std::string::npos);
  EXPECT_TRUE(w.around.balloons.empty());
  EXPECT_TRUE(w.connector.sessions()[0]->released);
  EXPECT_TRUE(w.around.timerOn);
}

}  // namespace
}  // namespace pelimo
