#include "ui/win32/balloon/ask_with_check_box.h"

#include <algorithm>

#include "platform/win32/handles.h"
#include "ui/win32/base/controls.h"
#include "ui/win32/base/message_box.h"
#include "ui/win32/message_prompts.h"
#include "platform/win32/wide.h"

namespace pelimo {

namespace {

// Extra width beside the check box's text: the box itself and its gap.
constexpr int kCheckBoxExtraWidth = 30;
constexpr int kGap = 8;

// The check box of one question, and its state once the box has gone.
struct Question {
  std::wstring checkBoxText;
  bool checked = false;
  HWND checkBox = nullptr;
  bool read = false;
};

struct Layout {
  int leftmost = 1 << 30;
  int messageBottom = 0;
  int buttonsTop = 1 << 30;
};

// Only the controls that show count: the system's box may hold hidden buttons of every kind.
BOOL CALLBACK MeasureChild(HWND child, LPARAM lparam) {
  auto* layout = reinterpret_cast<Layout*>(lparam);
  if (!win32::IsShown(child)) return TRUE;
  HWND parent = GetParent(child);
  const RECT r = win32::ChildRect(parent, child);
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
  if (!win32::IsShown(child)) return TRUE;
  HWND parent = GetParent(child);
  const RECT r = win32::ChildRect(parent, child);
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

}  // namespace

int AskWithCheckBox(HWND owner, const std::string& message, const std::string& caption,
                    const std::string& checkBoxText, UINT type, bool& checked) {
  Question q;
  q.checkBoxText = win32::ToWide(checkBoxText);
  q.checked = checked;
  // The check box joins below the message once the box is laid out (and fitted to a font with
  // kana where the system's has none), and is read back as the box goes away.
  win32::MessageBoxExtras extras;
  extras.laidOut = [&q](HWND box, HFONT font) { AddCheckBox(q, box, font); };
  extras.closing = [&q](HWND) {
    if (q.checkBox == nullptr || q.read) return;
    q.checked = SendMessageW(q.checkBox, BM_GETCHECK, 0, 0) == BST_CHECKED;
    q.read = true;
  };
  // Without a caption of its own the box takes the one of its kind, never the main window's
  // title (a second start looks for that).
  const std::wstring title = caption.empty() ? PromptCaption(MessageKind::kConfirmation) : win32::ToWide(caption);
  const int answer = win32::ShowMessageBox(owner, win32::ToWide(message), title,
                                           type | MB_TOPMOST | MB_SETFOREGROUND, extras);
  if (answer != IDCANCEL && q.read) checked = q.checked;
  return answer;
}

}  // namespace pelimo
