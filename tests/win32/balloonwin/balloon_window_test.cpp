// TFormMessage as a real window under Wine, with recording players and a recording shell.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <stdexcept>

#include "../../portable/balloonwin/fakes.h"
#include "platform/win32/wide.h"
#include "support.h"
#include "ui/win32/balloon/ask_with_check_box.h"
#include "ui/win32/balloon/form_message.h"
#include "ui/win32/base/app_error.h"
#include "ui/win32/base/japanese_font.h"
#include "ui/win32/balloon/system_desktop.h"

namespace pelimo {
namespace {

using Lines = std::vector<std::string>;

// Passed to the balloon as the picture size, so the expected positions below derive from them. For
// example, the tail offset is 118 / 4 = 29 px.
constexpr int kPictureWidth = 118;
constexpr int kPictureHeight = 125;

int TaskbarTop() {
  HWND tray = FindWindowW(L"Shell_TrayWnd", nullptr);
  RECT r{};
  // Uses the tray's top only when the tray is found and its top lies below the screen's first row.
  // Otherwise the screen height stands in as the taskbar's top.
  if (tray != nullptr && GetWindowRect(tray, &r) && r.top > 0) return r.top;
  return GetSystemMetrics(SM_CYSCREEN);
}

bool BalloonIsTopmost(HWND hwnd) { return (GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

RECT WindowRect(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  return r;
}

bool InRegion(HWND hwnd, int x, int y) {
  HRGN rgn = CreateRectRgn(0, 0, 0, 0);
  // GetWindowRgn gives ERROR for a window without a region. Every point then counts as outside.
  const bool has = GetWindowRgn(hwnd, rgn) != ERROR;
  const bool inside = has && PtInRegion(rgn, x, y) != FALSE;
  DeleteObject(rgn);
  return inside;
}

// The real taskbar and screen, a clock and a mouse of the test's choosing.
class TestDesktop : public SystemBalloonDesktop {
 public:
  // The balloon reads the mouse and the clock through these two fields, so a test moves the cursor
  // or sets the time by assignment between timer ticks.
  Point CursorPos() override { return cursor; }
  std::string TimeOfDay() override { return time; }
  // (-1, -1) keeps the mouse off every balloon until a test puts it somewhere.
  Point cursor{-1, -1};
  std::string time = "09:00:01";
};

// A stand-in for the character: a layered window on the taskbar, owned by a hidden window.
class FakeCharacter {
 public:
  explicit FakeCharacter(int left) {
    owner_ = CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    // top = TaskbarTop() - 125 + 1, so the 125 rows run down to TaskbarTop() itself. The
    // character's lowest row lies on the taskbar's top row.
    hwnd_ = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_LAYERED, L"STATIC", L"character", WS_POPUP | WS_VISIBLE, left,
                            TaskbarTop() - kPictureHeight + 1, kPictureWidth, kPictureHeight, owner_, nullptr,
                            nullptr, nullptr);
    // 200 is the character's own opacity. The tests check it is back to 200 after the balloon
    // closes and 255 while it shows after a fade-in.
    SetLayeredWindowAttributes(hwnd_, 0, 200, LWA_ALPHA);
  }
  ~FakeCharacter() {
    DestroyWindow(hwnd_);
    DestroyWindow(owner_);
  }
  HWND hwnd() const { return hwnd_; }
  // Reads back the alpha that SetLayeredWindowAttributes set, as 0 to 255.
  int opacity() const {
    BYTE alpha = 0;
    GetLayeredWindowAttributes(hwnd_, nullptr, &alpha, nullptr);
    return alpha;
  }

 private:
  HWND owner_ = nullptr;
  HWND hwnd_ = nullptr;
};

class BalloonWindowTest : public ::testing::Test {
 protected:
  BalloonWindowTest() {
    settings.app.Sound = "C:\\s\\mail.wav";
    settings.app.Sound2 = "C:\\s\\none.mp3";
    settings.app.FontName = "MS UI Gothic";
    settings.app.AlphaLevel = 55;
    // One distinct message id per account, "<m1>" and so on. Dismissal is judged by comparing the
    // seen ids with these.
    for (int i = 1; i <= kAccountCount; ++i) state.CurrentMessageIds[i] = "<m" + std::to_string(i) + ">";
  }

  // Shows a balloon over a character at `left`; `drive` runs while it shows. A balloon still
  // open after `drive` is closed (and `leftOpen` says so).
  void Show(int left, const std::string& markup, const std::function<void(TFormMessage&)>& drive) {
    character = std::make_unique<FakeCharacter>(left);
    state.BalloonText = markup;
    FormMessageContext context;
    context.state = &state;
    context.settings = &settings;
    context.scheduleList = &schedule;
    context.character = character->hwnd();
    context.pictureWidth = kPictureWidth;
    context.pictureHeight = kPictureHeight;
    FormMessageServices services;
    services.audio = &audio;
    services.speech = &speech;
    services.outside = &outside;
    services.desktop = &desktop;
    // A test that needs a failing fade sets pacerOverride before Show. Otherwise the quick
    // recording pacer is used.
    services.pacer = pacerOverride != nullptr ? pacerOverride : &pacer;
    // Runs once the balloon is up and its modal loop runs. Afterwards, any balloon still open is
    // closed by a posted WM_CLOSE, so ShowModal returns and the test cannot hang.
    services.onShown = [&](TFormMessage& form) {
      drive(form);
      // Open means the window exists and neither the behaviour nor the form reports it closed.
      // Only then does the test need to close it.
      leftOpen = form.hwnd() != nullptr && !form.behaviour().Closed() && !form.closed();
      if (leftOpen) PostMessageW(form.hwnd(), WM_CLOSE, 0, 0);
    };
    TFormMessage form(context, services);
    form.ShowModal();
    if (!errorsExpected) {
      // The streamed message is evaluated only on failure, so errors.front() is read only when
      // errors is not empty.
      EXPECT_TRUE(errors.empty()) << errors.front();
    }
  }

  static void Tick(TFormMessage& form, UINT_PTR timer, int times = 1) {
    // Sent, so each tick's handler has finished before the next line checks its effect.
    for (int i = 0; i < times; ++i) SendMessageW(form.hwnd(), WM_TIMER, timer, 0);
  }
  // (4, 4) lies inside the label's client area. The button-up message is what triggers the click
  // action.
  static void Click(TFormMessage& form, UINT message) { SendMessageW(form.LabelWindow(), message, 0, MAKELPARAM(4, 4)); }

  CycleState state;
  Settings settings;
  std::vector<std::string> schedule;
  test::RecordingAudio audio;
  test::RecordingSpeech speech;
  test::FakeOutside outside;
  TestDesktop desktop;
  test::QuickPacer pacer;
  FadePacer* pacerOverride = nullptr;
  bool errorsExpected = false;
  std::unique_ptr<FakeCharacter> character;
  std::vector<std::string> errors;
  // Each exception that a balloon handler reports lands in `errors` for the duration of the test.
  // Show then expects none unless errorsExpected is set.
  win32::ScopedAppErrorHandler errorHandler{[this](const std::exception& e) { errors.push_back(e.what()); }};
  bool leftOpen = false;
};

const char kMailText[] =
    "<BR><SUP><B>　【アカウント】：仕事　</B></SUP><BR>"
    "　<U>山田 太郎 &lt;taro@example.jp&gt; 様</U>  <BR>　<IMG src=\"idx:0\"><IMG src=\"idx:3\"> 『見積書の件』  <BR><BR>";

TEST_F(BalloonWindowTest, StandsOnTheCharacterTowardsTheMiddleWithItsTailOnThatSide) {
  const int screen = GetSystemMetrics(SM_CXSCREEN);
  const struct {
    int characterLeft;
    bool tailOnLeft;
  } cases[] = {{200, true}, {screen - 300, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.characterLeft);
    state.BalloonKind = 1;
    Show(c.characterLeft, kMailText, [&](TFormMessage& form) {
      const RECT r = WindowRect(form.hwnd());
      const int width = r.right - r.left;
      const int height = r.bottom - r.top;
      EXPECT_GT(width, 150);
      const RECT label = WindowRect(form.LabelWindow());
      // The label starts 3 px below the window's top. The window is the text height plus 10 px
      // (see below), so 7 px remain for the bottom edge and tail.
      EXPECT_EQ(label.top - r.top, 3);
      EXPECT_EQ(label.right - label.left, width);
      EXPECT_EQ(label.bottom, r.bottom) << "the text ends with the window, nothing to scroll";
      EXPECT_EQ(form.label().DisplayList().height + 10, height);
      if (c.tailOnLeft) {
        // Worked example: a character at 200 puts the balloon's left edge at 200 + 29 = 229.
        EXPECT_EQ(r.left, c.characterLeft + kPictureWidth / 4);
      } else {
        // On the right side, the balloon's right edge sits at characterLeft + 58.
        EXPECT_EQ(r.right, c.characterLeft + 2 * (kPictureWidth / 4));
      }
      // The lowest row lies on the character's top row.
      EXPECT_EQ(r.bottom - 1, TaskbarTop() - kPictureHeight + 1);
      EXPECT_EQ(form.behaviour().TailOnLeft(), c.tailOnLeft);
      // The tail: inside the region on its own side only; the bubble's corners are cut.
      const int tailX = c.tailOnLeft ? 12 : width - 12;
      const int otherX = c.tailOnLeft ? width - 12 : 12;
      EXPECT_TRUE(InRegion(form.hwnd(), tailX, height - 4));
      EXPECT_FALSE(InRegion(form.hwnd(), otherX, height - 4));
      EXPECT_TRUE(InRegion(form.hwnd(), width / 2, height / 2));
      EXPECT_FALSE(InRegion(form.hwnd(), 1, 1));
      EXPECT_TRUE(BalloonIsTopmost(form.hwnd()));
      EXPECT_EQ(form.opacity(), 0) << "invisible until the fade-in";
      EXPECT_TRUE(state.BalloonText.empty()) << "the balloon takes the text over";
      // The mail timer ends the balloon's display time, so leftOpen must come out false.
      Tick(form, TFormMessage::kMailTimer);
    });
    EXPECT_FALSE(leftOpen);
  }
}

TEST_F(BalloonWindowTest, TextTallerThanTheRoomScrollsAfterASecond) {
  std::string tall;
  // 80 lines are far taller than the room above the character, so the balloon reaches the top of
  // the screen and must scroll.
  for (int i = 0; i < 80; ++i) tall += "　" + std::to_string(i) + " 行目のテキスト<BR>";
  state.BalloonKind = 3;
  Show(300, tall, [&](TFormMessage& form) {
    const RECT r = WindowRect(form.hwnd());
    EXPECT_EQ(r.top, 0);
    // The height is everything above the character's top row, plus the row they share:
    // TaskbarTop() + 2 - 125.
    EXPECT_EQ(r.bottom - r.top, TaskbarTop() + 2 - kPictureHeight);
    EXPECT_TRUE(form.behaviour().AutoScroll());
    const auto labelTop = [&] {
      const RECT l = WindowRect(form.LabelWindow());
      return static_cast<int>(l.top - WindowRect(form.hwnd()).top);
    };
    // The first ten ticks leave the text still.
    Tick(form, TFormMessage::kTimer, 10);
    EXPECT_EQ(labelTop(), 3);
    Tick(form, TFormMessage::kTimer);
    // From then on, each tick moves the text up 8 px.
    EXPECT_EQ(labelTop(), 3 - 8);
    Tick(form, TFormMessage::kTimer, 4);
    // Four more ticks make five in all: 5 × 8 = 40 px.
    EXPECT_EQ(labelTop(), 3 - 40);
    EXPECT_EQ(WindowRect(form.hwnd()).top, 0) << "the tick keeps the balloon in place";
    SendMessageW(form.hwnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
    // One downward notch moves the text a further 16 px: 40 + 16 = 56.
    EXPECT_EQ(labelTop(), 3 - 56);
    EXPECT_FALSE(form.behaviour().AutoScroll()) << "a wheel turn stops the automatic scrolling";
    Tick(form, TFormMessage::kTimer, 3);
    // With automatic scrolling stopped, ticks no longer move the text.
    EXPECT_EQ(labelTop(), 3 - 56);
    SendMessageW(form.hwnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
    // An upward notch undoes the 16 px.
    EXPECT_EQ(labelTop(), 3 - 40);
  });
  EXPECT_TRUE(leftOpen);
}

// The balloon as it stands on the screen, child windows and all, one COLORREF per pixel.
class ScreenCopy {
 public:
  explicit ScreenCopy(HWND hwnd) {
    const RECT r = WindowRect(hwnd);
    width = r.right - r.left;
    height = r.bottom - r.top;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(dc, bitmap);
    // Copied from the screen DC, so the copy shows whatever is actually drawn there, including
    // child windows and anything on top.
    BitBlt(dc, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
    pixels_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
      // Row-major: pixel (x, y) is stored at y * width + x, the same index that at() reads.
      for (int x = 0; x < width; ++x) pixels_[static_cast<std::size_t>(y * width + x)] = GetPixel(dc, x, y);
    }
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
  }
  COLORREF at(int x, int y) const { return pixels_[static_cast<std::size_t>(y * width + x)]; }
  int width = 0;
  int height = 0;

 private:
  std::vector<COLORREF> pixels_;
};

// Held up with PELIMO_BALLOON_SHOT_MS set, so that the desktop can be photographed.
void HoldForScreenshot(const char* what) {
  // Without the variable the test does not pause. Its value is read as milliseconds with atoi and
  // pumped for that long.
  const char* ms = std::getenv("PELIMO_BALLOON_SHOT_MS");
  if (ms == nullptr) return;
  std::printf("screenshot now: %s\n", what);
  std::fflush(stdout);
  test::Pump(std::atoi(ms));
}

// Scrolling moves the text and nothing else: the bubble's bottom edge and tail are not dragged
// along into the text, and the top edge stays drawn over the text that passes under it.
TEST_F(BalloonWindowTest, ScrollingRepaintsTheTextAndKeepsTheFrame) {
  settings.app.BackColor = RGB(200, 230, 255);
  settings.app.ForeColor = RGB(160, 0, 0);
  settings.app.Anime = 0;
  // One wide line first, then short ones: the right half of the bubble holds no text once the
  // first line has scrolled away.
  std::string tall = "ＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷ<BR>";
  for (int i = 0; i < 80; ++i) tall += "　" + std::to_string(i) + "<BR>";
  state.BalloonKind = 3;
  Show(300, tall, [&](TFormMessage& form) {
    Tick(form, TFormMessage::kShowTimer);
    ASSERT_TRUE(form.behaviour().AutoScroll());
    // Ten of these ticks move the text 8 px each, so the first wide line has scrolled away. The
    // wheel turns that follow shift it a further 32 px.
    Tick(form, TFormMessage::kTimer, 20);  // ten of them move the text, 8 px each
    for (int i = 0; i < 3; ++i) SendMessageW(form.hwnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
    SendMessageW(form.hwnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
    // Lets the repaints caused by scrolling reach the screen before the copy is taken.
    test::Pump(200);
    HoldForScreenshot("scrolled balloon");
    const ScreenCopy shot(form.hwnd());
    // Three quarters of the way across lies in the half that the short lines leave empty.
    const int column = shot.width * 3 / 4;
    EXPECT_EQ(shot.at(column, 1), RGB(160, 0, 0)) << "the top edge over the scrolled text";
    int stale = 0;
    // Rows 4 and down, stopping 4 rows above the tail, keep the check clear of the frame's top,
    // bottom and tail edges.
    for (int y = 4; y < shot.height - kBalloonTailHeight - 4; ++y) {
      if (shot.at(column, y) != RGB(200, 230, 255)) ++stale;
    }
    EXPECT_EQ(stale, 0) << "rows of the right half that are not the background";
  });
}

// The text shows in the bubble's body only: the line running out at the bottom of a scrolling
// text is cut at the body's lower edge and never shows inside the tail, whatever the scroll
// offset puts there.
TEST_F(BalloonWindowTest, TextStaysOutOfTheTail) {
  constexpr COLORREF kBack = RGB(200, 230, 255);
  settings.app.BackColor = kBack;
  settings.app.ForeColor = RGB(0, 100, 0);
  settings.app.Anime = 0;
  // Solid squares from the left edge on, so that any piece of a line covers the tail's columns.
  std::string tall;
  // Squares starting at the left edge cover the columns where the tail lies, so any text drawn
  // there would ink the triangle.
  for (int i = 0; i < 80; ++i) tall += "■■■■■■■■■■ " + std::to_string(i) + "<BR>";
  state.BalloonKind = 3;
  Show(300, tall, [&](TFormMessage& form) {
    Tick(form, TFormMessage::kShowTimer);
    ASSERT_TRUE(form.behaviour().TailOnLeft());
    ASSERT_TRUE(form.behaviour().AutoScroll());
    Tick(form, TFormMessage::kTimer, 10);  // the second before the scrolling starts
    int inked = 0;
    // Eight steps of 8 px: every row phase of a line passes over the tail at least once.
    for (int step = 0; step < 8; ++step) {
      Tick(form, TFormMessage::kTimer);
      test::Pump(50);
      if (step == 5) HoldForScreenshot("scrolled text above the tail");
      const ScreenCopy shot(form.hwnd());
      const int h = shot.height;
      // Inside the triangle (10, h - 11), (20, h - 11), (10, h - 1), away from its outline.
      for (int k = 2; k <= 6; ++k) {
        // Each row k, at h - 11 + k, tests x from 12 up to 17 - k. For example, k = 2 tests x 12
        // to 15 on row h - 9, keeping inside the triangle's slanted side.
        for (int x = 12; x <= 17 - k; ++x) {
          if (shot.at(x, h - 11 + k) != kBack) ++inked;
        }
      }
    }
    EXPECT_EQ(inked, 0) << "pixels of text inside the tail";
  });
}

// A text that fits has nothing to scroll: the wheel leaves it where it is.
TEST_F(BalloonWindowTest, TheWheelDoesNotMoveATextThatFits) {
  state.BalloonKind = 1;
  Show(300, kMailText, [&](TFormMessage& form) {
    const RECT before = WindowRect(form.LabelWindow());
    SendMessageW(form.hwnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
    // Only the top is compared: a text that fits starts 3 px down and must not move.
    EXPECT_EQ(WindowRect(form.LabelWindow()).top, before.top);
    EXPECT_LE(WindowRect(form.LabelWindow()).bottom, WindowRect(form.hwnd()).bottom);
  });
}

// The user's own window, active and focused, counting the wheel turns it is given.
class UserWindow {
 public:
  UserWindow() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"PelimoTestUserWindow";
    RegisterClassW(&wc);
    hwnd_ = CreateWindowExW(0, wc.lpszClassName, L"editor", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 700, 100, 300, 200,
                            nullptr, nullptr, wc.hInstance, nullptr);
    // Taking the foreground and the focus here means the balloon shown later is never the active
    // window.
    SetForegroundWindow(hwnd_);
    SetFocus(hwnd_);
    // The count is static, because Proc is static and has no instance to reach, so each new window
    // starts it again.
    wheels = 0;
  }
  ~UserWindow() { DestroyWindow(hwnd_); }
  HWND hwnd() const { return hwnd_; }
  static inline int wheels = 0;

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_MOUSEWHEEL) ++wheels;
    return DefWindowProcW(hwnd, message, wparam, lparam);
  }
  HWND hwnd_ = nullptr;
};

// Wine hands a wheel turn to the window under the mouse. Windows 7 and 8 (and later ones with
// "scroll inactive windows" off) hand it to the focused window; this hook, installed before
// the balloon shows, routes every turn that way.
HWND focusRoutedTo = nullptr;
LRESULT CALLBACK RouteWheelToFocus(int code, WPARAM wparam, LPARAM lparam) {
  // For a low-level mouse hook, wParam is the mouse message itself. Only wheel turns are rerouted,
  // and only while a target is set.
  if (code == HC_ACTION && wparam == WM_MOUSEWHEEL && focusRoutedTo != nullptr) {
    const auto* info = reinterpret_cast<const MSLLHOOKSTRUCT*>(lparam);
    // The wheel delta is the high word of mouseData. It is reposted with the screen position, as a
    // WM_MOUSEWHEEL carries it.
    PostMessageW(focusRoutedTo, WM_MOUSEWHEEL, MAKEWPARAM(0, HIWORD(info->mouseData)),
                 MAKELPARAM(info->pt.x, info->pt.y));
    // A nonzero return keeps the original turn from going on to the window under the mouse.
    return 1;
  }
  return CallNextHookEx(nullptr, code, wparam, lparam);
}

// A real wheel turn over a balloon that never became active (another window has the focus).
TEST_F(BalloonWindowTest, TheWheelReachesABalloonThatWasNeverActivated) {
  std::string tall;
  for (int i = 0; i < 80; ++i) tall += "　" + std::to_string(i) + " 行目<BR>";
  state.BalloonKind = 3;
  UserWindow user;
  test::Pump(100);
  focusRoutedTo = user.hwnd();
  // A low-level hook runs on the installing thread and is called only while that thread pumps
  // messages. Show's modal loop and test::Pump provide that.
  HHOOK system = SetWindowsHookExW(WH_MOUSE_LL, RouteWheelToFocus, GetModuleHandleW(nullptr), 0);
  ASSERT_NE(system, nullptr);
  Show(300, tall, [&](TFormMessage& form) {
    ASSERT_NE(GetForegroundWindow(), form.hwnd());
    const RECT r = WindowRect(form.hwnd());
    // The cursor is put over the middle of the balloon, the window Wine would hand the turn to
    // without the hook.
    SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    test::Pump(50);
    const int before = static_cast<int>(WindowRect(form.LabelWindow()).top - r.top);
    INPUT turn{};
    turn.type = INPUT_MOUSE;
    turn.mi.dwFlags = MOUSEEVENTF_WHEEL;
    turn.mi.mouseData = static_cast<DWORD>(-WHEEL_DELTA);
    ASSERT_EQ(SendInput(1, &turn, sizeof turn), 1u);
    test::Pump(300);
    // One downward notch should move the label 16 px, the same as a WM_MOUSEWHEEL sent to the
    // balloon directly.
    EXPECT_EQ(WindowRect(form.LabelWindow()).top - r.top, before - 16);
    EXPECT_FALSE(form.behaviour().AutoScroll());
    EXPECT_EQ(UserWindow::wheels, 0) << "the turn over the balloon went to the focused window";
  });
  // Removed only after Show returns, so the hook covers the whole time the balloon shows.
  UnhookWindowsHookEx(system);
  focusRoutedTo = nullptr;
  SetCursorPos(0, 0);
}

// One left-click setting and its outcome. tick and answer are what the fake ask box does. opened
// lists the commands started, dismissed is the expected BalloonDismissed, and mailDialogAfter is
// the expected MailDialog setting.
struct ClickCase {
  const char* name;
  int leftButton;
  int mailDialog;
  bool tick;
  AskAnswer answer;
  bool closes;
  Lines opened;
  bool dismissed;
  int mailDialogAfter;
};

TEST_F(BalloonWindowTest, ClickActionsThroughTheLabel) {
  const ClickCase cases[] = {
      {"0 nothing", 0, 0, false, AskAnswer::kYes, false, {}, false, 0},
      {"1 with MailDialog 1", 1, 1, false, AskAnswer::kYes, true, {"C:\\mua.exe -two"}, false, 1},
      {"1 with MailDialog 0, Yes", 1, 0, false, AskAnswer::kYes, true, {"C:\\mua.exe -two"}, false, 0},
      {"1 with MailDialog 0, No and the box checked", 1, 0, true, AskAnswer::kNo, true, {}, true, 1},
      {"2 close", 2, 0, false, AskAnswer::kYes, true, {}, false, 0},
      {"3 close until new mail", 3, 0, false, AskAnswer::kYes, true, {}, true, 0},
  };
  for (const ClickCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a fresh state, because showing and clicking change BalloonDismissed,
    // the seen ids and the recheck flag.
    state = CycleState();
    for (int i = 1; i <= kAccountCount; ++i) state.CurrentMessageIds[i] = "<m" + std::to_string(i) + ">";
    state.BalloonKind = 2;
    state.AccountsWithMail = "210000";
    state.RecheckRequested = true;
    settings.app.LeftButton = c.leftButton;
    settings.app.MailDialog = c.mailDialog;
    settings.Account(1).MailerPath = "C:\\mua.exe";
    settings.Account(1).MailParam = "-p";
    settings.Account(2).MailerPath = "C:\\mua.exe";
    settings.Account(2).MailParam = "-two";  // account 2 comes first in "210000"
    outside = test::FakeOutside();
    outside.existing = {"C:\\mua.exe"};
    outside.answer = c.answer;
    outside.tick = c.tick;
    audio.log.clear();
    Show(200, kMailText, [&](TFormMessage& form) {
      Tick(form, TFormMessage::kShowTimer);
      Click(form, WM_LBUTTONUP);
    });
    EXPECT_EQ(!leftOpen, c.closes);
    EXPECT_FALSE(state.RecheckRequested);
    EXPECT_EQ(outside.opened, c.opened);
    EXPECT_EQ(state.BalloonDismissed, c.dismissed);
    EXPECT_EQ(state.BalloonDismissed, state.SeenMessageIds == state.CurrentMessageIds);
    EXPECT_EQ(settings.app.MailDialog, c.mailDialogAfter);
    // The settings are saved exactly once, and only when the click changed MailDialog (the "No and
    // the box checked" case: 0 becomes 1).
    EXPECT_EQ(outside.saves, c.mailDialogAfter != c.mailDialog ? 1 : 0);
    // The ask box comes up only for action 1 while MailDialog is 0.
    EXPECT_EQ(outside.asked.size(), c.mailDialog == 0 && c.leftButton == 1 ? 1u : 0u);
    // The same sound sequence in every case: the mail sound plays, then it is stopped and closed
    // when the balloon ends.
    EXPECT_EQ(audio.log, (Lines{"wave C:\\s\\mail.wav", "wave stop", "stop audio1", "close audio1"}));
    if (c.closes) {
      // The character's opacity is checked only in the cases where the click closed the balloon.
      EXPECT_EQ(character->opacity(), 200) << "the character's own opacity again";
    }
  }
}

TEST_F(BalloonWindowTest, RightButtonHasItsOwnAction) {
  settings.app.LeftButton = 0;
  settings.app.RightButton = 2;
  state.BalloonKind = 1;
  Show(200, kMailText, [&](TFormMessage& form) { Click(form, WM_RBUTTONUP); });
  EXPECT_FALSE(leftOpen);
}

TEST_F(BalloonWindowTest, DisplayTimeAfterADoubleClickWithDblTimeFG) {
  const struct {
    bool doubleClick;
    int dblTimeFG;
    long long interval;
    bool recheck;
  } cases[] = {{true, 1, 5000, false}, {true, 0, 7 * 60000, true}, {false, 1, 7 * 60000, true}};
  for (const auto& c : cases) {
    settings.app.Kankaku = 7;
    settings.app.DblTime = 5;
    settings.app.DblTimeFG = c.dblTimeFG;
    state.DoubleClickCheck = c.doubleClick;
    state.BalloonKind = 0;
    state.RecheckRequested = false;
    long long interval = 0;
    Show(200, "<BR>　 着信メールはありません　<BR><BR>", [&](TFormMessage& form) {
      interval = form.MailTimerIntervalMs();
      EXPECT_TRUE(form.MailTimerRunning());
      Tick(form, TFormMessage::kMailTimer);
    });
    EXPECT_EQ(interval, c.interval);
    EXPECT_FALSE(leftOpen);
    EXPECT_EQ(state.RecheckRequested, c.recheck);
  }
}

TEST_F(BalloonWindowTest, ReminderTimeClosesAMailBalloon) {
  settings.app.Schedule = 0;
  schedule = {"12:30C    会議"};
  state.BalloonKind = 2;
  // One second before the reminder's time, the tick must leave the balloon open.
  desktop.time = "12:29:59";
  Show(200, kMailText, [&](TFormMessage& form) {
    Tick(form, TFormMessage::kTimer);
    EXPECT_FALSE(form.behaviour().Closed());
    desktop.time = "12:30:00";
    Tick(form, TFormMessage::kTimer);
    // At 12:30:00 the tick stops the balloon's timer and the balloon closes.
    EXPECT_FALSE(form.TimerRunning());
  });
  EXPECT_FALSE(leftOpen);
}

TEST_F(BalloonWindowTest, SeeThroughBackgroundUntilTheMouseIsOver) {
  settings.app.Trans = 1;
  state.BalloonKind = 1;
  Show(200, kMailText, [&](TFormMessage& form) {
    EXPECT_TRUE(form.TransparentColourOn());
    const RECT r = WindowRect(form.hwnd());
    // 10 px below the top, midway across, lies inside the balloon, so the background stops being
    // see-through.
    desktop.cursor = {(r.left + r.right) / 2, r.top + 10};
    Tick(form, TFormMessage::kTimer);
    EXPECT_FALSE(form.TransparentColourOn());
    // 5 px right of the right edge is outside, so the see-through colour returns.
    desktop.cursor = {r.right + 5, r.top + 10};
    Tick(form, TFormMessage::kTimer);
    EXPECT_TRUE(form.TransparentColourOn());
  });
  state.BalloonKind = kBalloonKindReminder;
  Show(200, "<BR>　予定<BR>", [&](TFormMessage& form) {
    EXPECT_FALSE(form.TransparentColourOn()) << "reminders are never see-through";
  });
}

TEST_F(BalloonWindowTest, FadeInAnnouncesAndBothWindowsEndOpaque) {
  settings.app.Anime = 1;
  state.BalloonKind = 0;
  Show(200, "<BR>　 着信メールはありません　<BR>", [&](TFormMessage& form) {
    Tick(form, TFormMessage::kShowTimer);
    EXPECT_EQ(form.opacity(), 255);
    EXPECT_EQ(character->opacity(), 255);
    // The fade steps through the pacer, so more than ten waits show that it ran in steps rather
    // than jumping to 255.
    EXPECT_GT(pacer.waits, 10);
    Tick(form, TFormMessage::kMailTimer);
  });
  // Kind 0 plays the Sound2 file through the audio1 alias. The mail balloon of
  // ClickActionsThroughTheLabel plays Sound as a wave instead.
  EXPECT_EQ(audio.log, (Lines{"close audio1", "open \"C:\\s\\none.mp3\" alias audio1", "play audio1 from 0 notify", "wave stop",
                              "stop audio1", "close audio1"}));
  // Once the balloon has gone, the character is back to its own 200.
  EXPECT_EQ(character->opacity(), 200);
}

// Clicks the middle of the first run of the anchor with that target.
void ClickAnchor(TFormMessage& form, const std::string& target) {
  const markup::DisplayList& list = form.label().DisplayList();
  for (const markup::Run& run : list.runs) {
    // run.anchor indexes hrefs, and a negative value means the run is not part of a link.
    if (run.anchor >= 0 && list.hrefs[static_cast<std::size_t>(run.anchor)] == target) {
      // The middle of the run, in label client coordinates, as the run's x and line top give them.
      const LPARAM at = MAKELPARAM(run.x + run.width / 2, run.lineTop + run.lineHeight / 2);
      SendMessageW(form.LabelWindow(), WM_LBUTTONDOWN, MK_LBUTTON, at);
      SendMessageW(form.LabelWindow(), WM_LBUTTONUP, 0, at);
      return;
    }
  }
  // Reached only when no run carries the target, so a mistyped target fails the test rather than
  // passing silently.
  ADD_FAILURE() << "no anchor " << target;
}

TEST_F(BalloonWindowTest, AnchorsOpenWebAddressesOnly) {
  const struct {
    const char* target;
    Lines opened;
    Lines ignored;
    int updates;
  } cases[] = {
      {"https://www.example.com/news.html", {"https://www.example.com/news.html"}, {}, 0},
      {"BBS", {test::FakeOutside::kOpenedNoticeBoard}, {}, 0},
      {"verup", {}, {}, 1},
      {"C:\\Windows\\notepad.exe", {}, {"C:\\Windows\\notepad.exe"}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    outside = test::FakeOutside();
    state.BalloonKind = kBalloonKindNotice;
    settings.app.LeftButton = 0;
    Show(200, std::string("<BR>　お知らせ <A href=\"") + c.target + "\">ここをクリック</A><BR>",
         [&](TFormMessage& form) {
           ClickAnchor(form, c.target);
           EXPECT_TRUE(form.label().markup().empty()) << "the text is emptied first";
         });
    EXPECT_FALSE(leftOpen);
    EXPECT_EQ(outside.opened, c.opened);
    EXPECT_EQ(outside.ignored, c.ignored);
    EXPECT_EQ(outside.updates, c.updates);
  }
}

// The balloon's own painting (background and frame), as the label asks for it.
COLORREF PaintedPixel(HWND hwnd, int x, int y) {
  RECT client{};
  GetClientRect(hwnd, &client);
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  // Sized to the client rectangle, whose left and top are 0, so right and bottom are its width and
  // height.
  HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
  HGDIOBJ old = SelectObject(dc, bitmap);
  // WM_PRINTCLIENT has the window paint its client area into the memory DC, so the pixel is the
  // balloon's own drawing, whatever covers it on screen.
  SendMessageW(hwnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
  const COLORREF pixel = GetPixel(dc, x, y);
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  return pixel;
}

TEST_F(BalloonWindowTest, FrameAndBackgroundColoursByKind) {
  settings.app.BackColor = RGB(200, 230, 255);
  settings.app.ForeColor = RGB(160, 0, 0);
  const struct {
    int kind;
    COLORREF background;
    COLORREF frame;
  } cases[] = {{2, RGB(200, 230, 255), RGB(160, 0, 0)},
               {0, RGB(200, 230, 255), RGB(160, 0, 0)},
               {kBalloonKindReminder, RGB(255, 255, 255), RGB(0, 0, 0)},
               {kBalloonKindNotice, RGB(255, 255, 255), RGB(0, 0, 0)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    state.BalloonKind = c.kind;
    Show(200, kMailText, [&](TFormMessage& form) {
      const RECT r = WindowRect(form.hwnd());
      const int middle = (r.right - r.left) / 2;
      // The top edge of the bubble is its row 1; inside, the background.
      EXPECT_EQ(PaintedPixel(form.hwnd(), middle, 1), c.frame);
      EXPECT_EQ(PaintedPixel(form.hwnd(), middle, 6), c.background);
      EXPECT_EQ(PaintedPixel(form.hwnd(), 1, (r.bottom - r.top) / 2), c.frame) << "the left edge";
    });
  }
}

// A fade whose wait fails: the error leaves the balloon's own timer handler.
class FailingPacer : public FadePacer {
 public:
  // Every wait throws. Anime = 1 makes the fade-in wait, so the exception comes out of the
  // balloon's own handler.
  void Wait(int) override { throw std::runtime_error("fade failed"); }
  int MeasureOneMsSleep() override { return 50; }
};

TEST_F(BalloonWindowTest, AnErrorInItsOwnHandlerIsReportedAndClosesTheBalloon) {
  FailingPacer failing;
  pacerOverride = &failing;
  settings.app.Anime = 1;
  errorsExpected = true;
  bool closedByTheError = false;
  bool characterEnabledMeanwhile = true;
  Show(200, kMailText, [&](TFormMessage& form) {
    characterEnabledMeanwhile = IsWindowEnabled(character->hwnd()) != FALSE;
    // Pumps in 20 ms steps until the balloon closes, for at most 50 × 20 = 1000 ms.
    for (int i = 0; i < 50 && !form.closed(); ++i) test::Pump(20);
    closedByTheError = form.closed();
  });
  EXPECT_TRUE(characterEnabledMeanwhile) << "the character stays usable while its balloon shows";
  EXPECT_TRUE(closedByTheError);
  EXPECT_FALSE(leftOpen);
  // Exactly one report: the error arrives once, with its message intact.
  EXPECT_EQ(errors, std::vector<std::string>{"fade failed"});
  EXPECT_TRUE(IsWindowEnabled(character->hwnd()));
}

// Whatever face the settings name, the balloon writes in one that has Japanese glyphs: in the
// test prefix (where "ＭＳ Ｐゴシック" is mapped to an installed font) and in a bare prefix
// without font replacements, where the default face is not installed at all.
TEST_F(BalloonWindowTest, TheTextIsInAFaceWithJapaneseGlyphs) {
  // A face name that no system has installed, so the balloon must pick a face of its own.
  settings.app.FontName = "Pelimo No Such Face";
  std::wstring face;
  Show(200, kMailText, [&](TFormMessage& form) {
    face = form.label().face();
    test::HoldForScreenshot("balloon", [](int ms) { test::Pump(ms); });
  });
  EXPECT_NE(face, L"Pelimo No Such Face");
  EXPECT_TRUE(win32::FaceHasJapaneseGlyphs(face)) << win32::ToUtf8(face);
}

}  // namespace
}  // namespace pelimo
