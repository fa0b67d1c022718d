// The real balloon shown by the real main window's check cycle: closing until new mail
// arrives, and the display time of a double-click check.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

#include "../../portable/balloonwin/fakes.h"
#include "core/errorlog/error_log.h"
#include "core/settings/settings_file.h"
#include "support.h"
#include "ui/win32/balloon/form_message.h"
#include "ui/win32/base/app_error.h"
#include "ui/win32/main_window/form_main.h"
#include "ui/win32/main_window/real_services.h"

namespace pelimo {
namespace {

// Account 1 holds the messages `ids`; like filtering, it contributes nothing while the
// balloon is dismissed and the messages are those seen then.
class MailOnServer : public AccountChecker {
 public:
  void CheckAccount(int account) override {
    if (account != 1) return;
    ++checks;
    state->CurrentMessageIds[1] = ids;
    if (MailUnchangedSinceDismissal(*state, 1)) return;
    RecordAccountResult(*state, 1, 1, 0, "<BR>　<U>差出人 様</U>  <BR>　『" + ids + "』<BR>");
    state->AccountsWithMail = "1" + state->AccountsWithMail;
  }
  CycleState* state = nullptr;
  std::string ids = "&lt;a&gt;";
  int checks = 0;
};

class AlwaysConnected : public ConnectionQuery {
 public:
  bool IsConnected() override { return true; }
};

class NoWait : public PumpingWait {
 public:
  void Wait(int) override {}
};

// The cycle takes its balloon at construction; the real one can only be made once the form
// exists.
class LateBalloon : public BalloonWindow {
 public:
  void ShowModal() override { target->ShowModal(); }
  BalloonWindow* target = nullptr;
};

class CycleBalloonTest : public ::testing::Test {
 protected:
  explicit CycleBalloonTest(bool quitOnDestroy = false)
      : data_(::testing::UnitTest::GetInstance()->current_test_info()->name()) {
    test::WriteFile(data_.path() + "Pelm.ini", "[UserData]\r\nLeft=300\r\n");
    FormMainOptions options;
    options.accounts = &accounts_;
    options.connection = &connection_;
    options.wait = &wait_;
    options.balloon = &late_;
    options.dataFolder = data_.path();
    options.firstActivation = false;
    options.quitOnDestroy = quitOnDestroy;
    form_ = std::make_unique<TFormMain>(GetModuleHandleW(nullptr), std::move(options));
    real_.emplace(*form_);
    accounts_.state = &form_->state;
    FormMessageServices services;
    services.audio = &audio_;
    services.speech = &speech_;
    services.outside = &outside_;
    services.pacer = &pacer_;
    services.onShown = [this](TFormMessage& form) {
      ++shown_;
      texts_.push_back(form.label().markup());
      if (onShown_) onShown_(form);
    };
    balloon_ = std::make_unique<FormMessageBalloon>(
        [this] {
          FormMessageContext c;
          c.state = &form_->state;
          c.settings = &form_->settings;
          c.scheduleList = &form_->ScheduleList;
          c.character = form_->hwnd();
          c.pictureWidth = form_->PictureWidth;
          c.pictureHeight = form_->PictureHeight;
          return c;
        },
        services);
    late_.target = balloon_.get();
  }
  void SetUp() override {
    ASSERT_NE(form_->Create(), nullptr);
    // After the window: its start-up points the error handler at its own LogAppException.
    errorHandler_.emplace([this](const std::exception& e) { errors_.push_back(e.what()); });
    SetCursorPos(0, 0);
    test::Pump();
  }
  void TearDown() override {
    EXPECT_TRUE(errors_.empty()) << errors_.front();
    errorHandler_.reset();
    form_.reset();
    test::Pump(5);
  }

  static void Click(TFormMessage& form) { SendMessageW(form.LabelWindow(), WM_LBUTTONUP, 0, MAKELPARAM(4, 4)); }

