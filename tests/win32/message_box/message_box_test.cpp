// The program's message boxes under Wine, looked at while they are up. Where the system's
// message font has kana (the normal test prefix) the boxes are the system's own; where it has
// none (tests/support/bare_prefix_screens.sh runs this program in a prefix made by nothing but
// `wineboot -i`) they are fitted to the program's Japanese font. Either way every box must be
// readable: message and buttons in a font with kana, the message inside its control, the
// buttons in a row below it inside the box, the box on the work area.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "check/balloon_window/behaviour.h"
#include "platform/win32/handles.h"
#include "platform/win32/wide.h"
#include "tests/support/win32_files.h"
#include "tests/support/win32_fonts.h"
#include "ui/win32/balloon/ask_with_check_box.h"
#include "ui/win32/base/japanese_font.h"
#include "ui/win32/base/message_box.h"

namespace pelimo::win32 {
namespace {

using pelimo::test::ControlFont;
using pelimo::test::FontFaceOf;
using pelimo::test::FontOf;

RECT ChildRect(HWND parent, HWND child) {
  RECT r{};
  GetWindowRect(child, &r);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

bool Overlap(const RECT& a, const RECT& b) {
  RECT common{};
  return IntersectRect(&common, &a, &b) != FALSE;
}

bool Inside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

std::string Describe(const RECT& r) {
  char text[80];
  std::snprintf(text, sizeof text, "(%ld,%ld)-(%ld,%ld)", r.left, r.top, r.right, r.bottom);
  return text;
}

std::wstring TextOf(HWND window) {
  wchar_t text[1024] = {};
  GetWindowTextW(window, text, 1024);
  return text;
}

// The text's size in the control's font; `wrapWidth` 0 measures one line.
SIZE Measure(HWND control, const std::wstring& text, int wrapWidth, UINT format) {
  ScopedWindowDC dc(control);
  ScopedSelectObject select(dc.get(), FontOf(control));
  RECT r{0, 0, wrapWidth, 0};
  DrawTextW(dc.get(), text.c_str(), -1, &r, format | DT_CALCRECT);
  return SIZE{r.right - r.left, r.bottom - r.top};
}

// The controls of a box a user sees.
struct BoxView {
  HWND message = nullptr;
  HWND icon = nullptr;
  HWND checkBox = nullptr;
  std::vector<HWND> buttons;
};

BOOL CALLBACK NoteControl(HWND child, LPARAM lparam) {
  auto* view = reinterpret_cast<BoxView*>(lparam);
  if (!IsWindowVisible(child)) return TRUE;
  wchar_t cls[16] = {};
  GetClassNameW(child, cls, 16);
  const LONG style = GetWindowLongW(child, GWL_STYLE);
  if (lstrcmpiW(cls, L"Static") == 0) {
    // A box without an icon may keep its icon control, showing nothing.
    if ((style & SS_TYPEMASK) == SS_ICON) {
      if (SendMessageW(child, STM_GETICON, 0, 0) != 0) view->icon = child;
    }
    else if (GetWindowTextLengthW(child) > 0) view->message = child;
  } else if (lstrcmpiW(cls, L"Button") == 0) {
    const LONG kind = style & BS_TYPEMASK;
    if (kind == BS_AUTOCHECKBOX || kind == BS_CHECKBOX) view->checkBox = child;
    else view->buttons.push_back(child);
  }
  return TRUE;
}

BoxView ViewOf(HWND box) {
  BoxView view;
  EnumChildWindows(box, NoteControl, reinterpret_cast<LPARAM>(&view));
  return view;
}

RECT WorkArea(HWND box) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(box, MONITOR_DEFAULTTONEAREST), &monitor);
  return monitor.rcWork;
}

// Everything that keeps a user from reading the box or pressing its buttons, in words; empty
// when the box is fine.
std::vector<std::string> ProblemsOf(HWND box) {
  std::vector<std::string> problems;
  const BoxView view = ViewOf(box);
  if (view.message == nullptr) return {"no message"};
  if (view.buttons.empty()) problems.push_back("no button");

  std::vector<HWND> lettered = view.buttons;
  lettered.push_back(view.message);
  if (view.checkBox != nullptr) lettered.push_back(view.checkBox);
  for (HWND control : lettered) {
    const ControlFont font = FontFaceOf(control);
    if (!font.hasKana) problems.push_back("\"" + ToUtf8(TextOf(control)) + "\" is drawn in " + font.face + ", which has no kana");
  }

  RECT client{};
  GetClientRect(box, &client);
  const RECT message = ChildRect(box, view.message);
  RECT messageClient{};
  GetClientRect(view.message, &messageClient);
  const SIZE needed = Measure(view.message, TextOf(view.message), messageClient.right,
                              DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
  if (needed.cy > messageClient.bottom || needed.cx > messageClient.right) {
    problems.push_back("the message needs " + std::to_string(needed.cx) + "x" + std::to_string(needed.cy) +
                       " pixels, its control has " + std::to_string(messageClient.right) + "x" +
                       std::to_string(messageClient.bottom));
  }
  if (!Inside(message, client)) problems.push_back("the message " + Describe(message) + " leaves the box " + Describe(client));
  LONG textBottom = message.bottom;
  if (view.icon != nullptr) {
    const RECT icon = ChildRect(box, view.icon);
    if (Overlap(icon, message)) problems.push_back("the icon covers the message");
    textBottom = std::max(textBottom, icon.bottom);
  }

  for (std::size_t i = 0; i < view.buttons.size(); ++i) {
    const std::string name = "button \"" + ToUtf8(TextOf(view.buttons[i])) + "\"";
    const RECT r = ChildRect(box, view.buttons[i]);
    if (!Inside(r, client)) problems.push_back(name + " " + Describe(r) + " leaves the box " + Describe(client));
    if (r.top < textBottom) problems.push_back(name + " is not below the message");
    if (Measure(view.buttons[i], TextOf(view.buttons[i]), 0, DT_SINGLELINE).cx > r.right - r.left) {
      problems.push_back(name + " is narrower than its caption");
    }
    for (std::size_t j = i + 1; j < view.buttons.size(); ++j) {
      if (Overlap(r, ChildRect(box, view.buttons[j]))) problems.push_back(name + " overlaps another button");
    }
  }

  if (view.checkBox != nullptr) {
    const RECT check = ChildRect(box, view.checkBox);
    if (!Inside(check, client)) problems.push_back("the check box " + Describe(check) + " leaves the box");
    if (Overlap(check, message)) problems.push_back("the check box overlaps the message");
    for (HWND button : view.buttons) {
      if (Overlap(check, ChildRect(box, button))) problems.push_back("the check box overlaps a button");
    }
    if (Measure(view.checkBox, TextOf(view.checkBox), 0, DT_SINGLELINE).cx > check.right - check.left) {
      problems.push_back("the check box is narrower than its text");
    }
  }

  RECT window{};
  GetWindowRect(box, &window);
  if (!Inside(window, WorkArea(box))) problems.push_back("the box " + Describe(window) + " leaves the work area");
  return problems;
}

std::string Lines(const std::vector<std::string>& problems) {
  std::string all;
  for (const std::string& p : problems) all += "\n  " + p;
  return all;
}

// The box titled `caption` once it is up (the thread showing it sits in its loop meanwhile).
HWND WaitForBox(const std::wstring& caption) {
  for (int i = 0; i < 500; ++i) {
    HWND box = FindWindowW(L"#32770", caption.c_str());
    if (box != nullptr && IsWindowVisible(box)) return box;
    Sleep(20);
  }
  return nullptr;
}

void Press(HWND box, int button) {
  PostMessageW(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(box, button)));
}

// Beside the thread that shows a box: finds it, notes its problems, lets `look` see it too,
// presses `button`.
std::thread Answer(const std::wstring& caption, int button, const std::string& screenshot,
                   std::vector<std::string>& problems,
                   std::function<void(HWND box)> look = [](HWND) {}) {
  return std::thread([caption, button, screenshot, &problems, look] {
    HWND box = WaitForBox(caption);
    if (box == nullptr) {
      problems.push_back("the box never showed");
      return;
    }
    look(box);
    problems = ProblemsOf(box);
    if (!screenshot.empty()) pelimo::test::HoldForScreenshot(screenshot);
    Press(box, button);
  });
}

constexpr wchar_t kLongLine[] =
    L"設定ファイル C:\\Users\\tarou\\AppData\\Roaming\\Pelimo\\Pelimo.ini を書き込めませんでした。"
    L"ディスクの空き容量が足りないか、ほかのプログラムがファイルを開いたままになっています。"
    L"空き容量を確かめ、ほかのプログラムを閉じてから、もう一度設定を保存してください。";

TEST(MessageBoxFontTest, EveryBoxIsReadableWithItsButtonsBelowTheMessage) {
  const struct {
    const char* name;
    const wchar_t* caption;
    const wchar_t* text;
    UINT type;
    int answer;
  } cases[] = {
      {"short", L"情報", L"保存しました。", MB_OK, IDOK},
      {"long_line", L"エラー", kLongLine, MB_OK | MB_ICONERROR, IDOK},
      {"lines_yesno", L"確認",
       L"アカウント「仕事」を削除しますか？\n\n受信済みのメールの記録も消えます。\n元に戻すことはできません。",
       MB_YESNO | MB_ICONQUESTION, IDNO},
      {"okcancel", L"警告", L"サーバーの証明書を確認できません。\r\nこのまま接続しますか？",
       MB_OKCANCEL | MB_ICONWARNING, IDCANCEL},
      {"yesnocancel", L"確認", L"設定が変更されています。\t保存してから閉じますか？",
       MB_YESNOCANCEL | MB_ICONINFORMATION, IDYES},
  };
  for (const auto& c : cases) {
    std::vector<std::string> problems;
    std::thread answer = Answer(c.caption, c.answer, c.name, problems);
    const int pressed = ShowMessageBox(nullptr, c.text, c.caption, c.type);
    answer.join();
    EXPECT_TRUE(problems.empty()) << c.name << ":" << Lines(problems);
    EXPECT_EQ(pressed, c.answer) << c.name << ": the buttons keep their commands";
  }
}

// The check box joins the fitted box: below the message, above the buttons, in the same font.
TEST(MessageBoxFontTest, TheCheckBoxOfAQuestionJoinsTheFittedBox) {
  std::vector<std::string> problems;
  bool checkBoxShown = false;
  std::thread answer = Answer(L"確認", IDYES, "check_box", problems, [&](HWND box) {
    checkBoxShown = GetDlgItem(box, kAskCheckBoxId) != nullptr && IsWindowVisible(GetDlgItem(box, kAskCheckBoxId));
  });
  bool checked = false;
  const int pressed = AskWithCheckBox(nullptr, kStartMailProgramsQuestion, "", kStartWithoutAskingText,
                                      MB_YESNO | MB_ICONQUESTION, checked);
  answer.join();
  EXPECT_TRUE(checkBoxShown);
  EXPECT_TRUE(problems.empty()) << Lines(problems);
  EXPECT_EQ(pressed, IDYES);
}

std::function<void()>* timerWork = nullptr;

void CALLBACK RunTimerWork(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  if (timerWork != nullptr) (*timerWork)();
}

// A box asked from inside another's loop is fitted by its own call; once both are answered no
// hook is left: a box shown plainly afterwards is the system's, untouched.
TEST(MessageBoxFontTest, ABoxAskedWhileAnotherIsUpIsFittedToo) {
  std::vector<std::string> outerProblems;
  std::vector<std::string> innerProblems;
  std::vector<std::string> outerAfterInner;
  int innerPressed = 0;
  std::function<void()> askInner = [&] {
    innerPressed = ShowMessageBox(nullptr, L"受信中です。中止しますか？", L"受信の中止", MB_YESNO | MB_ICONQUESTION);
  };
  std::thread answer([&] {
    HWND outer = WaitForBox(L"エラー");
    if (outer == nullptr) {
      outerProblems.push_back("the box never showed");
      return;
    }
    outerProblems = ProblemsOf(outer);
    HWND inner = WaitForBox(L"受信の中止");
    if (inner != nullptr) {
      innerProblems = ProblemsOf(inner);
      Press(inner, IDNO);
    } else {
      innerProblems.push_back("the box never showed");
    }
    for (int i = 0; i < 200 && IsWindow(inner); ++i) Sleep(10);
    outerAfterInner = ProblemsOf(outer);
    Press(outer, IDOK);
  });
  timerWork = &askInner;
  SetTimer(nullptr, 0, 200, RunTimerWork);
  const int outerPressed = ShowMessageBox(nullptr, L"サーバーに接続できませんでした。", L"エラー", MB_OK | MB_ICONERROR);
  answer.join();
  timerWork = nullptr;
  EXPECT_TRUE(outerProblems.empty()) << "outer:" << Lines(outerProblems);
  EXPECT_TRUE(innerProblems.empty()) << "inner:" << Lines(innerProblems);
  EXPECT_TRUE(outerAfterInner.empty()) << "outer after the inner one:" << Lines(outerAfterInner);
  EXPECT_EQ(innerPressed, IDNO);
  EXPECT_EQ(outerPressed, IDOK);

  HFONT plainFont = nullptr;
  std::thread look([&] {
    if (HWND box = WaitForBox(L"そのまま")) {
      plainFont = FontOf(ViewOf(box).message);
      Press(box, IDOK);
    }
  });
  MessageBoxW(nullptr, L"システムのままの箱", L"そのまま", MB_OK);
  look.join();
  ASSERT_NE(plainFont, nullptr);
  EXPECT_NE(plainFont, UiFont()) << "a hook stayed installed after the calls returned";
}

int CALLBACK NoteLatinFace(const LOGFONTW* font, const TEXTMETRICW*, DWORD type, LPARAM faces) {
  if ((type & TRUETYPE_FONTTYPE) != 0 && font->lfCharSet == ANSI_CHARSET && font->lfFaceName[0] != L'@') {
    reinterpret_cast<std::vector<std::wstring>*>(faces)->push_back(font->lfFaceName);
  }
  return 1;
}

// A Latin face whose own glyphs and linked faces give no kana. Which one depends on the
// prefix: Wine links its common faces (Tahoma among them) to the Japanese faces a prefix with
// font replacements has.
ScopedFont AFontWithoutKana() {
  std::vector<std::wstring> faces;
  {
    ScopedWindowDC screen(nullptr);
    LOGFONTW all{};
    all.lfCharSet = ANSI_CHARSET;
    EnumFontFamiliesExW(screen.get(), &all, NoteLatinFace, reinterpret_cast<LPARAM>(&faces), 0);
  }
  for (const std::wstring& face : faces) {
    LOGFONTW latin{};
    latin.lfHeight = -11;
    latin.lfCharSet = ANSI_CHARSET;
    face.copy(latin.lfFaceName, std::min<std::size_t>(face.size(), LF_FACESIZE - 1));
    ScopedFont font(CreateFontIndirectW(&latin));
    if (font && !FontHasJapaneseGlyphs(font.get())) return font;
  }
  return ScopedFont();
}

// The fitting on its own, on a box the system laid out, whose controls are first given a font
// with kana or one without: the first is left exactly as it was, the second is fitted.
TEST(MessageBoxFontTest, OnlyABoxWhoseFontLacksKanaIsChanged) {
  const ScopedFont latinFont = AFontWithoutKana();
  const HFONT withoutKana = latinFont.get();
  ASSERT_NE(withoutKana, nullptr) << "the test needs a font without kana";
  ASSERT_TRUE(FontHasJapaneseGlyphs(UiFont())) << "the test needs a Japanese face";
  const struct {
    const char* name;
    HFONT font;
    bool fitted;
  } cases[] = {{"a font with kana", UiFont(), false}, {"a font without kana", withoutKana, true}};

  for (const auto& c : cases) {
    struct Snapshot {
      std::vector<RECT> rects;
      std::vector<HFONT> fonts;
    };
    auto snapshot = [](HWND box) {
      Snapshot s;
      RECT window{};
      GetWindowRect(box, &window);
      s.rects.push_back(window);
      const BoxView view = ViewOf(box);
      std::vector<HWND> controls = view.buttons;
      controls.push_back(view.message);
      for (HWND control : controls) {
        s.rects.push_back(ChildRect(box, control));
        s.fonts.push_back(FontOf(control));
      }
      return s;
    };
    Snapshot before;
    Snapshot after;
    bool changed = false;
    std::vector<std::string> problems;
    std::function<void()> fit = [&] {
      HWND box = FindWindowW(L"#32770", L"確認");
      if (box == nullptr) return;
      const BoxView view = ViewOf(box);
      for (HWND control : view.buttons) SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(c.font), FALSE);
      SendMessageW(view.message, WM_SETFONT, reinterpret_cast<WPARAM>(c.font), FALSE);
      before = snapshot(box);
      changed = FitMessageBoxFont(box);
      after = snapshot(box);
      problems = ProblemsOf(box);
      Press(box, IDNO);
    };
    timerWork = &fit;
    SetTimer(nullptr, 0, 100, RunTimerWork);
    MessageBoxW(nullptr, L"メールソフトを起動しますか？\n受信したメールは3通です。", L"確認", MB_YESNOCANCEL | MB_ICONQUESTION);
    timerWork = nullptr;
    ASSERT_FALSE(before.rects.empty()) << c.name << ": the box never showed";
    EXPECT_EQ(changed, c.fitted) << c.name;
    if (c.fitted) {
      EXPECT_TRUE(problems.empty()) << c.name << ":" << Lines(problems);
    } else {
      ASSERT_EQ(before.rects.size(), after.rects.size());
      for (std::size_t i = 0; i < before.rects.size(); ++i) {
        EXPECT_TRUE(EqualRect(&before.rects[i], &after.rects[i]))
            << c.name << ": " << Describe(before.rects[i]) << " became " << Describe(after.rects[i]);
      }
      EXPECT_EQ(before.fonts, after.fonts) << c.name;
    }
  }
}

}  // namespace
}  // namespace pelimo::win32
