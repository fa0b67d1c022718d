// The real message box with the added check box, answered by a timer of this thread.
#include <gtest/gtest.h>

#include "support.h"
#include "ui/win32/balloon/ask_with_check_box.h"

namespace pelimo {
namespace {

// What the timer does to the box and what it measured there. AnswerTheBox fills it in, and the
// test reads it once Ask has returned.
struct Answer {
  bool tickBox = false;
  int button = IDNO;
  HWND box = nullptr;
  RECT checkBox{};
  RECT message{};
  RECT yes{};
  RECT boxClient{};
  bool topmost = false;
  std::wstring caption;
};
// A thread timer's callback takes no user pointer, so Ask and AnswerTheBox share the answer
// through this global. It points at a live Answer only while Ask runs.
Answer* boxAnswer = nullptr;

// Enumeration stops at the thread's first visible window of the system dialog class. Returning
// FALSE ends EnumThreadWindows there.
BOOL CALLBACK FindBox(HWND hwnd, LPARAM) {
  wchar_t cls[16] = {};
  GetClassNameW(hwnd, cls, 16);
  if (lstrcmpW(cls, L"#32770") == 0 && IsWindowVisible(hwnd)) {
    boxAnswer->box = hwnd;
    return FALSE;
  }
  return TRUE;
}

RECT ChildRect(HWND parent, HWND child) {
  RECT r{};
  GetWindowRect(child, &r);
  // Two POINTs cover both corners of the RECT. The screen rectangle becomes coordinates in the
  // box's client area, which the layout checks compare.
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// Ticks every 50 ms inside the box's own modal loop. Until the box exists, it returns and leaves
// the timer armed for the next tick.
void CALLBACK AnswerTheBox(HWND, UINT, UINT_PTR timer, DWORD) {
  EnumThreadWindows(GetCurrentThreadId(), FindBox, 0);
  HWND box = boxAnswer->box;
  if (box == nullptr) return;
  // Killed before anything else, so a later tick cannot find the box again and answer it a second
  // time.
  KillTimer(nullptr, timer);
  HWND check = GetDlgItem(box, kAskCheckBoxId);
  boxAnswer->checkBox = ChildRect(box, check);
  boxAnswer->message = ChildRect(box, GetDlgItem(box, 0xFFFF));
  boxAnswer->yes = ChildRect(box, GetDlgItem(box, IDYES));
  GetClientRect(box, &boxAnswer->boxClient);
  boxAnswer->topmost = (GetWindowLongW(box, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
  wchar_t caption[64] = {};
  GetWindowTextW(box, caption, 64);
  boxAnswer->caption = caption;
  // BM_CLICK toggles the check box as a user's click would. Starting ticked, it ends unticked.
  if (boxAnswer->tickBox) SendMessageW(check, BM_CLICK, 0, 0);
  // Posted, so the box ends from its own loop after this callback returns. lParam carries the
  // button's handle, as a real BN_CLICKED does.
  PostMessageW(box, WM_COMMAND, MAKEWPARAM(boxAnswer->button, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(box, boxAnswer->button)));
}

int Ask(Answer& answer, bool& checked) {
  boxAnswer = &answer;
  // Armed before the call because AskWithCheckBox does not return until the box is closed.
  // `checked` goes in and comes back.
  SetTimer(nullptr, 0, 50, AnswerTheBox);
  const int pressed = AskWithCheckBox(nullptr, kStartMailProgramsQuestion, "", kStartWithoutAskingText,
                                      MB_YESNO | MB_ICONQUESTION, checked);
  boxAnswer = nullptr;
  return pressed;
}

TEST(AskWithCheckBox, HandsBackTheCheckBoxWithTheButton) {
  const struct {
    bool initially;
    bool tick;
    int button;
    bool checked;
  } cases[] = {{false, true, IDNO, true}, {false, false, IDYES, false}, {true, false, IDYES, true},
               {true, true, IDNO, false}};
  for (const auto& c : cases) {
    Answer answer;
    answer.tickBox = c.tick;
    answer.button = c.button;
    bool checked = c.initially;
    EXPECT_EQ(Ask(answer, checked), c.button);
    EXPECT_EQ(checked, c.checked) << c.initially << c.tick;
  }
}

TEST(AskWithCheckBox, CheckBoxStandsUnderTheMessageAboveTheButtons) {
  Answer answer;
  bool checked = false;
  Ask(answer, checked);
  ASSERT_NE(answer.box, nullptr);
  EXPECT_GE(answer.checkBox.top, answer.message.bottom);
  EXPECT_LE(answer.checkBox.bottom, answer.yes.top);
  EXPECT_LE(answer.checkBox.right, answer.boxClient.right);
  EXPECT_LE(answer.yes.bottom, answer.boxClient.bottom) << "the box grew to hold the buttons";
  EXPECT_GT(answer.checkBox.right - answer.checkBox.left, 30);
  EXPECT_TRUE(answer.topmost);
  EXPECT_EQ(answer.caption, L"確認") << "never the main window's title";
}

}  // namespace
}  // namespace pelimo
