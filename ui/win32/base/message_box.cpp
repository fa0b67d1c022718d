#include "ui/win32/base/message_box.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/win32/handles.h"
#include "ui/win32/base/controls.h"
#include "ui/win32/base/japanese_font.h"

namespace pelimo::win32 {
namespace {

// How the static control of the message draws it (SS_LEFT | SS_NOPREFIX): measured the same
// way, the lines break where the control will break them.
constexpr UINT kMessageFormat = DT_LEFT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS;

// The widest box, as a share of the work area's width: a long line wraps before that.
constexpr int kMaxWidthPercent = 80;

// The system's box as its controls show it. It may hold hidden buttons of every kind; only
// those that show count.
struct BoxParts {
  HWND message = nullptr;
  HWND icon = nullptr;
  std::vector<HWND> buttons;  // left to right
};

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

struct PartsSearch {
  HWND box;
  BoxParts parts;
  std::size_t messageLength = 0;
};

BOOL CALLBACK NoteChild(HWND child, LPARAM lparam) {
  auto* search = reinterpret_cast<PartsSearch*>(lparam);
  if (::GetParent(child) != search->box || !IsShown(child)) return TRUE;
  wchar_t cls[16] = {};
  ::GetClassNameW(child, cls, 16);
  if (::lstrcmpiW(cls, L"Button") == 0) {
    search->parts.buttons.push_back(child);
  } else if (::lstrcmpiW(cls, L"Static") == 0) {
    if ((::GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
      // A box without an icon may keep the icon's control, empty, where the message lies.
      if (::SendMessageW(child, STM_GETICON, 0, 0) != 0) search->parts.icon = child;
    } else {
      // The message is the static with text (the longest, should a system add a second one).
      const auto length = static_cast<std::size_t>(::GetWindowTextLengthW(child));
      if (search->parts.message == nullptr || length > search->messageLength) {
        search->parts.message = child;
        search->messageLength = length;
      }
    }
  }
  return TRUE;
}

BoxParts PartsOf(HWND box) {
  PartsSearch search{box, {}};
  ::EnumChildWindows(box, NoteChild, reinterpret_cast<LPARAM>(&search));
  std::sort(search.parts.buttons.begin(), search.parts.buttons.end(),
            [box](HWND a, HWND b) { return ChildRect(box, a).left < ChildRect(box, b).left; });
  return search.parts;
}

HFONT FontOf(HWND window) {
  const auto font = reinterpret_cast<HFONT>(::SendMessageW(window, WM_GETFONT, 0, 0));
  return font != nullptr ? font : static_cast<HFONT>(::GetStockObject(SYSTEM_FONT));
}

// The box as the system laid it out, in client coordinates: the margins and gaps it chose
// are kept.
struct OldLayout {
  RECT client{};
  RECT window{};
  RECT message{};
  RECT icon{};
  bool hasIcon = false;
  std::vector<RECT> buttons;
};

OldLayout ReadLayout(HWND box, const BoxParts& parts) {
  OldLayout old;
  ::GetClientRect(box, &old.client);
  ::GetWindowRect(box, &old.window);
  old.message = ChildRect(box, parts.message);
  if (parts.icon != nullptr) {
    old.icon = ChildRect(box, parts.icon);
    old.hasIcon = true;
  }
  for (HWND button : parts.buttons) old.buttons.push_back(ChildRect(box, button));
  return old;
}

RECT WorkAreaOf(HWND box) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (::GetMonitorInfoW(::MonitorFromWindow(box, MONITOR_DEFAULTTONEAREST), &monitor)) return monitor.rcWork;
  RECT work{};
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  return work;
}

void Place(HWND window, int left, int top, int width, int height) {
  ::SetWindowPos(window, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// The box whose WM_INITDIALOG is being waited for on this thread. Each ShowMessageBox puts
// its own here (and its hook in front of any outer call's): a box asked while another is up
// is claimed by the call that asked it. It lives on that call's stack, which outlasts the box.
struct PendingBox {
  const MessageBoxExtras& extras;
  bool claimed = false;
  WNDPROC systemProc = nullptr;
};
thread_local PendingBox* pendingBox = nullptr;

constexpr wchar_t kPendingBoxProperty[] = L"Pelimo.MessageBox";

LRESULT CALLBACK FittingProc(HWND box, UINT message, WPARAM wparam, LPARAM lparam) {
  const auto* pending = static_cast<const PendingBox*>(::GetPropW(box, kPendingBoxProperty));
  if (pending == nullptr) return ::DefWindowProcW(box, message, wparam, lparam);
  const WNDPROC systemProc = pending->systemProc;
  switch (message) {
    case WM_INITDIALOG: {
      // The system lays the box out here; it is fitted before it first shows.
      const LRESULT result = ::CallWindowProcW(systemProc, box, message, wparam, lparam);
      const bool fitted = FitMessageBoxFont(box);
      if (pending->extras.laidOut) {
        // A dialog's WM_GETFONT stays the system's after WM_SETFONT: the fitted font is ours.
        pending->extras.laidOut(box, fitted ? UiFont() : reinterpret_cast<HFONT>(::SendMessageW(box, WM_GETFONT, 0, 0)));
      }
      return result;
    }
    case WM_DESTROY:
      if (pending->extras.closing) pending->extras.closing(box);
      break;
    case WM_NCDESTROY:
      ::RemovePropW(box, kPendingBoxProperty);
      break;
  }
  return ::CallWindowProcW(systemProc, box, message, wparam, lparam);
}

LRESULT CALLBACK WatchForBox(int code, WPARAM wparam, LPARAM lparam) {
  PendingBox* pending = pendingBox;
  if (code == HCBT_CREATEWND && pending != nullptr && !pending->claimed) {
    const auto window = reinterpret_cast<HWND>(wparam);
    wchar_t cls[16] = {};
    ::GetClassNameW(window, cls, 16);
    if (::lstrcmpW(cls, L"#32770") == 0) {
      pending->claimed = true;
      pending->systemProc = reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(window, GWLP_WNDPROC));
      if (::SetPropW(window, kPendingBoxProperty, pending)) {
        ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FittingProc));
      }
    }
  }
  return ::CallNextHookEx(nullptr, code, wparam, lparam);
}

}  // namespace

