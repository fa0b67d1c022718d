// The main window running inside the test program, driven through real window messages.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "core/files.h"
#include "core/text/cp932.h"
#include "test_support.h"
#include "platform/win32/wide.h"
#include "ui/win32/main_window/character.h"
#include "ui/win32/main_window/form_main.h"
#include "ui/win32/main_window/real_services.h"

namespace pelimo {
namespace {

using test::FileLines;
using test::Pump;
using test::ReadFile;
using test::SourceFile;

// Stands in for the real account checks: it counts each call per account number and then runs the
// test's hook, so a hook already sees its own call counted.
class ScriptedAccounts : public AccountChecker {
 public:
  void CheckAccount(int account) override {
    // Indexes the seven-slot array directly; the tests here use accounts 1 to 6.
    ++checks[account];
    if (onCheck) onCheck(account);
  }
  std::function<void(int)> onCheck;
  int checks[7] = {};
};

// Stands in for the balloon. It keeps each text it would have shown and empties the form's balloon
// text, as a real showing would.
class CountingBalloon : public BalloonWindow {
 public:
  void ShowModal() override {
    ++shown;
    // state must already point at the form's CycleState; Start sets it right after building the
    // form.
    texts.push_back(std::move(state->BalloonText));
    state->BalloonText.clear();
  }
  CycleState* state = nullptr;
  int shown = 0;
  std::vector<std::string> texts;
};

RECT WindowRect(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  return r;
}

// The shape the window system holds for the window; ERROR when it has none.
int RegionKind(HWND hwnd, POINT probe = {-1, -1}, bool* probeInside = nullptr) {
  // An empty region for GetWindowRgn to fill. When the window has no region the call returns
  // ERROR, the region stays empty, and any probe reads as outside.
  HRGN rgn = CreateRectRgn(0, 0, 0, 0);
  const int kind = GetWindowRgn(hwnd, rgn);
  // The probe is in window coordinates, the space the window region uses.
  if (probeInside != nullptr) *probeInside = PtInRegion(rgn, probe.x, probe.y) != FALSE;
  DeleteObject(rgn);
  return kind;
}

// The window should hang one pixel over the taskbar's top edge. For example, with the taskbar at y
// 1040 and a height of 70, top is 971 and bottom is 1041. With no taskbar, or a taskbar at the top
// of the screen (r.top not above 0), the screen height takes its place.
int ExpectedTop(int height) {
  HWND tray = FindWindowW(L"Shell_TrayWnd", nullptr);
  RECT r{};
  if (tray != nullptr && GetWindowRect(tray, &r) && r.top > 0) return r.top - height + 1;
  return GetSystemMetrics(SM_CYSCREEN) - height + 1;
}

bool IsTopmost(HWND hwnd) { return (GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

class FormTest : public ::testing::Test {
 protected:
  // Each test gets its own data folder, named after the test, for Pelm.ini and _Error.txt.
  FormTest() : data_(::testing::UnitTest::GetInstance()->current_test_info()->name()) {}

  // A daily reminder for the current minute, then the tick that shows it; tried once more
  // when the minute turned in between.
  void TickWithReminderOfThisMinute(const std::string& text) {
    // A second try covers a minute that turns between building the entry and the tick, which would
    // leave the reminder unmatched.
    for (int attempt = 0; attempt < 2; ++attempt) {
      SYSTEMTIME t{};
      GetLocalTime(&t);
      char time[16];
      // Builds the entry's time part from the current local hour and minute; the text follows it
      // directly.
      snprintf(time, sizeof time, "%02d:%02dA    ", t.wHour, t.wMinute);
      form_->ScheduleList = {time + text};
      // Resets the last minute shown, so this minute counts as not yet reminded.
      form_->LastReminderMinute = "--:--";
      form_->TimerTimer();
      if (balloon_.shown == 1) break;
    }
  }

  // A settings file of today's form: with "Left" (a file without it counts as an old,
  // wholly scrambled one) and "Version".
  void Start(std::string iniBody) { Start(std::move(iniBody), [](FormMainOptions&) {}); }

  // adjust runs after the defaults are set, so a test can replace any of them. One example is
  // balloon = nullptr, which uses the real balloon.
  void Start(std::string iniBody, const std::function<void(FormMainOptions&)>& adjust) {
    // Any file without Left gets Left=100, so it is never taken for an old-form file.
    if (iniBody.find("Left=") == std::string::npos) iniBody += "Left=100\r\n";
    test::WriteFile(data_.path() + "Pelm.ini", "[UserData]\r\n" + iniBody + "Version=178\r\n");
    FormMainOptions options;
    options.prompts = &prompts_;
    options.chooser = &chooser_;
    options.accounts = &accounts_;
    options.connection = &connection_;
    options.wait = &wait_;
    options.balloon = &balloon_;
    options.dataFolder = data_.path();
    // The start-up wait is off unless a test turns it on through adjust.
    options.firstActivation = false;
    options.quitOnDestroy = false;
    adjust(options);
    form_ = std::make_unique<TFormMain>(GetModuleHandleW(nullptr), std::move(options));
    // The real services are built on the finished form and live until after it, as the member
    // order below ensures.
    real_.emplace(*form_);
    // Wired before Create, so every balloon the form shows from here on can find its state.
    balloon_.state = &form_->state;
    // A failed Create ends only Start; hwnd_ then stays null.
    ASSERT_NE(form_->Create(), nullptr);
    hwnd_ = form_->hwnd();
    // No stray mouse moves over the character while a test runs.
    SetCursorPos(0, 0);
    Pump();
  }

  // Destroys the window first, then pumps, so messages queued by the destruction are handled
  // before the next test.
  void TearDown() override {
    form_.reset();
    Pump(5);
  }

  std::string Ini() const { return ReadFile(data_.path() + "Pelm.ini"); }
  // The error log's lines as UTF-8 (the file is CP932).
  std::vector<std::string> LogLines() const {
    std::vector<std::string> lines = FileLines(data_.path() + "_Error.txt");
    for (std::string& line : lines) line = Cp932ToUtf8(line);
    return lines;
  }

  test::TempFolder data_;
  test::RecordingPrompts prompts_;
  test::FixedChooser chooser_;
  ScriptedAccounts accounts_;
  test::FixedConnection connection_;
  test::NoWait wait_;
  CountingBalloon balloon_;
  // The rest real (the HTTP client and the rest of the internet services, the balloon where a
  // test asks for it); declared before the form, which uses them to its end.
  std::optional<RealServices> real_;
  std::unique_ptr<TFormMain> form_;
  HWND hwnd_ = nullptr;
};

TEST_F(FormTest, BitmapCharacterStandsOnTheTaskbarShaped) {
  Start("Left=300\r\nAlphaLevel=55\r\nMostTop=1\r\nGazouPath=" + SourceFile("tests/fixtures/mainwin/small.bmp") + "\r\n");
  const RECT r = WindowRect(hwnd_);
  EXPECT_EQ(r.left, 300);
  // 64 is the width of small.bmp; the window is 2 pixels wider than the picture.
  EXPECT_EQ(r.right - r.left, 64 + 2);
  EXPECT_EQ(r.bottom - r.top, 70);
  EXPECT_EQ(r.top, ExpectedTop(70));
  EXPECT_EQ(form_->PictureWidth, 64);
  bool cornerInside = true, middleInside = false;
  // The corner lies outside the shaped region and the middle inside. That shows the region follows
  // the picture and not its rectangle.
  EXPECT_NE(RegionKind(hwnd_, {0, 0}, &cornerInside), ERROR);
  RegionKind(hwnd_, {32, 35}, &middleInside);
  EXPECT_FALSE(cornerInside);
  EXPECT_TRUE(middleInside);
  BYTE alpha = 0;
  DWORD flags = 0;
  ASSERT_TRUE(GetLayeredWindowAttributes(hwnd_, nullptr, &alpha, &flags));
  // The opacity is 255 minus AlphaLevel: 255 − 55 = 200.
  EXPECT_EQ(alpha, 200);
  EXPECT_TRUE(IsTopmost(hwnd_));
  EXPECT_EQ(form_->settings.app.AlphaLevel, 55);
  EXPECT_TRUE(form_->FirstActivation);
  EXPECT_TRUE(IsWindowVisible(hwnd_));
  EXPECT_EQ(ReadFile(data_.path() + "_Error.txt"), "") << "a clean start logs nothing";
}

TEST_F(FormTest, GifCharacterInAnyCaseKeepsItsRectangle) {
  // The same GIF under three spellings of the extension; each must be treated as a GIF.
  for (const char* name : {"a.gif", "b.GIF", "c.Gif"}) {
    SCOPED_TRACE(name);
    const std::string gif = data_.path() + name;
    ASSERT_TRUE(CopyFileNoOverwrite(SourceFile("tests/fixtures/mainwin/chara.gif"), gif));
    Start("MostTop=0\r\nGazouPath=" + gif + "\r\n");
    const RECT r = WindowRect(hwnd_);
    EXPECT_EQ(r.right - r.left, 80);
    EXPECT_EQ(r.bottom - r.top, 90);
    EXPECT_EQ(r.top, ExpectedTop(90));
    // A GIF character keeps no window region, unlike the bitmap one.
    EXPECT_EQ(RegionKind(hwnd_), ERROR);
    EXPECT_FALSE(IsTopmost(hwnd_));
    EXPECT_EQ(ReadFile(data_.path() + "_Error.txt"), "");
    // Destroys the window so the next pass starts a new form on the rewritten Pelm.ini.
    form_.reset();
  }
}

TEST_F(FormTest, MissingPictureFileLeavesTheBuiltInPicture) {
  Start("GazouPath=C:\\nowhere\\none.bmp\r\n");
  // 118 × 125 is the built-in picture's size, kept when the named file does not exist.
  EXPECT_EQ(form_->PictureWidth, 118);
  EXPECT_EQ(form_->PictureHeight, 125);
  EXPECT_NE(RegionKind(hwnd_), ERROR);
}

TEST_F(FormTest, UnreadablePictureFileLeavesTheBuiltInPictureInPlace) {
  Start("Left=250\r\nGazouPath=" + SourceFile("tests/fixtures/mainwin/broken.gif") + "\r\n");
  EXPECT_EQ(form_->PictureWidth, 118);
  EXPECT_EQ(WindowRect(hwnd_).left, 250);
  EXPECT_EQ(WindowRect(hwnd_).top, ExpectedTop(125));
  EXPECT_NE(RegionKind(hwnd_), ERROR);
  EXPECT_TRUE(form_->FirstActivation);
  // An unreadable file is logged once, naming the file, while a missing one (above) is not
  // expected to log.
  ASSERT_EQ(LogLines().size(), 1u);
  EXPECT_NE(LogLines()[0].find("broken.gif"), std::string::npos);
}

TEST_F(FormTest, DraggingMovesSidewaysOnly) {
  Start("Left=200\r\n");
  const RECT before = WindowRect(hwnd_);
  RECT proposed{before.left + 40, before.top - 300, before.right + 40, before.bottom - 300};
  // The handler rewrites the proposed rectangle in place: the sideways move survives, the vertical
  // one is undone.
  SendMessageW(hwnd_, WM_MOVING, 9, reinterpret_cast<LPARAM>(&proposed));
  EXPECT_EQ(proposed.left, before.left + 40);
  EXPECT_EQ(proposed.top, before.top);
  EXPECT_EQ(proposed.bottom, before.bottom);
}

TEST_F(FormTest, MouseMoveKeepsTheCharacterOnItsMonitorAndStoresLeft) {
  const int screen = GetSystemMetrics(SM_CXSCREEN);
  // Starting 50 pixels from the right edge puts most of the picture off screen.
  Start("Left=" + std::to_string(screen - 50) + "\r\n");
  SendMessageW(hwnd_, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  // The pointer event pulls the window back so it starts at screen − 118, and that value is
  // stored.
  EXPECT_EQ(WindowRect(hwnd_).left, screen - 118);
  EXPECT_NE(Ini().find("Left=" + std::to_string(screen - 118) + "\r\n"), std::string::npos) << Ini();
}

// The window's position is kept in memory as it moves; the file is written when the
// character stands somewhere new, once, and not for every move of the pointer over it.
TEST_F(FormTest, LeftIsWrittenOnceWhenTheCharacterHasMoved) {
  Start("Left=300\r\n");
  const int start = WindowRect(hwnd_).left;
  ASSERT_EQ(form_->settings.app.Left, start);
  // Rewrites Left in the file behind the form's back, leaving the value in memory alone. It relies
  // on the Left line that Start always writes.
  auto fileWithLeft = [&](int left) {
    std::string ini = Ini();
    const std::size_t at = ini.find("Left=");
    ini.replace(at, ini.find("\r\n", at) - at, "Left=" + std::to_string(left));
    test::WriteFile(data_.path() + "Pelm.ini", ini);
  };
  // A marker in the file shows whether anything was written.
  fileWithLeft(777);
  // The window has not moved, so the 777 marker must survive.
  SendMessageW(hwnd_, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  EXPECT_NE(Ini().find("Left=777\r\n"), std::string::npos) << "written without a move";

  // Where a drag ends: memory follows the window at once, the file at the next pointer event.
  SetWindowPos(hwnd_, nullptr, start + 120, WindowRect(hwnd_).top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_EQ(form_->settings.app.Left, start + 120);
  SendMessageW(hwnd_, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  EXPECT_NE(Ini().find("Left=" + std::to_string(start + 120) + "\r\n"), std::string::npos) << Ini();

  fileWithLeft(777);
  // Two more pointer events at the same place must leave the new marker untouched.
  SendMessageW(hwnd_, WM_MOUSEMOVE, 0, MAKELPARAM(6, 6));
  SendMessageW(hwnd_, WM_MOUSEMOVE, 0, MAKELPARAM(7, 7));
  EXPECT_NE(Ini().find("Left=777\r\n"), std::string::npos) << "written again for the same place";
  EXPECT_TRUE(LogLines().empty());
}

// A position that cannot be stored is logged once, and a check that is running stays as it
// is: no re-arming of the timers.
TEST_F(FormTest, ALeftThatCannotBeWrittenIsLoggedOnceAndLeavesTheCheckAlone) {
  Start("Left=300\r\n");
  const std::wstring ini = win32::ToWide(data_.path() + "Pelm.ini");
  // A folder in the file's place: no write can replace it, whoever runs the test.
  ASSERT_TRUE(DeleteFileW(ini.c_str()));
  ASSERT_TRUE(CreateDirectoryW(ini.c_str(), nullptr));
  // Simulates a check in progress: timer off and CheckRunning set. The failed writes must leave
  // both so.
  form_->Disable();
  form_->state.CheckRunning = true;
  const int start = WindowRect(hwnd_).left;
  // Three steps of 30 pixels: the value in memory ends at start + 90, however many writes fail.
  for (int step = 1; step <= 3; ++step) {
    SetWindowPos(hwnd_, nullptr, start + 30 * step, WindowRect(hwnd_).top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(hwnd_, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  }
  EXPECT_EQ(form_->settings.app.Left, start + 90);
  // Three failed writes produce a single log line.
  ASSERT_EQ(LogLines().size(), 1u);
  EXPECT_NE(LogLines()[0].find("Pelm.ini"), std::string::npos) << LogLines()[0];
  EXPECT_TRUE(form_->state.CheckRunning);
  EXPECT_FALSE(form_->Enabled());
  // Ends the simulated check and removes the folder before tear-down.
  form_->state.CheckRunning = false;
  RemoveDirectoryW(ini.c_str());
}

TEST_F(FormTest, WheelOverThePictureChangesTheOrderOnly) {
  Start("Left=400\r\nMostTop=0\r\n");
  const RECT r = WindowRect(hwnd_);
  // WM_MOUSEWHEEL carries screen coordinates; outside lies 50 pixels right of the window.
  const LPARAM inside = MAKELPARAM(r.left + 10, r.top + 10);
  const LPARAM outside = MAKELPARAM(r.right + 50, r.top + 10);
  EXPECT_FALSE(IsTopmost(hwnd_));
  SendMessageW(hwnd_, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), outside);
  EXPECT_FALSE(IsTopmost(hwnd_));
  SendMessageW(hwnd_, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), inside);
  EXPECT_TRUE(IsTopmost(hwnd_));
  // The negative delta is cast to WORD so it fits in the high word.
  SendMessageW(hwnd_, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), inside);
  EXPECT_FALSE(IsTopmost(hwnd_));
  // After turning the wheel down the character sits at the bottom of the z-order: skipping hidden
  // windows, nothing visible follows it.
  HWND below = GetWindow(hwnd_, GW_HWNDNEXT);
  while (below != nullptr && !IsWindowVisible(below)) below = GetWindow(below, GW_HWNDNEXT);
  EXPECT_EQ(below, nullptr) << "a visible window lies below the character";
  // The wheel changes only the order; the stored MostTop setting stays 0.
  EXPECT_EQ(form_->settings.app.MostTop, 0);
}

// Sets or clears the "down" bit (0x80) of one key in this thread's keyboard state, which
// GetKeyState then reports.
void SetModifier(int key, bool down) {
  BYTE keys[256];
  GetKeyboardState(keys);
  keys[key] = down ? 0x80 : 0;
  SetKeyboardState(keys);
}

TEST_F(FormTest, AltF4AloneIsIgnored) {
  Start("");
  // Repeat count 1 in the low word, a scan code in bits 16 to 23, and bit 29 (Alt held) for a
  // system key.
  const LPARAM altDown = 1 | (0x3E << 16) | (1 << 29);
  // Shift and Ctrl are cleared first, so a state left over from earlier does not change which
  // branch runs.
  SetModifier(VK_SHIFT, false);
  SetModifier(VK_CONTROL, false);
  SendMessageW(hwnd_, WM_SYSKEYDOWN, VK_F4, altDown);
  Pump();
  EXPECT_TRUE(IsWindow(hwnd_));

  SetModifier(VK_SHIFT, true);
  SendMessageW(hwnd_, WM_SYSKEYDOWN, VK_F4, altDown);
  Pump();
  // Shift is released so later tests see it up.
  SetModifier(VK_SHIFT, false);
  EXPECT_FALSE(IsWindow(hwnd_)) << "Shift+Alt+F4 goes to the default handling, which closes";
}

TEST_F(FormTest, MenuHoldsSevenCommandsWithSeparatorsAndPictures) {
  Start("");
  std::vector<win32::ScopedBitmap> pictures;
  // One empty bitmap per command.
  for (int i = 0; i < 7; ++i) pictures.push_back(win32::ScopedBitmap());
  HMENU menu = BuildCharacterMenu(pictures);
  ASSERT_NE(menu, nullptr);
  // 0 = separator
  const UINT expected[] = {kCmdSettings, 0,           kCmdChangeCharacter, 0, kCmdNotices, 0,
                           kCmdUpdateCheck, kCmdVersion, kCmdHelp,           0, kCmdExit};
  // 11 items: seven commands and four separators.
  ASSERT_EQ(GetMenuItemCount(menu), 11);
  for (int i = 0; i < 11; ++i) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_ID;
    ASSERT_TRUE(GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info));
    if (expected[i] == 0) {
      EXPECT_TRUE(info.fType & MFT_SEPARATOR) << i;
    } else {
      EXPECT_EQ(info.wID, expected[i]) << i;
    }
  }
  wchar_t caption[64];
  GetMenuStringW(menu, kCmdChangeCharacter, caption, 64, MF_BYCOMMAND);
  EXPECT_STREQ(caption, L"キャラクター変更");
  GetMenuStringW(menu, kCmdExit, caption, 64, MF_BYCOMMAND);
  EXPECT_STREQ(caption, L"終了");

  // The side-bar form draws the same items itself: seven rows and four separators.
  SideBarMenu sideBar;
  sideBar.Attach(menu);
  // 7 × 22 + 4 × 7 = 154 + 28 = 182.
  EXPECT_EQ(sideBar.MenuHeight(), 7 * 22 + 4 * 7);
  for (int i = 0; i < 11; ++i) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_DATA;
    ASSERT_TRUE(GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info));
    EXPECT_TRUE(info.fType & MFT_OWNERDRAW) << i;
    EXPECT_EQ((info.fType & MFT_SEPARATOR) != 0, expected[i] == 0) << i;
    // Fields in order: CtlType, CtlID, itemID, itemWidth, itemHeight, itemData. Measure finds the
    // item through the data that Attach stored.
    MEASUREITEMSTRUCT measure{ODT_MENU, 0, 0, 0, 0, info.dwItemData};
    ASSERT_TRUE(sideBar.Measure(measure));
    EXPECT_EQ(measure.itemHeight, expected[i] == 0 ? 7u : 22u) << i;
  }
  // The menu belongs to the test and is destroyed here.
  DestroyMenu(menu);
}

// Every menu command now does its work; 各種設定 is tested with the settings dialog
// (tests/win32/settei/gate_test.cpp).

std::function<void()>* dialogLook = nullptr;
// A TIMERPROC takes no context of its own, so the check to run goes through the global pointer.
void CALLBACK LookForDialog(HWND, UINT, UINT_PTR, DWORD) {
  if (dialogLook) (*dialogLook)();
}

// The update and version commands (the balloon's "verup" link sends the update command)
// open their dialogs with the mail timer off and the dialog named, so that no check and no
// error handler restarts the timer inside them; both come back when the dialog closes.
TEST_F(FormTest, UpdateAndVersionCommandsOpenTheirDialogs) {
  Start("");
  const struct {
    UINT command;
    const wchar_t* caption;
    const char* name;
  } cases[] = {{kCmdUpdateCheck, L"最新バージョンチェック", "FormUpdate"},
               {kCmdVersion, L"バージョン情報", "FormVersion"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bool seen = false;
    std::string nameInside;
    bool timerInside = true;
    // The dialog's own loop runs this when the timer message comes.
    std::function<void()> look = [&] {
      const HWND dialog = FindWindowW(nullptr, c.caption);
      // seen keeps the checks to one pass, even if the dialog is still found on a later tick
      // before it closes.
      if (dialog == nullptr || seen) return;
      seen = true;
      nameInside = form_->state.OpenDialogName;
      timerInside = form_->Enabled();
      EXPECT_FALSE(IsWindowEnabled(hwnd_)) << "the character takes no clicks under the dialog";
      PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    };
    dialogLook = &look;
    // A thread timer (no window), so the dialog's own message loop dispatches it while
    // SendMessageW below is still blocked.
    const UINT_PTR ticking = SetTimer(nullptr, 0, 100, &LookForDialog);
    // Returns only after the dialog has closed, which the timer's IDCANCEL brings about.
    SendMessageW(hwnd_, WM_COMMAND, c.command, 0);
    KillTimer(nullptr, ticking);
    dialogLook = nullptr;
    EXPECT_TRUE(seen);
    EXPECT_EQ(nameInside, c.name);
    EXPECT_FALSE(timerInside);
    EXPECT_TRUE(form_->state.OpenDialogName.empty());
    EXPECT_TRUE(form_->Enabled());
    EXPECT_TRUE(prompts_.shown.empty());
  }
}

// The balloon's "verup" link, clicked in the real balloon, opens the download dialog.
TEST_F(FormTest, BalloonUpdateLinkOpensTheDownloadDialog) {
  // Without the counting balloon the form shows its real balloon.
  Start("", [](FormMainOptions& options) { options.balloon = nullptr; });
  bool labelClicked = false;
  bool dialogSeen = false;
  std::function<void()> look = [&] {
    // Checked first: once the link has opened the download dialog, each later tick closes it.
    if (const HWND dialog = FindWindowW(nullptr, L"最新バージョンチェック")) {
      dialogSeen = true;
      PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
      return;
    }
    // The label is clicked once only.
    if (labelClicked) return;
    const HWND balloon = FindWindowW(L"TFormMessage", nullptr);
    if (balloon == nullptr || !IsWindowVisible(balloon)) return;
    if (const HWND label = FindWindowExW(balloon, nullptr, L"PelimoMarkupLabel", nullptr); label != nullptr) {
      labelClicked = true;
      // The link is the whole first line.
      SendMessageW(label, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(12, 6));
      SendMessageW(label, WM_LBUTTONUP, 0, MAKELPARAM(12, 6));
    }
  };
  dialogLook = &look;
  const UINT_PTR ticking = SetTimer(nullptr, 0, 200, &LookForDialog);
  form_->state.BalloonKind = kBalloonKindNotice;
  form_->state.BalloonText = "<A href=\"verup\">【最新版】【最新版】【最新版】</A><BR>";
  // The balloon runs its own loop, so the thread timer fires inside it until both the balloon and
  // the dialog have closed.
  form_->cycle().ShowDialog();
  KillTimer(nullptr, ticking);
  dialogLook = nullptr;
  EXPECT_TRUE(labelClicked);
  EXPECT_TRUE(dialogSeen);
  // The dialog's name is cleared once it closes.
  EXPECT_TRUE(form_->state.OpenDialogName.empty());
}

// With no notice to be had (the placeholder addresses are never asked), the notice command
// shows the resting text in a notice balloon.
TEST_F(FormTest, NoticeCommandShowsTheRestingCharacter) {
  Start("");
  SendMessageW(hwnd_, WM_COMMAND, kCmdNotices, 0);
  ASSERT_EQ(balloon_.shown, 1);
  // The resting text with full-width spaces and line breaks, shown as a notice.
  EXPECT_EQ(balloon_.texts[0], "<BR>　少しの間だけ休みます。・・・またね！<BR><BR>");
  EXPECT_EQ(form_->state.BalloonKind, kBalloonKindNotice);
  EXPECT_TRUE(form_->Enabled());
}

TEST_F(FormTest, ExitCommandClosesTheWindow) {
  Start("");
  SendMessageW(hwnd_, WM_COMMAND, kCmdExit, 0);
  Pump();
  // Exiting is set, and after the pump the window no longer exists.
  EXPECT_TRUE(form_->Exiting);
  EXPECT_FALSE(IsWindow(hwnd_));
}

TEST_F(FormTest, PictureChangeAnsweredNoRestoresEverythingAndWritesNothing) {
  const std::string bmp = SourceFile("tests/fixtures/mainwin/small.bmp");
  Start("Left=300\r\nAlphaLevel=100\r\nGazouPath=" + bmp + "\r\n");
  const std::string iniBefore = Ini();
  chooser_.choice = SourceFile("tests/fixtures/mainwin/chara.gif");
  prompts_.answer = false;
  SendMessageW(hwnd_, WM_COMMAND, kCmdChangeCharacter, 0);

  ASSERT_EQ(prompts_.asked.size(), 1u);
  EXPECT_EQ(prompts_.asked[0], kCharacterQuestion);
  // The chooser is offered the current picture's name and folder.
  EXPECT_EQ(chooser_.offeredName, "small.bmp");
  EXPECT_EQ(chooser_.offeredFolder, SourceFile("tests/fixtures/mainwin/"));
  EXPECT_EQ(form_->settings.app.GazouPath, bmp);
  // Still small.bmp's 64 plus 2: the GIF was loaded for the question and then undone.
  EXPECT_EQ(WindowRect(hwnd_).right - WindowRect(hwnd_).left, 66);
  EXPECT_NE(RegionKind(hwnd_), ERROR);
  // Answering No leaves the file byte for byte as it was.
  EXPECT_EQ(Ini(), iniBefore);
  BYTE alpha = 0;
  GetLayeredWindowAttributes(hwnd_, nullptr, &alpha, nullptr);
  // The opacity returns to 255 − 100 = 155.
  EXPECT_EQ(alpha, 155);
  EXPECT_TRUE(form_->Enabled());
}

TEST_F(FormTest, PictureChangeAnsweredYesIsSaved) {
  Start("Left=300\r\nGazouPath=" + SourceFile("tests/fixtures/mainwin/small.bmp") + "\r\n");
  const std::string gif = SourceFile("tests/fixtures/mainwin/chara.gif");
  chooser_.choice = gif;
  prompts_.answer = true;
  SendMessageW(hwnd_, WM_COMMAND, kCmdChangeCharacter, 0);

  EXPECT_EQ(form_->settings.app.GazouPath, gif);
  // chara.gif's 80 × 90, with no region, sitting on the taskbar.
  EXPECT_EQ(WindowRect(hwnd_).right - WindowRect(hwnd_).left, 80);
  EXPECT_EQ(RegionKind(hwnd_), ERROR);
  EXPECT_EQ(WindowRect(hwnd_).top, ExpectedTop(90));
  EXPECT_NE(Ini().find("GazouPath=" + gif + "\r\n"), std::string::npos);
  // Saving the picture rewrites the file but keeps the Version line.
  EXPECT_NE(Ini().find("Version=178\r\n"), std::string::npos);
}

TEST_F(FormTest, PictureThatCannotBeDecodedChangesNothing) {
  const std::string bmp = SourceFile("tests/fixtures/mainwin/small.bmp");
  Start("GazouPath=" + bmp + "\r\n");
  chooser_.choice = SourceFile("tests/fixtures/mainwin/broken.gif");
  SendMessageW(hwnd_, WM_COMMAND, kCmdChangeCharacter, 0);
  // A file that cannot be decoded raises no question, only one error message and one log line.
  EXPECT_TRUE(prompts_.asked.empty());
  ASSERT_EQ(prompts_.shown.size(), 1u);
  EXPECT_EQ(prompts_.shown[0].first, MessageKind::kError);
  EXPECT_EQ(form_->settings.app.GazouPath, bmp);
  EXPECT_EQ(form_->PictureWidth, 64);
  EXPECT_EQ(LogLines().size(), 1u);
  EXPECT_TRUE(form_->Enabled());
}

TEST_F(FormTest, DoubleClickDuringACycleIsIgnored) {
  Start("");
  int nested = 0;
  // During account 1's check it sends a second double-click, once only, as nested counts the
  // calls.
  accounts_.onCheck = [&](int account) {
    if (account == 1 && nested++ == 0) SendMessageW(hwnd_, WM_LBUTTONDBLCLK, 0, 0);
  };
  SendMessageW(hwnd_, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
  // The nested double-click started no second cycle; account 6 shows the first cycle ran to its
  // end.
  EXPECT_EQ(accounts_.checks[1], 1);
  EXPECT_EQ(accounts_.checks[6], 1);
  EXPECT_EQ(balloon_.shown, 1) << "a double-click shows the balloon even without mail";
  EXPECT_FALSE(form_->state.ManualCheck);
  EXPECT_FALSE(form_->state.CheckRunning);
  EXPECT_TRUE(form_->Enabled());
}

TEST_F(FormTest, ErrorInACycleIsLoggedOnceAndTheChecksRearm) {
  Start("");
  accounts_.onCheck = [](int account) {
    // The message holds a line break, which the log must not split.
    if (account == 2) throw std::runtime_error("first line\r\nsecond line");
  };
  SendMessageW(hwnd_, WM_LBUTTONDBLCLK, MK_LBUTTON, 0);
  const auto lines = LogLines();
  ASSERT_EQ(lines.size(), 1u);
  // The log line gives the version, the exception type and the message joined by tabs: "first
  // line\r\nsecond line" becomes "first linesecond line".
  EXPECT_NE(lines[0].find("]:Version 178\tstd::runtime_error\tfirst linesecond line"), std::string::npos) << lines[0];
  EXPECT_FALSE(form_->state.CheckRunning);
  EXPECT_FALSE(form_->state.ManualCheck);
  EXPECT_FALSE(form_->state.DoubleClickCheck);
  EXPECT_TRUE(form_->state.ChecksAllowed);
  EXPECT_TRUE(form_->Enabled());
  // A cycle that ends in an error shows no balloon.
  EXPECT_EQ(balloon_.shown, 0);

  // With a menu dialog open the timer stays off; the dialog's closing turns it on.
  form_->state.OpenDialogName = "FormSettei";
  SendMessageW(hwnd_, WM_LBUTTONDBLCLK, MK_LBUTTON, 0);
  EXPECT_EQ(LogLines().size(), 2u);
  EXPECT_FALSE(form_->Enabled());
}

TEST_F(FormTest, MissingSpeechLibraryIsLoggedAndStartUpGoesOn) {
  Start("GazouPath=" + SourceFile("tests/fixtures/mainwin/small.bmp") + "\r\n", [](FormMainOptions& o) {
    // The speech loader throws at start-up; the error is logged and start-up still loads the
    // picture.
    o.loadSpeech = []() -> std::unique_ptr<SpeechLibrary> { throw std::runtime_error(kSpeechLibraryError); };
  });
  EXPECT_FALSE(form_->SpeechAvailable());
  EXPECT_TRUE(form_->FirstActivation) << "start-up did not finish";
  EXPECT_EQ(form_->PictureWidth, 64);
  const auto lines = LogLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find(std::string("\t") + kSpeechLibraryError), std::string::npos);
}

TEST_F(FormTest, FirstActivationWaitsWithoutFreezingThenChecks) {
  Start("WaitTime=5\r\n", [](FormMainOptions& o) {
    o.firstActivation = true;
    // WaitTime=5 gives 6 units of 20 ms, 120 ms in all.
    o.waitSecondMs = 20;  // the wait is 6 "seconds" of 20 ms
  });
  Pump(30);
  EXPECT_FALSE(form_->FirstActivation);
  EXPECT_EQ(accounts_.checks[1], 0) << "checked before the wait was over";
  // The window answers meanwhile: a mouse move stores Left.
  SendMessageW(hwnd_, WM_MOUSEMOVE, 0, 0);
  EXPECT_NE(Ini().find("Left=100\r\n"), std::string::npos);
  Pump(300);
  // After the wait the first cycle has run, once.
  EXPECT_EQ(accounts_.checks[1], 1);
  EXPECT_FALSE(form_->state.UpdateCheckPending) << "the update check runs with the first error-free cycle";
  EXPECT_TRUE(form_->Enabled());
}

TEST_F(FormTest, StartMailCheckHoldsTheFirstCheckBack) {
  Start("StartMailCheck=1\r\n", [](FormMainOptions& o) {
    o.firstActivation = true;
    o.waitSecondMs = 1;
  });
  // With StartMailCheck=1, start-up ends with a clock sync pending, and no check and no balloon
  // have run.
  Pump(200);
  EXPECT_FALSE(form_->FirstActivation);
  EXPECT_TRUE(form_->state.ClockSyncPending);
  EXPECT_EQ(accounts_.checks[1], 0);
  EXPECT_EQ(balloon_.shown, 0);
}

TEST_F(FormTest, PictureChangeInsideACheckLeavesTheMailTimerToTheCheck) {
  Start("");
  bool timerOnAfterTheCommand = true;
  accounts_.onCheck = [&](int account) {
    if (account != 1) return;
    // chooser_.choice is left unset, so the picture change ends without a file.
    SendMessageW(hwnd_, WM_COMMAND, kCmdChangeCharacter, 0);  // the chooser is cancelled
    timerOnAfterTheCommand = form_->Enabled();
  };
  SendMessageW(hwnd_, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
  // The command must leave the timer off while the check runs; the check turns it on when it ends.
  EXPECT_FALSE(timerOnAfterTheCommand) << "a timed check could start inside the running one";
  EXPECT_EQ(accounts_.checks[1], 1);
  EXPECT_TRUE(form_->Enabled());
}

TEST_F(FormTest, ADoubleClickDuringTheRemindersLeadInNeitherChecksNorLosesTheReminder) {
  Start("Schedule=0\r\n");
  int clicks = 0;
  // The hook runs inside the reminder's wait, sending one double-click there.
  wait_.during = [&] {
    if (clicks++ == 0) SendMessageW(hwnd_, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
  };
  TickWithReminderOfThisMinute("Meeting");
  ASSERT_GE(clicks, 1);
  // The double-click in the lead-in started no check, yet the reminder still showed.
  EXPECT_EQ(accounts_.checks[1], 0) << "no check inside the reminder's lead-in";
  ASSERT_EQ(balloon_.shown, 1);
  EXPECT_EQ(balloon_.texts[0], "<BR>　Meeting　<BR><BR>");
  EXPECT_EQ(form_->state.BalloonKind, kBalloonKindReminder);
  EXPECT_TRUE(form_->Enabled());
}

TEST_F(FormTest, ReminderOfThisMinuteShowsInTheBalloon) {
  Start("Schedule=0\r\n");
  // Markup in the text is escaped, and \x01 becomes a line break followed by a full-width space.
  TickWithReminderOfThisMinute("<B>x</B>\x01y");
  ASSERT_EQ(balloon_.shown, 1);
  EXPECT_EQ(balloon_.texts[0], "<BR>　&lt;B&gt;x&lt;/B&gt;<BR>　y　<BR><BR>");
  EXPECT_EQ(form_->state.BalloonKind, kBalloonKindReminder);
  EXPECT_TRUE(form_->Enabled());
  // Once per minute.
  form_->TimerTimer();
  EXPECT_EQ(balloon_.shown, 1);
}

}  // namespace
}  // namespace pelimo
