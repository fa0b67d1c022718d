// The menu's "各種設定" on the real main window: the password gate, the dialog, and what
// the character looks like afterwards.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <sstream>

#include "core/files.h"
#include "tests/support/win32_files.h"
#include "ui/win32/main_window/form_main.h"
#include "ui/win32/main_window/real_services.h"
#include "ui/win32/settings/account_page.h"
#include "ui/win32/settings/form_password.h"
#include "platform/win32/wide.h"
#include "ui/win32/settings/form_settei.h"
#include "ui/win32/settings/settings_pages.h"

namespace pelimo {
namespace {

// Records every shown text and answers each yes/no question with no; tests read shown to prove
// nothing was said.
class Answers : public Prompts {
 public:
  void Show(MessageKind, std::string_view text) override { shown.emplace_back(text); }
  bool AskYesNo(std::string_view) override { return false; }
  std::vector<std::string> shown;
};
// Makes account checks do nothing, for tests that keep realAccounts false.
class NoChecks : public AccountChecker {
 public:
  void CheckAccount(int) override {}
};
// Records the balloon text from the form's state instead of showing anything; state stays null
// until Start points it at the form.
class NoBalloon : public BalloonWindow {
 public:
  void ShowModal() override {
    if (state != nullptr) texts.push_back(state->BalloonText);
  }
  CycleState* state = nullptr;
  std::vector<std::string> texts;
};
class Connected : public ConnectionQuery {
 public:
  bool IsConnected() override { return true; }
};
class NoWait : public PumpingWait {
 public:
  void Wait(int) override {}
};
class NoChooser : public PictureChooser {
 public:
  std::optional<std::string> Choose(HWND, const std::string&, const std::string&) override {
    return std::nullopt;
  }
};

// What the user does while the menu command runs: called every 30 ms with the windows that
// are up, until it says it is done.
std::function<bool()>* userActions = nullptr;
// Timer callback run by whichever modal loop is active; it stops the timer and clears userActions
// when the action returns true or none is set, so a timer left over after OpenSettings ends itself
// on its next tick.
void CALLBACK UserTick(HWND, UINT, UINT_PTR timer, DWORD) {
  if (userActions == nullptr || (*userActions)()) {
    ::KillTimer(nullptr, timer);
    userActions = nullptr;
  }
}

BOOL CALLBACK FindSlider(HWND child, LPARAM found) {
  // EnumChildWindows walks all descendants, so the slider is found inside the dialog's pages; the
  // last control with that id wins, and enumeration always continues.
  if (::GetDlgCtrlID(child) == kAlphaBar) *reinterpret_cast<HWND*>(found) = child;
  return TRUE;
}

// The account tab shown (the first one when the dialog opens).
BOOL CALLBACK FindAccountTab(HWND child, LPARAM found) {
  // Every account tab has a field with id kEdtID; only the one on a visible tab counts, and
  // returning FALSE stops at the first such match.
  if (::GetDlgCtrlID(child) == kEdtID && ::IsWindowVisible(::GetParent(child))) {
    *reinterpret_cast<HWND*>(found) = ::GetParent(child);
    return FALSE;
  }
  return TRUE;
}

// BM_CLICK is sent, so the button's handler has run, including any modal window it opens and
// closes, by the time Click returns.
void Click(HWND parent, int id) { ::SendMessageW(::GetDlgItem(parent, id), BM_CLICK, 0, 0); }

class GateTest : public ::testing::Test {
 protected:
  GateTest() : data_("gate") {}

  // Writes Pelm.ini as a fixed [UserData] start, then the caller's lines (each ending in \r\n),
  // then Version=178 last, and builds the real main window on stub services; realAccounts leaves
  // out the account checker stub.
  void Start(const std::string& ini, bool realAccounts = false) {
    test::WriteFile(data_.path() + "Pelm.ini",
                    "[UserData]\r\nLeft=100\r\nAlphaLevel=100\r\nMostTop=1\r\n" + ini + "Version=178\r\n");
    FormMainOptions options;
    options.prompts = &prompts_;
    options.chooser = &chooser_;
    options.accounts = realAccounts ? nullptr : &accounts_;
    options.connection = &connection_;
    options.wait = &wait_;
    options.balloon = &balloon_;
    options.dataFolder = data_.path();
    options.firstActivation = false;
    options.quitOnDestroy = false;
    form_ = std::make_unique<TFormMain>(::GetModuleHandleW(nullptr), std::move(options));
    real_.emplace(*form_);
    // The balloon stub must see the form's state before any check can show a balloon.
    balloon_.state = &form_->state;
    ASSERT_NE(form_->Create(), nullptr);
    // Lets the creation messages run before a test sends menu commands.
    test::Pump();
  }