bool FitMessageBoxFont(HWND box) {
  if (box == nullptr) return false;
  const BoxParts parts = PartsOf(box);
  if (parts.message == nullptr) return false;
  if (FontHasJapaneseGlyphs(FontOf(parts.message))) return false;
  const HFONT font = UiFont();
  // Without any Japanese face installed there is nothing better to give the box.
  if (!FontHasJapaneseGlyphs(font)) return false;

  const OldLayout old = ReadLayout(box, parts);
  ApplyFont(box, font);

  ScopedWindowDC dc(parts.message);
  ScopedSelectObject select(dc.get(), font);
  TEXTMETRICW metrics{};
  ::GetTextMetricsW(dc.get(), &metrics);
  const int lineHeight = metrics.tmHeight;

  // The system's margins: left of the icon (or of the message without one), above the
  // message, between the message and the buttons, below the buttons.
  const int sideMargin = std::max<int>(4, old.hasIcon ? old.icon.left : old.message.left);
  const int messageTop = old.message.top;
  int blockBottom = old.message.bottom;
  if (old.hasIcon) blockBottom = std::max<int>(blockBottom, old.icon.bottom);
  const int buttonsTop = old.buttons.empty() ? old.client.bottom : old.buttons.front().top;
  int buttonsBottom = buttonsTop;
  for (const RECT& b : old.buttons) buttonsBottom = std::max<int>(buttonsBottom, b.bottom);
  const int gapAbove = std::max(lineHeight / 2, buttonsTop - blockBottom);
  const int bottomMargin = std::max<int>(4, old.client.bottom - buttonsBottom);
  const int frameWidth = Width(old.window) - Width(old.client);
  const int frameHeight = Height(old.window) - Height(old.client);

  // The message, broken where its control breaks it, no wider than most of the work area.
  const RECT work = WorkAreaOf(box);
  const int widest = Width(work) * kMaxWidthPercent / 100 - frameWidth - old.message.left - sideMargin;
  const std::wstring message = WindowText(parts.message);
  RECT text{0, 0, std::max(lineHeight * 4, widest), 0};
  ::DrawTextW(dc.get(), message.c_str(), -1, &text, kMessageFormat | DT_CALCRECT);
  const int messageWidth = std::max<int>(1, Width(text));
  // Measured again at the width the control gets: that is where its lines break.
  text = RECT{0, 0, messageWidth, 0};
  ::DrawTextW(dc.get(), message.c_str(), -1, &text, kMessageFormat | DT_CALCRECT);
  const int messageHeight = std::max(lineHeight, Height(text));

  // The buttons: one size for all, wide enough for the longest caption.
  int buttonWidth = 0;
  int buttonHeight = 0;
  for (const RECT& b : old.buttons) {
    buttonWidth = std::max<int>(buttonWidth, Width(b));
    buttonHeight = std::max<int>(buttonHeight, Height(b));
  }
  for (HWND button : parts.buttons) {
    const std::wstring caption = WindowText(button);
    RECT r{};
    ::DrawTextW(dc.get(), caption.c_str(), -1, &r, DT_SINGLELINE | DT_CALCRECT);
    buttonWidth = std::max<int>(buttonWidth, Width(r) + 2 * lineHeight);
  }
  buttonHeight = std::max(buttonHeight, lineHeight + 10);
  const int count = static_cast<int>(parts.buttons.size());
  int spacing = lineHeight / 2;
  if (count >= 2) spacing = std::max<int>(4, old.buttons[1].left - old.buttons[0].right);
  const int rowWidth = count * buttonWidth + std::max(0, count - 1) * spacing;

  // The box around them.
  const int clientWidth = std::max<int>(old.message.left + messageWidth + sideMargin, rowWidth + 2 * sideMargin);
  int newBlockBottom = messageTop + messageHeight;
  if (old.hasIcon) newBlockBottom = std::max<int>(newBlockBottom, old.icon.bottom);
  const int newButtonsTop = newBlockBottom + gapAbove;
  const int clientHeight = (count > 0 ? newButtonsTop + buttonHeight : newBlockBottom) + bottomMargin;

  // The row keeps the system's alignment: centred (a window-centred row looks off-centre in the
  // client area by up to the frame's width), or at the right edge.
  int rowLeft = (clientWidth - rowWidth) / 2;
  if (count > 0) {
    const int leftGap = old.buttons.front().left;
    const int rightGap = old.client.right - old.buttons.back().right;
    if (leftGap > rightGap + frameWidth + 4) rowLeft = std::max(sideMargin, clientWidth - rightGap - rowWidth);
  }

  // The window, centred where the system centred it, inside the work area.
  const int width = clientWidth + frameWidth;
  const int height = clientHeight + frameHeight;
  const int centreX = (old.window.left + old.window.right) / 2;
  const int centreY = (old.window.top + old.window.bottom) / 2;
  const int left = std::max<int>(work.left, std::min<int>(centreX - width / 2, work.right - width));
  const int top = std::max<int>(work.top, std::min<int>(centreY - height / 2, work.bottom - height));
  Place(box, left, top, width, height);
  Place(parts.message, old.message.left, messageTop, messageWidth, messageHeight);
  for (int i = 0; i < count; ++i) {
    Place(parts.buttons[static_cast<std::size_t>(i)], rowLeft + i * (buttonWidth + spacing), newButtonsTop,
          buttonWidth, buttonHeight);
  }
  ::InvalidateRect(box, nullptr, TRUE);
  return true;
}

int ShowMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT type,
                   const MessageBoxExtras& extras) {
  PendingBox pending{extras};
  // The outer call's box (when this one is asked from inside its loop) comes back on every path.
  struct Current {
    PendingBox* outer = pendingBox;
    explicit Current(PendingBox* p) { pendingBox = p; }
    ~Current() { pendingBox = outer; }
  } current(&pending);
  const ScopedHook hook(::SetWindowsHookExW(WH_CBT, WatchForBox, nullptr, ::GetCurrentThreadId()));
  return ::MessageBoxW(owner, text.c_str(), caption.c_str(), type);
}

}  // namespace pelimo::win32
