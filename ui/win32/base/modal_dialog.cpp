#include "ui/win32/base/modal_dialog.h"

#include <algorithm>

#include "ui/win32/base/japanese_font.h"

namespace pelimo::win32 {
namespace {

constexpr WindowClass kDialogClass{L"PelimoDialog", CS_DBLCLKS};
constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kDialogExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;

int& ModalDepth() {
  static int depth = 0;
  return depth;
}

}  // namespace

void CentreWindow(HWND window, HWND reference) {
  RECT self{};
  ::GetWindowRect(window, &self);
  const int width = self.right - self.left;
  const int height = self.bottom - self.top;
  RECT around{};
  HMONITOR monitor = nullptr;
  if (reference != nullptr && ::IsWindowVisible(reference)) {
    ::GetWindowRect(reference, &around);
    monitor = ::MonitorFromWindow(reference, MONITOR_DEFAULTTONEAREST);
  } else {
    monitor = ::MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY);
  }
  MONITORINFO info{};
  info.cbSize = sizeof info;
  ::GetMonitorInfoW(monitor, &info);
  const RECT work = info.rcWork;
  if (reference == nullptr || !::IsWindowVisible(reference)) around = work;
  int left = around.left + ((around.right - around.left) - width) / 2;
  int top = around.top + ((around.bottom - around.top) - height) / 2;
  // The character stands on the taskbar: centring on it alone would put half a dialog below
  // the screen's edge.
  left = std::max<int>(work.left, std::min<int>(left, work.right - width));
  top = std::max<int>(work.top, std::min<int>(top, work.bottom - height));
  ::SetWindowPos(window, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

ModalDialog::ModalDialog(std::wstring caption, SIZE clientSize, DialogPlacement placement)
    : caption_(std::move(caption)), clientSize_(clientSize), placement_(placement) {}

int ModalDialog::OpenModalCount() { return ModalDepth(); }

int ModalDialog::ShowModal(HWND owner) {
  if (running_ || hwnd() != nullptr) return -1;
  RECT frame{0, 0, clientSize_.cx, clientSize_.cy};
  ::AdjustWindowRectEx(&frame, kDialogStyle, FALSE, kDialogExStyle);
  ended_ = false;
  result_ = IDCANCEL;
  if (CreateWindowOf(kDialogClass, kDialogExStyle, caption_.c_str(), kDialogStyle,
                     {0, 0, frame.right - frame.left, frame.bottom - frame.top}, owner) == nullptr) {
    return -1;
  }
  ::SendMessageW(hwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(UiFont()), FALSE);
  CreateControls(hwnd(), Controls());
  OnInit();
  if (ended_ || hwnd() == nullptr) {
    // OnInit decided there is nothing to ask.
    if (hwnd() != nullptr) ::DestroyWindow(hwnd());
    return result_;
  }
  Centre(placement_ == DialogPlacement::kCentreOnOwner ? owner : nullptr);

  // Only an owner that was enabled is enabled again: a dialog opened from another dialog
  // leaves the main window disabled for the outer one.
  const bool disabledOwner = owner != nullptr && ::IsWindowEnabled(owner);
  if (disabledOwner) ::EnableWindow(owner, FALSE);
  running_ = true;
  ++ModalDepth();
  ::ShowWindow(hwnd(), SW_SHOW);
  ::SetForegroundWindow(hwnd());
  // Activated while its program was not yet in the foreground, the caption was drawn
  // inactive (Wine does not draw it again once the dialog is the foreground window).
  if (::GetForegroundWindow() == hwnd()) ::SendMessageW(hwnd(), WM_NCACTIVATE, TRUE, 0);
  if (const HWND first = ::GetNextDlgTabItem(hwnd(), nullptr, FALSE)) ::SetFocus(first);

  while (!ended_ && hwnd() != nullptr) {
    MSG msg;
    const BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0) {
      // The program is ending: this dialog ends, the outer loop gets its WM_QUIT back.
      ::PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (got == -1) break;
    if (hwnd() != nullptr && ::IsDialogMessageW(hwnd(), &msg)) continue;
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }

  --ModalDepth();
  running_ = false;
  // The owner first, so that activation goes back to it and not to some other program.
  if (disabledOwner) ::EnableWindow(owner, TRUE);
  if (hwnd() != nullptr) {
    ::ShowWindow(hwnd(), SW_HIDE);
    ::DestroyWindow(hwnd());
  }
  return result_;
}

void ModalDialog::EndModal(int result) {
  result_ = result;
  ended_ = true;
  // Wakes a loop that waits in GetMessage.
  if (hwnd() != nullptr) ::PostMessageW(hwnd(), WM_NULL, 0, 0);
}

void ModalDialog::Centre(HWND owner) { CentreWindow(hwnd(), owner); }

bool ModalDialog::OnCommand(int, int) { return false; }

bool ModalDialog::OnNotify(const NMHDR&, LRESULT&) { return false; }

void ModalDialog::OnWindowGone() {
  // Destroyed from outside (its owner went away): the loop stops, as cancelled.
  ended_ = true;
}

LRESULT ModalDialog::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_COMMAND: {
      const int id = LOWORD(wparam);
      const int code = HIWORD(wparam);
      if (OnCommand(id, code)) return 0;
      if (id == IDOK && (code == BN_CLICKED || lparam == 0)) {
        OnOk();
        return 0;
      }
      if (id == IDCANCEL && (code == BN_CLICKED || lparam == 0)) {
        OnCancel();
        return 0;
      }
      return 0;
    }
    case WM_NOTIFY: {
      LRESULT result = 0;
      if (lparam != 0 && OnNotify(*reinterpret_cast<const NMHDR*>(lparam), result)) return result;
      break;
    }
    case WM_CLOSE:
      OnCancel();
      return 0;
    default:
      break;
  }
  return DefaultHandling(message, wparam, lparam);
}

}  // namespace pelimo::win32
