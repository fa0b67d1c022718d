// The real balloon shown by the real main window's check cycle: closing until new mail
// arrives, and the display time of a double-click check.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

#include "../../portable/balloonwin/fakes.h"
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
  CycleBalloonTest() : data_(::testing::UnitTest::GetInstance()->current_test_info()->name()) {
    test::WriteFile(data_.path() + "Pelm.ini", "[UserData]\r\nLeft=300\r\n");
    FormMainOptions options;
    options.accounts = &accounts_;
    options.connection = &connection_;
    options.wait = &wait_;
    options.balloon = &late_;
    options.dataFolder = data_.path();
    options.firstActivation = false;
    options.quitOnDestroy = false;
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

  static void Click(TFormMessage& form) { SendMessageW(form.labelWindow(), WM_LBUTTONUP, 0, MAKELPARAM(4, 4)); }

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
  form_->settings.App.LeftButton = 3;
  onShown_ = [&](TFormMessage& form) {
    EXPECT_TRUE(form.mailTimerRunning());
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
  form_->settings.App.LeftButton = 2;
  bool enabled = false;
  onShown_ = [&](TFormMessage& form) {
    enabled = IsWindowEnabled(form_->hwnd()) != FALSE;
    PostMessageW(form_->hwnd(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(10, 10));
    PostMessageW(form_->hwnd(), WM_TIMER, 2, 0);  // the main window's mail timer
    PostMessageW(form.labelWindow(), WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
  };
  form_->cycle().MailTimerTimer();
  EXPECT_TRUE(enabled) << "the balloon shut the character off";
  EXPECT_EQ(shown_, 1);
  EXPECT_EQ(accounts_.checks, 1);
  EXPECT_FALSE(form_->state.CheckRunning);
  EXPECT_TRUE(form_->Enabled());
}

TEST_F(CycleBalloonTest, DoubleClickBalloonWithItsOwnDisplayTimeIsNotRepeated) {
  form_->settings.App.DblTime = 5;
  form_->settings.App.Kankaku = 3;
  for (int dblTimeFG : {1, 0}) {
    SCOPED_TRACE(dblTimeFG);
    form_->settings.App.DblTimeFG = dblTimeFG;
    form_->settings.App.LeftButton = 2;
    shown_ = 0;
    accounts_.checks = 0;
    std::vector<long long> intervals;
    onShown_ = [&](TFormMessage& form) {
      intervals.push_back(form.mailTimerIntervalMs());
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

}  // namespace
}  // namespace pelimo
