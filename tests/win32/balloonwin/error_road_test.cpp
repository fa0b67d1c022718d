// An error that leaves a handler of the label, deep inside the balloon's modal loop, under
// the real main window: a read-only Pelm.ini, a left click on the mail balloon, "start
// without asking" ticked in the question. The failed save reaches LogAppException (one line
// in the error log), the balloon closes, and the character checks again as before.
#include <gtest/gtest.h>

#include <string>

#include "../../portable/balloonwin/fakes.h"
#include "core/errorlog/error_log.h"
#include "core/settings/settings_file.h"
#include "support.h"
#include "ui/win32/balloon/ask_with_check_box.h"
#include "ui/win32/main_window/form_main.h"
#include "ui/win32/main_window/real_services.h"
#include "platform/win32/wide.h"

namespace pelimo {
namespace {

class OneMail : public AccountChecker {
 public:
  void CheckAccount(int account) override {
    if (account != 1) return;
    ++checks;
    state->CurrentMessageIds[1] = "<a@example.jp>";
    RecordAccountResult(*state, 1, 1, 0, "<BR>　<U>差出人 様</U>  <BR>　『件名』<BR>");
    state->AccountsWithMail = "1" + state->AccountsWithMail;
  }
  CycleState* state = nullptr;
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

struct Search {
  const wchar_t* className;
  HWND found;
};

BOOL CALLBACK NoteWindowOfClass(HWND hwnd, LPARAM p) {
  auto* s = reinterpret_cast<Search*>(p);
  wchar_t cls[32] = {};
  GetClassNameW(hwnd, cls, 32);
  if (lstrcmpW(cls, s->className) == 0 && IsWindowVisible(hwnd)) {
    s->found = hwnd;
    return FALSE;
  }
  return TRUE;
}

HWND FindThreadWindow(const wchar_t* className) {
  Search search{className, nullptr};
  EnumThreadWindows(GetCurrentThreadId(), NoteWindowOfClass, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

void CALLBACK CloseTheBalloon(HWND, UINT, UINT_PTR, DWORD) {
  if (const HWND balloon = FindThreadWindow(L"TFormMessage")) PostMessageW(balloon, WM_CLOSE, 0, 0);
}

// What the user does, played by a timer of this thread: a left click on the balloon's text
// once it shows, then in the question a tick in the check box and "No".
int userClicks = 0;
int userAnswers = 0;
void CALLBACK PlayTheUser(HWND, UINT, UINT_PTR, DWORD) {
  if (userClicks == 0) {
    if (const HWND balloon = FindThreadWindow(L"TFormMessage")) {
      ++userClicks;
      PostMessageW(GetWindow(balloon, GW_CHILD), WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
    }
    return;
  }
  if (const HWND box = FindThreadWindow(L"#32770")) {
    ++userAnswers;
    SendMessageW(GetDlgItem(box, kAskCheckBoxId), BM_CLICK, 0, 0);
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDNO, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(box, IDNO)));
  }
}

TEST(ErrorRoad, AFailedSaveInsideTheBalloonIsLoggedAndTheProgramRunsOn) {
  test::TempFolder data("ErrorRoad");
  OneMail accounts;
  AlwaysConnected connection;
  NoWait wait;
  FormMainOptions options;
  options.accounts = &accounts;
  options.connection = &connection;
  options.wait = &wait;
  options.dataFolder = data.path();
  options.firstActivation = false;
  options.quitOnDestroy = false;
  std::optional<RealServices> real;  // the message boxes and the balloon, outliving the form
  TFormMain form(GetModuleHandleW(nullptr), std::move(options));
  real.emplace(form);
  ASSERT_NE(form.Create(), nullptr);
  accounts.state = &form.state;

  // A mail program that exists, so the question is asked; then the file is made read-only.
  const std::string mailer = data.path() + "mailer.exe";
  test::WriteFile(mailer, "MZ");
  form.settings.Account(1).MailerPath = mailer;
  form.settings.app.LeftButton = kActionStartMailPrograms;
  form.settings.app.MailDialog = 0;
  const std::string ini = data.path() + kSettingsFileName;
  ASSERT_TRUE(Ini_Write(ini, form.settings, 0, data.path()).ok());
  const std::string before = test::ReadFile(ini);
  ASSERT_TRUE(SetFileAttributesW(win32::ToWide(ini).c_str(), FILE_ATTRIBUTE_READONLY));

  userClicks = userAnswers = 0;
  const UINT_PTR timer = SetTimer(nullptr, 0, 50, PlayTheUser);
  form.cycle().ImageDblClick();
  KillTimer(nullptr, timer);
  SetFileAttributesW(win32::ToWide(ini).c_str(), FILE_ATTRIBUTE_NORMAL);

  EXPECT_EQ(userClicks, 1);
  EXPECT_EQ(userAnswers, 1);
  EXPECT_EQ(FindThreadWindow(L"TFormMessage"), nullptr);
  EXPECT_EQ(test::ReadFile(ini), before);
  const std::string log = test::ReadFile(data.path() + kErrorLogFileName);
  EXPECT_EQ(log.find("\r\n"), std::string::npos) << "one entry: " << log;
  EXPECT_NE(log.find(kSettingsFileName), std::string::npos) << log;
  // Re-armed: the mail timer runs, no check is marked running, the character takes clicks.
  EXPECT_TRUE(form.Enabled());
  EXPECT_FALSE(form.state.CheckRunning);
  EXPECT_TRUE(IsWindowEnabled(form.hwnd()));

  // And the next check shows its balloon as before (closed here by the close message).
  const UINT_PTR closer = SetTimer(nullptr, 0, 50, CloseTheBalloon);
  form.cycle().ImageDblClick();
  KillTimer(nullptr, closer);
  EXPECT_EQ(accounts.checks, 2);
  EXPECT_EQ(test::ReadFile(data.path() + kErrorLogFileName), log);
}

}  // namespace
}  // namespace pelimo