  test::TempFolder data_;
  MailOnServer accounts_;
  AlwaysConnected connection_;
  NoWait wait_;
  LateBalloon late_;
  test::RecordingAudio audio_;
  test::RecordingSpeech speech_;
  test::FakeOutside outside_;
  test::QuickPacer pacer_;
  std::optional<RealServices> real_;
  std::unique_ptr<TFormMain> form_;
  std::unique_ptr<FormMessageBalloon> balloon_;
  std::function<void(TFormMessage&)> onShown_;
  int shown_ = 0;
  std::vector<std::string> texts_;
  std::vector<std::string> errors_;
  std::optional<win32::ScopedAppErrorHandler> errorHandler_;
};

TEST_F(CycleBalloonTest, ClosedUntilNewMailStaysAwayUntilTheMailChanges) {
  form_->settings.app.LeftButton = 3;
  onShown_ = [&](TFormMessage& form) {
    EXPECT_TRUE(form.MailTimerRunning());
    Click(form);
  };
  form_->cycle().ImageDblClick();
  ASSERT_EQ(shown_, 1);
  EXPECT_TRUE(form_->state.BalloonDismissed);

  // The same mail at the next timer checks: no balloon.
  form_->cycle().MailTimerTimer();
  form_->cycle().MailTimerTimer();
  EXPECT_EQ(shown_, 1);
  EXPECT_EQ(accounts_.checks, 3);

  // One new message brings the balloon back with everything on the server.
  accounts_.ids = "&lt;a&gt;&lt;b&gt;";
  form_->cycle().MailTimerTimer();
  ASSERT_EQ(shown_, 2);
  EXPECT_NE(texts_[1].find("&lt;a&gt;&lt;b&gt;"), std::string::npos) << texts_[1];
  EXPECT_FALSE(form_->state.RecheckRequested);
  EXPECT_TRUE(form_->Enabled()) << "the mail timer runs again after the balloon";
  EXPECT_TRUE(IsWindowEnabled(form_->hwnd())) << "the character takes clicks again";
}

// While the balloon shows, the character takes the mouse, and what reaches it through the
// balloon's message loop (a double-click, the mail timer, the first activation's timer)
// starts no second check inside the first.
TEST_F(CycleBalloonTest, TheCharacterStaysUsableWhileTheBalloonShowsButStartsNoCheck) {
  form_->settings.app.LeftButton = 2;
  bool enabled = false;
  onShown_ = [&](TFormMessage& form) {
    enabled = IsWindowEnabled(form_->hwnd()) != FALSE;
    PostMessageW(form_->hwnd(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(10, 10));
    PostMessageW(form_->hwnd(), WM_TIMER, 2, 0);  // the main window's mail timer
    PostMessageW(form.LabelWindow(), WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
  };
  form_->cycle().MailTimerTimer();
  EXPECT_TRUE(enabled) << "the balloon shut the character off";
  EXPECT_EQ(shown_, 1);
  EXPECT_EQ(accounts_.checks, 1);
  EXPECT_FALSE(form_->state.CheckRunning);
  EXPECT_TRUE(form_->Enabled());
}

TEST_F(CycleBalloonTest, DoubleClickBalloonWithItsOwnDisplayTimeIsNotRepeated) {
  form_->settings.app.DblTime = 5;
  form_->settings.app.Kankaku = 3;
  for (int dblTimeFG : {1, 0}) {
    SCOPED_TRACE(dblTimeFG);
    form_->settings.app.DblTimeFG = dblTimeFG;
    form_->settings.app.LeftButton = 2;
    shown_ = 0;
    accounts_.checks = 0;
    std::vector<long long> intervals;
    onShown_ = [&](TFormMessage& form) {
      intervals.push_back(form.MailTimerIntervalMs());
      // The display time runs out the first time; the repeat (if any) is clicked away.
      if (shown_ == 1) {
        SendMessageW(form.hwnd(), WM_TIMER, TFormMessage::kMailTimer, 0);
      } else {
        Click(form);
      }
    };
    form_->cycle().ImageDblClick();
    if (dblTimeFG == 1) {
      EXPECT_EQ(intervals, (std::vector<long long>{5000}));
      EXPECT_EQ(accounts_.checks, 1);
    } else {
      // The repeat is an automatic check: the main timer's interval.
      EXPECT_EQ(intervals, (std::vector<long long>{3 * 60000, 3 * 60000}));
      EXPECT_EQ(accounts_.checks, 2);
    }
    EXPECT_FALSE(form_->state.DoubleClickCheck);
  }
}

// The user's hand while a balloon shows: `step` is looked at every 30 ms from whatever message
// loop runs then (the balloon's, the character's menu, a dialog's, the system's move loop) and
// returns false once the user is done. Each action is posted, so that the loop it opens runs
// in the loop that is already there, as a real click's would.
std::function<bool()>* userHand = nullptr;
void CALLBACK HandTick(HWND, UINT, UINT_PTR, DWORD) {
  static bool inside = false;
  if (userHand == nullptr || inside) return;
  inside = true;
  if (!(*userHand)()) userHand = nullptr;
  inside = false;
}

HWND VisibleMenu() {
  const HWND menu = FindWindowW(L"#32768", nullptr);
  return menu != nullptr && IsWindowVisible(menu) ? menu : nullptr;
}

// Chooses the menu's entry `fromTheEnd` places up from the bottom (1 is 終了) with the keys.
void ChooseFromTheEnd(HWND menu, int fromTheEnd) {
  for (int i = 0; i < fromTheEnd; ++i) PostMessageW(menu, WM_KEYDOWN, VK_UP, 0);
  PostMessageW(menu, WM_KEYDOWN, VK_RETURN, 0);
}

bool InMoveLoop() {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  return GetGUIThreadInfo(GetCurrentThreadId(), &info) && (info.flags & GUI_INMOVESIZE) != 0;
}

int LeftInFile(const std::string& ini) {
  const std::string text = test::ReadFile(ini);
  const std::size_t at = text.find("Left=");
  return at == std::string::npos ? -1 : std::stoi(text.substr(at + 5));
}

class BalloonHandTest : public CycleBalloonTest {
 protected:
  explicit BalloonHandTest(bool quitOnDestroy = false) : CycleBalloonTest(quitOnDestroy) {}

  // Runs a mail check whose balloon stays until `hand` is done and closes it, or, should the
  // hand get stuck, until every window it opened is shut after a few seconds.
  void CheckWithBalloon(std::function<bool(TFormMessage&)> hand) {
    form_->settings.app.LeftButton = 2;  // a click closes the balloon
    int ticks = 0;
    TFormMessage* balloon = nullptr;
    std::function<bool()> user = [&] {
      if (++ticks > 300) {
        ADD_FAILURE() << "the hand got stuck";
        EndMenu();
        if (const HWND dialog = FindWindowW(nullptr, L"バージョン情報")) PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        if (balloon != nullptr) Click(*balloon);
        return false;
      }
      return hand(*balloon);
    };
    onShown_ = [&](TFormMessage& shown) {
      balloon = &shown;
      userHand = &user;
    };
    const UINT_PTR timer = SetTimer(nullptr, 0, 30, HandTick);
    form_->cycle().MailTimerTimer();
    KillTimer(nullptr, timer);
    userHand = nullptr;
  }

  std::string Ini() const { return data_.path() + kSettingsFileName; }
};

// The menu opens over the balloon and its command runs there: the version dialog, with the
// mail timer off and its name set. A timer check or a double-click that reaches the
// character inside the dialog starts no second check: the first is still busy in its balloon.
TEST_F(BalloonHandTest, TheMenuOpensAndItsCommandRunsWhileTheBalloonShows) {
  int step = 0;
  bool menuSeen = false, balloonUnderDialog = false, timerInDialog = true;
  std::string nameInDialog;
  CheckWithBalloon([&](TFormMessage& balloon) {
    switch (step) {
      case 0:
        PostMessageW(form_->hwnd(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(10, 10));
        ++step;
        return true;
      case 1:
        if (const HWND menu = VisibleMenu()) {
          menuSeen = true;
          ChooseFromTheEnd(menu, 3);  // 終了, ヘルプ, バージョン情報
          ++step;
        }
        return true;
      case 2:
        if (FindWindowW(nullptr, L"バージョン情報") != nullptr) {
          nameInDialog = form_->state.OpenDialogName;
          timerInDialog = form_->Enabled();
          balloonUnderDialog = IsWindowVisible(balloon.hwnd()) != FALSE;
          PostMessageW(form_->hwnd(), WM_TIMER, 2, 0);  // the main window's mail timer
          PostMessageW(form_->hwnd(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(10, 10));
          ++step;
        }
        return true;
      case 3:
        PostMessageW(FindWindowW(nullptr, L"バージョン情報"), WM_COMMAND, IDCANCEL, 0);
        ++step;
        return true;
      default:
        if (FindWindowW(nullptr, L"バージョン情報") != nullptr) return true;
        EXPECT_TRUE(form_->state.OpenDialogName.empty());
        Click(balloon);
        return false;
    }
  });
  EXPECT_TRUE(menuSeen);
  EXPECT_EQ(nameInDialog, "FormVersion");
  EXPECT_FALSE(timerInDialog);
  EXPECT_TRUE(balloonUnderDialog);
  EXPECT_EQ(shown_, 1);
  EXPECT_EQ(accounts_.checks, 1) << "a check started inside the balloon";
  EXPECT_FALSE(form_->state.CheckRunning);
  EXPECT_TRUE(form_->Enabled());
}

// A drag of the character while its balloon shows moves it sideways, with the system's move
// loop inside the balloon's, and "Left" reaches the file once, when the drag is over.
TEST_F(BalloonHandTest, DraggingTheCharacterWhileTheBalloonShowsWritesLeftOnce) {
  const RECT before = [&] {
    RECT r{};
    GetWindowRect(form_->hwnd(), &r);
    return r;
  }();
  const int fileLeftBefore = LeftInFile(Ini());
  ASSERT_EQ(fileLeftBefore, before.left);
  const POINT grab{before.left + 10, before.top + 10};
  int step = 0;
  bool moveLoopSeen = false;
  int fileLeftDuringDrag = -1, fileLeftAfterDrag = -1, fileLeftAfterNextMove = -1;
  CheckWithBalloon([&](TFormMessage& balloon) {
    switch (step) {
      case 0:
        SetCursorPos(grab.x, grab.y);
        PostMessageW(form_->hwnd(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(10, 10));
        ++step;
        return true;
      case 1:
        if (InMoveLoop()) {
          moveLoopSeen = true;
          // Far up as well: only the sideways part may count.
          SetCursorPos(grab.x + 80, grab.y - 200);
          PostMessageW(form_->hwnd(), WM_MOUSEMOVE, MK_LBUTTON, 0);
          ++step;
        }
        return true;
      case 2:
        fileLeftDuringDrag = LeftInFile(Ini());
        PostMessageW(form_->hwnd(), WM_LBUTTONUP, 0, 0);
        ++step;
        return true;
      case 3:
        if (InMoveLoop()) return true;
        fileLeftAfterDrag = LeftInFile(Ini());
        // Another pointer move over the character at rest writes nothing: a Left put into the
        // file by hand stays there.
        WriteLeftSetting(Ini(), 777);
        PostMessageW(form_->hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(12, 12));
        ++step;
        return true;
      default:
        fileLeftAfterNextMove = LeftInFile(Ini());
        SetCursorPos(0, 0);
        Click(balloon);
        return false;
    }
  });
  ASSERT_TRUE(moveLoopSeen) << "the drag never started";
  RECT after{};
  GetWindowRect(form_->hwnd(), &after);
  EXPECT_EQ(after.left, before.left + 80);
  EXPECT_EQ(after.top, before.top) << "the character left the taskbar";
  EXPECT_EQ(fileLeftDuringDrag, fileLeftBefore) << "written while the drag went on";
  EXPECT_EQ(fileLeftAfterDrag, after.left);
  EXPECT_EQ(form_->settings.app.Left, after.left);
  EXPECT_EQ(fileLeftAfterNextMove, 777) << "written again for the same place";
  EXPECT_EQ(shown_, 1);
  EXPECT_EQ(accounts_.checks, 1);
  EXPECT_TRUE(form_->Enabled());
}

// The real program ends its message loop when the character goes (quitOnDestroy).
class BalloonExitTest : public BalloonHandTest {
 protected:
  BalloonExitTest() : BalloonHandTest(/*quitOnDestroy=*/true) {}
};

// 終了 from the menu over the balloon ends the program as it does otherwise: the character and
// the balloon are gone, the message loop is told to end, nothing is logged, and the settings
// file is as the last save left it (an exit writes nothing).
TEST_F(BalloonExitTest, ExitFromTheMenuWhileTheBalloonShowsEndsTheProgram) {
  const std::string iniBefore = test::ReadFile(Ini());
  const HWND character = form_->hwnd();
  int step = 0;
  CheckWithBalloon([&](TFormMessage&) {
    if (step == 0) {
      PostMessageW(character, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(10, 10));
      ++step;
      return true;
    }
    const HWND menu = VisibleMenu();
    if (menu == nullptr) return true;
    ChooseFromTheEnd(menu, 1);
    return false;
  });
  MSG quit{};
  const bool quitPosted = PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE;
  EXPECT_TRUE(quitPosted) << "the program's message loop would go on";
  EXPECT_TRUE(form_->Exiting);
  EXPECT_FALSE(IsWindow(character));
  EXPECT_EQ(FindWindowW(L"TFormMessage", nullptr), nullptr) << "the balloon outlived the program";
  EXPECT_EQ(shown_, 1);
  EXPECT_EQ(accounts_.checks, 1) << "the balloon's end started another check";
  EXPECT_FALSE(form_->state.CheckRunning);
  EXPECT_EQ(test::ReadFile(Ini()), iniBefore);
  EXPECT_EQ(test::ReadFile(data_.path() + kErrorLogFileName), "");
}

}  // namespace
}  // namespace pelimo