  // Chooses "各種設定" from the menu while `user` acts on the windows that come up.
  void OpenSettings(std::function<bool()> user) {
    // SendMessageW returns only when the menu command is over, prompt and dialog included; the 30
    // ms thread timer fires inside their modal loops and runs user there. userActions points at
    // this call's parameter, so it is cleared before that goes out of scope.
    userActions = &user;
    ::SetTimer(nullptr, 0, 30, UserTick);
    ::SendMessageW(form_->hwnd(), WM_COMMAND, kCmdSettings, 0);
    userActions = nullptr;
  }

  // Reads the layered window's alpha; AlphaLevel=100 in the ini shows as 155 and the slider at 250
  // as 5, each 255 minus the level.
  BYTE Alpha() const {
    BYTE alpha = 0;
    DWORD flags = 0;
    ::GetLayeredWindowAttributes(form_->hwnd(), nullptr, &alpha, &flags);
    return alpha;
  }

  test::TempFolder data_;
  Answers prompts_;
  NoChooser chooser_;
  NoChecks accounts_;
  Connected connection_;
  NoWait wait_;
  NoBalloon balloon_;
  std::optional<RealServices> real_;
  std::unique_ptr<TFormMain> form_;
};

// Each refused entry must close the prompt with no dialog, no message and the form enabled again;
// the comparison is case-sensitive, so "gate" is refused for "Gate".
TEST_F(GateTest, RefusedEntriesOpenNothingAndSayNothing) {
  Start("OpenPassWord_FG=1\r\nOpenPassWord=Gate\r\n");
  const struct {
    const char* name;
    const wchar_t* typed;
    int button;
  } cases[] = {{"wrong", L"wrong", IDOK},
               {"other letter case", L"gate", IDOK},
               {"empty", L"", IDOK},
               {"right but cancelled", L"Gate", IDCANCEL}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bool asked = false;
    bool dialogSeen = false;
    OpenSettings([&] {
      // Checked on every tick, before the prompt is looked for, so a dialog that shows at any
      // point is noticed.
      if (::FindWindowW(nullptr, L"各種設定") != nullptr) dialogSeen = true;
      const HWND prompt = ::FindWindowW(nullptr, L"パスワード入力");
      // Returning false keeps the timer going until the prompt is up.
      if (prompt == nullptr) return false;
      asked = true;
      EXPECT_FALSE(form_->Enabled());  // the mail timer waits while the user types
      ::SetDlgItemTextW(prompt, TFormPassWord::kEditPassWord, c.typed);
      Click(prompt, c.button);
      return true;
    });
    EXPECT_TRUE(asked);
    EXPECT_FALSE(dialogSeen);
    EXPECT_EQ(::FindWindowW(nullptr, L"各種設定"), nullptr);
    EXPECT_TRUE(form_->Enabled());
    EXPECT_TRUE(prompts_.shown.empty());
  }
}

TEST_F(GateTest, NoQuestionWithoutAStoredPasswordOrWithTheSwitchOff) {
  // An empty stored password and a switch of 0 must each open the dialog with no question.
  for (const char* ini : {"OpenPassWord_FG=1\r\nOpenPassWord=\r\n", "OpenPassWord_FG=0\r\nOpenPassWord=Gate\r\n"}) {
    SCOPED_TRACE(ini);
    // The previous case's form goes before Start builds a new one on a fresh ini.
    form_.reset();
    Start(ini);
    bool asked = false;
    bool opened = false;
    OpenSettings([&] {
      if (::FindWindowW(nullptr, L"パスワード入力") != nullptr) asked = true;
      const HWND dialog = ::FindWindowW(nullptr, L"各種設定");
      if (dialog == nullptr) return false;
      opened = true;
      Click(dialog, IDCANCEL);
      return true;
    });
    EXPECT_FALSE(asked);
    EXPECT_TRUE(opened);
  }
}

TEST_F(GateTest, TheRightPasswordOpensTheDialogAndCancelPutsTheTransparencyBack) {
  Start("OpenPassWord_FG=1\r\nOpenPassWord=Gate\r\n");
  // AlphaLevel=100 from Start's ini.
  ASSERT_EQ(Alpha(), 155);
  bool opened = false;
  OpenSettings([&] {
    if (const HWND prompt = ::FindWindowW(nullptr, L"パスワード入力")) {
      ::SetDlgItemTextW(prompt, TFormPassWord::kEditPassWord, L"Gate");
      Click(prompt, IDOK);
      // False keeps ticking: the dialog opens only after the prompt closes, on a later tick.
      return false;
    }
    const HWND dialog = ::FindWindowW(nullptr, L"各種設定");
    if (dialog == nullptr) return false;
    opened = true;
    EXPECT_EQ(form_->state.OpenDialogName, "FormSettei");
    EXPECT_FALSE(form_->Enabled());
    // The slider moved: the character shows it at once.
    HWND slider = nullptr;
    ::EnumChildWindows(dialog, FindSlider, reinterpret_cast<LPARAM>(&slider));
    EXPECT_NE(slider, nullptr);
    ::SendMessageW(slider, TBM_SETPOS, TRUE, 250);
    ::SendMessageW(::GetParent(slider), WM_HSCROLL, TB_ENDTRACK, reinterpret_cast<LPARAM>(slider));
    // TBM_SETPOS alone does not notify the page, so the WM_HSCROLL with TB_ENDTRACK sent to the
    // slider's parent stands for a finished drag; 250 gives 255 - 250 = 5.
    EXPECT_EQ(Alpha(), 5);
    Click(dialog, IDCANCEL);
    return true;
  });
  EXPECT_TRUE(opened);
  // Cancel puts back the alpha the settings had before the dialog.
  EXPECT_EQ(Alpha(), 155);
  EXPECT_EQ(form_->state.OpenDialogName, "");
  EXPECT_TRUE(form_->Enabled());
}

TEST_F(GateTest, AReminderConfirmedInTheDialogIsKnownAfterwards) {
  // The sound file only has to exist, because the dialog's OK wants the configured wave file to be
  // there.
  test::WriteFile(data_.path() + "ring.wav", "RIFF");
  Start("Sound=" + data_.path() + "ring.wav\r\n");
  // Written after Start, with ScheduleList then emptied, so the row can only come back through the
  // dialog's OK.
  test::WriteFile(data_.path() + "Schedule.lst", "07:05C    a\r\n");
  form_->ScheduleList.clear();
  OpenSettings([&] {
    const HWND dialog = ::FindWindowW(nullptr, L"各種設定");
    if (dialog == nullptr) return false;
    Click(dialog, TFormSettei::kBtnOK);
    return true;
  });
  EXPECT_EQ(form_->ScheduleList, std::vector<std::string>{"07:05C    a"});
}

// The loopback Dovecot's ports, written by the fixture CTest starts (tests/win32/settei/
// extra.cmake); empty when it does not run.
std::map<std::string, std::string> DovecotFacts() {
  // Each line loses a trailing \r so that CRLF files split cleanly at the first '='; lines without
  // '=' are skipped.
  std::map<std::string, std::string> facts;
  std::istringstream in(test::ReadFile(
      test::WinePath(std::string(PELIMO_BINARY_DIR) + "/tests/win32/settei/dovecot/ports.txt")));
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t eq = line.find('=');
    if (eq != std::string::npos) facts[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return facts;
}

TEST_F(GateTest, AnAccountTypedIntoTheDialogIsTheOneTheNextCheckReads) {
  const auto facts = DovecotFacts();
  // Without a pop3 line the test is skipped rather than failed.
  if (!facts.count("pop3")) GTEST_SKIP() << "needs the loopback Dovecot of win32_settei_dovecot_start";
  test::WriteFile(data_.path() + "ring.wav", "RIFF");
  // realAccounts leaves out the checker stub, so the later MailChecking has to reach the loopback
  // server for the balloon to name the message.
  Start("Sound=" + data_.path() + "ring.wav\r\n", /*realAccounts=*/true);
  OpenSettings([&] {
    const HWND dialog = ::FindWindowW(nullptr, L"各種設定");
    if (dialog == nullptr) return false;
    HWND page = nullptr;
    ::EnumChildWindows(dialog, FindAccountTab, reinterpret_cast<LPARAM>(&page));
    // The fields are set by id on the visible account tab; the port comes from the fixture's file.
    EXPECT_NE(page, nullptr);
    ::SetDlgItemTextW(page, kEdtID, L"自宅");
    ::SetDlgItemTextW(page, kEdtPOP3, L"127.0.0.1");
    ::SetDlgItemTextW(page, kEdtUserNM, L"alice");
    ::SetDlgItemTextW(page, kEdtPassWord, L"alice-pass");
    ::SetDlgItemTextW(page, kEdtMailPort, win32::ToWide(facts.at("pop3")).c_str());
    Click(dialog, TFormSettei::kBtnOK);
    return true;
  });
  EXPECT_EQ(::FindWindowW(nullptr, L"各種設定"), nullptr);
  // The typed host must be in account 1 of the form's settings once OK has closed the dialog.
  EXPECT_EQ(form_->settings.Account(1).Host, "127.0.0.1");
  // Run directly instead of waiting for the timer; the balloon stub then holds the text, which
  // must name the account and carry a subject from the fixture's mailbox.
  form_->cycle().MailChecking();
  ASSERT_FALSE(balloon_.texts.empty());
  EXPECT_NE(balloon_.texts.back().find("自宅"), std::string::npos) << balloon_.texts.back();
  EXPECT_NE(balloon_.texts.back().find("会議の議事録について"), std::string::npos)
      << balloon_.texts.back();
}

}  // namespace
}  // namespace pelimo
