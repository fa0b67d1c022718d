#include "ui/win32/balloon/ask_with_check_box.h"

#include <algorithm>

#include "platform/win32/handles.h"
#include "ui/win32/base/japanese_font.h"
#include "ui/win32/base/message_box.h"
#include "ui/win32/message_prompts.h"
#include "platform/win32/wide.h"

namespace pelimo {

namespace {

// Extra width beside the check box's text: the box itself and its gap.
constexpr int kCheckBoxExtraWidth = 30;
constexpr int kGap = 8;

// One question at a time per thread; the hook reaches its question through here.
struct Question {
  std::wstring checkBoxText;
  bool checked = false;
  HHOOK hook = nullptr;
  HWND box = nullptr;
  HWND checkBox = nullptr;
  WNDPROC boxProc = nullptr;
  bool read = false;
};
thread_local Question* askedQuestion = nullptr;

RECT ChildRect(HWND parent, HWND child) {
  RECT r{};
  GetWindowRect(child, &r);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

struct Layout {
  int leftmost = 1 << 30;
  int messageBottom = 0;
  int buttonsTop = 1 << 30;
};

bool Shown(HWND child) { return (GetWindowLongW(child, GWL_STYLE) & WS_VISIBLE) != 0; }

// Only the controls that show count: the system's box may hold hidden buttons of every kind.
BOOL CALLBACK MeasureChild(HWND child, LPARAM lparam) {
  auto* layout = reinterpret_cast<Layout*>(lparam);
  if (!Shown(child)) return TRUE;
  HWND parent = GetParent(child);
  const RECT r = ChildRect(parent, child);
  layout->leftmost = std::min<int>(layout->leftmost, r.left);
  wchar_t cls[16] = {};
  GetClassNameW(child, cls, 16);
  if (lstrcmpiW(cls, L"Button") == 0) {
    layout->buttonsTop = std::min<int>(layout->buttonsTop, r.top);
  } else {
    layout->messageBottom = std::max<int>(layout->messageBottom, r.bottom);
  }
  return TRUE;
}

struct Shift {
  int below;
  int by;
};

BOOL CALLBACK MoveButtonDown(HWND child, LPARAM lparam) {
  const auto* shift = reinterpret_cast<const Shift*>(lparam);
  if (!Shown(child)) return TRUE;
  HWND parent = GetParent(child);
  const RECT r = ChildRect(parent, child);
  if (r.top >= shift->below) {
    SetWindowPos(child, nullptr, r.left, r.top + shift->by, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  return TRUE;
}

// `font` is the box's own, or the program's dialog font when the box was fitted to that.
void AddCheckBox(Question& q, HWND box, HFONT font) {
  Layout layout;
  EnumChildWindows(box, MeasureChild, reinterpret_cast<LPARAM>(&layout));
  if (layout.leftmost == (1 << 30)) layout.leftmost = kGap;
  if (layout.buttonsTop == (1 << 30)) layout.buttonsTop = layout.messageBottom + kGap;

  SIZE text{};
  {
    win32::ScopedWindowDC dc(box);
    win32::ScopedSelectObject select(dc.get(), font != nullptr ? font : GetStockObject(DEFAULT_GUI_FONT));
    GetTextExtentPoint32W(dc.get(), q.checkBoxText.c_str(), static_cast<int>(q.checkBoxText.size()), &text);
  }
  const int width = text.cx + kCheckBoxExtraWidth;
  const int height = std::max<int>(text.cy, GetSystemMetrics(SM_CYMENUCHECK)) + 4;
  const int top = std::max(layout.messageBottom, layout.buttonsTop - kGap) + kGap / 2;
  const int grow = height + kGap;

  // Buttons move down and the box grows; the check box takes the freed row.
  Shift shift{layout.buttonsTop, grow};
  EnumChildWindows(box, MoveButtonDown, reinterpret_cast<LPARAM>(&shift));
  RECT outer{};
  GetWindowRect(box, &outer);
  RECT client{};
  GetClientRect(box, &client);
  const int neededWidth = layout.leftmost + width + kGap;
  const int widen = std::max<int>(0, neededWidth - client.right);
  SetWindowPos(box, HWND_TOPMOST, outer.left, outer.top, outer.right - outer.left + widen,
               outer.bottom - outer.top + grow, SWP_NOACTIVATE);

  q.checkBox = CreateWindowExW(0, L"Button", q.checkBoxText.c_str(),
                               WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, layout.leftmost, top, width,
                               height, box, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kAskCheckBoxId)),
                               GetModuleHandleW(nullptr), nullptr);
  if (font != nullptr) SendMessageW(q.checkBox, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  SendMessageW(q.checkBox, BM_SETCHECK, q.checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

// The box lays its controls out in WM_INITDIALOG; it is fitted to a font with kana where the
// system's has none, then the check box joins below its message, and is read back when the
// box goes away.
LRESULT CALLBACK BoxProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  Question* q = askedQuestion;
  if (q == nullptr || q->boxProc == nullptr) return DefWindowProcW(hwnd, message, wparam, lparam);
  if (message == WM_INITDIALOG) {
    const LRESULT result = CallWindowProcW(q->boxProc, hwnd, message, wparam, lparam);
    const bool fitted = win32::FitMessageBoxFont(hwnd);
    AddCheckBox(*q, hwnd,
                fitted ? win32::UiFont() : reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0)));
    return result;
  }
  if (message == WM_DESTROY && q->checkBox != nullptr && !q->read) {
    q->checked = SendMessageW(q->checkBox, BM_GETCHECK, 0, 0) == BST_CHECKED;
    q->read = true;
  }
  return CallWindowProcW(q->boxProc, hwnd, message, wparam, lparam);
}

LRESULT CALLBACK CbtHook(int code, WPARAM wparam, LPARAM lparam) {
  Question* q = askedQuestion;
  if (q != nullptr && code == HCBT_CREATEWND && q->box == nullptr) {
    const HWND hwnd = reinterpret_cast<HWND>(wparam);
    wchar_t cls[16] = {};
    GetClassNameW(hwnd, cls, 16);
    if (lstrcmpW(cls, L"#32770") == 0) {
      q->box = hwnd;
      q->boxProc = reinterpret_cast<WNDPROC>(
          SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&BoxProc)));
    }
  }
  return CallNextHookEx(q != nullptr ? q->hook : nullptr, code, wparam, lparam);
}

}  // namespace

int AskWithCheckBox(HWND owner, const std::string& message, const std::string& caption,
                    const std::string& checkBoxText, UINT type, bool& checked) {
  Question q;
  q.checkBoxText = win32::ToWide(checkBoxText);
  q.checked = checked;
  // The outer question (a box asked from inside this one's loop) comes back on every path.
  struct Current {
    Question* outer = askedQuestion;
    explicit Current(Question* q) { askedQuestion = q; }
    ~Current() { askedQuestion = outer; }
  } current(&q);
  const win32::ScopedHook hook(SetWindowsHookExW(WH_CBT, CbtHook, nullptr, GetCurrentThreadId()));
  q.hook = hook.get();
  const std::wstring text = win32::ToWide(message);
  const std::wstring title = win32::ToWide(caption);
  // Without a caption of its own the box takes the one of its kind, never the main window's
  // title (a second start looks for that).
  const int answer = MessageBoxW(owner, text.c_str(), caption.empty() ? PromptCaption(MessageKind::kConfirmation) : title.c_str(),
                                 type | MB_TOPMOST | MB_SETFOREGROUND);
  if (answer != IDCANCEL && q.read) checked = q.checked;
  return answer;
}

}  // namespace pelimo
