// The character window itself: its messages, the two timers' ticks, the hint, dragging and
// the stored "Left", the mouse wheel, the window order and closing.
#include "ui/win32/main_window/form_main.h"

#include <commctrl.h>
#include <windowsx.h>

#include "core/app/main_timer.h"
#include "core/app/window_position.h"
#include "core/files.h"
#include "core/settings/settings_file.h"
#include "platform/clock.h"
#include "platform/win32/wide.h"
#include "ui/win32/base/japanese_font.h"
#include "ui/win32/desktop.h"
#include "ui/win32/main_window/character_window.h"
#include "ui/win32/main_window/menu.h"

namespace pelimo {

namespace {

// The system's move loop, started as if the caption had been grabbed (SC_MOVE | HTCAPTION).
constexpr WPARAM kDragMove = 0xF012;
// The hint tells about the double-click, so it comes quickly and stays a while.
constexpr int kHintPauseMs = 100;
constexpr int kHintShortPauseMs = 1000;
constexpr int kHintHidePauseMs = 7000;

}  // namespace

// What the main timer's tick does to the window.
class FormMainTickHost : public MainTimerHost {
 public:
  explicit FormMainTickHost(TFormMain& form) : form_(form) {}
  void SnapToTaskbar() override { pelimo::SnapToTaskbar(form_.hwnd(), form_.PictureHeight); }
  void SetHint(std::string_view text) override { form_.SetHint(text); }
  bool MailTimerEnabled() const override { return form_.Enabled(); }
  void ShowReminder(const std::string& text) override { form_.ShowReminder(text); }
  DesktopSpans ComputeSpans() override { return pelimo::ComputeDesktopSpans(); }
  int WindowLeft() const override { return form_.WindowLeft(); }
  void MoveWindowLeft(int left) override { form_.MoveWindowLeft(left); }
  int PictureWidth() const override { return form_.PictureWidth; }

 private:
  TFormMain& form_;
};

LRESULT TFormMain::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd(), &ps);
      if (picture_) picture_->Draw(dc);
      EndPaint(hwnd(), &ps);
      return 0;
    }
    case WM_TIMER:
      if (wparam == kTickTimer) {
        TimerTimer();
      } else if (wparam == kMailTimer && cycle_) {
        cycle_->MailTimerTimer();
      } else if (wparam == kFirstCheckTimer) {
        FinishFirstActivation();
      }
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wparam) != WA_INACTIVE && FirstActivation && options_.firstActivation) {
        PostMessageW(hwnd(), kFirstActivationMessage, 0, 0);
      }
      break;
    case kFirstActivationMessage:
      FormActivate();
      return 0;
    case WM_SETCURSOR:
      if (LOWORD(lparam) == HTCLIENT) {
        SetCursor(LoadCursorW(nullptr, waitCursor_ ? IDC_WAIT : IDC_HAND));
        return TRUE;
      }
      break;
    case WM_MOUSEMOVE:
      ImageMouseMove((wparam & MK_LBUTTON) != 0);
      return 0;
    case WM_LBUTTONDBLCLK:
      if (cycle_) cycle_->ImageDblClick();
      return 0;
    case WM_RBUTTONDOWN: {
      POINT at{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
      ClientToScreen(hwnd(), &at);
      OpenMenu(at);
      return 0;
    }
    case WM_MOUSEWHEEL:
      OnMouseWheel(wparam, lparam);
      return 0;
    case WM_MEASUREITEM:
      if (sideBar_.Measure(*reinterpret_cast<MEASUREITEMSTRUCT*>(lparam))) return TRUE;
      break;
    case WM_DRAWITEM:
      if (sideBar_.Draw(*reinterpret_cast<const DRAWITEMSTRUCT*>(lparam))) return TRUE;
      break;
    case WM_MOVE:
      settings.app.Left = WindowLeft();
      break;
    case WM_MOVING: {
      // Sideways only: the proposed rectangle keeps the window's current top and bottom.
      // (Windows passes 9 in wparam here, Wine 0; any move by the user comes this way.)
      auto* proposed = reinterpret_cast<RECT*>(lparam);
      RECT now{};
      GetWindowRect(hwnd(), &now);
      proposed->top = now.top;
      proposed->bottom = now.bottom;
      return TRUE;
    }
    case WM_SYSKEYDOWN:
      // Alt+F4 alone must not end the character by accident; with Shift or Ctrl it does.
      if (wparam == VK_F4 && GetKeyState(VK_SHIFT) >= 0 && GetKeyState(VK_CONTROL) >= 0) return 0;
      break;
    case WM_COMMAND:
      if (HIWORD(wparam) == 0) RunMenuCommand(*this, LOWORD(wparam));
      return 0;
    case WM_CLOSE:
      if (FormCloseQuery()) DestroyWindow(hwnd());
      return 0;
    case WM_DESTROY:
      if (hint_ != nullptr) DestroyWindow(hint_);
      hint_ = nullptr;
      FormDestroy();
      if (options_.quitOnDestroy) PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefaultHandling(message, wparam, lparam);
}

void TFormMain::TimerTimer() {
  FormMainTickHost host(*this);
  MainTimerTick(host, MinuteOf(platform::Now()), {ScheduleList, settings.app.Schedule, LastReminderMinute});
}

void TFormMain::ShowReminder(const std::string& balloonText) {
  // The cycle holds every other start (double-click, timer) off during the lead-in and fills
  // the balloon text in only after it, so a click in that second cannot lose the reminder.
  cycle_->ShowReminder(balloonText, [this] { return !Exiting; });
}

void TFormMain::CreateHint() {
  if (hint_ != nullptr) return;
  // Not owned by the character: an owned window keeps Wine from putting its owner on top.
  // The window is destroyed with the character's (WM_DESTROY).
  hint_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                          CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                          instance_, nullptr);
  if (hint_ == nullptr) return;
  TTTOOLINFOW tool{};
  tool.cbSize = TTTOOLINFOW_V2_SIZE;
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = hwnd();
  tool.uId = reinterpret_cast<UINT_PTR>(hwnd());
  tool.lpszText = const_cast<wchar_t*>(L"");
  SendMessageW(hint_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  // The hint is Japanese: in the program's Japanese face, not the system's tooltip font.
  SendMessageW(hint_, WM_SETFONT, reinterpret_cast<WPARAM>(win32::UiFont()), FALSE);
  SendMessageW(hint_, TTM_SETMAXTIPWIDTH, 0, 400);
  SendMessageW(hint_, TTM_SETDELAYTIME, TTDT_INITIAL, kHintPauseMs);
  SendMessageW(hint_, TTM_SETDELAYTIME, TTDT_RESHOW, kHintShortPauseMs);
  SendMessageW(hint_, TTM_SETDELAYTIME, TTDT_AUTOPOP, kHintHidePauseMs);
}

void TFormMain::SetHint(std::string_view text) {
  if (hint_ == nullptr || text == hintText_) return;
  hintText_ = std::string(text);
  std::wstring wide = win32::ToWide(hintText_);
  TTTOOLINFOW tool{};
  tool.cbSize = TTTOOLINFOW_V2_SIZE;
  tool.hwnd = hwnd();
  tool.uId = reinterpret_cast<UINT_PTR>(hwnd());
  tool.lpszText = wide.data();
  SendMessageW(hint_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

bool TFormMain::FormCloseQuery() {
  // No timer may look at the reminder list once it is gone.
  KillTimer(hwnd(), kTickTimer);
  KillTimer(hwnd(), kMailTimer);
  KillTimer(hwnd(), kFirstCheckTimer);
  mailTimerEnabled_ = false;
  if (!folders.TempFolder.empty()) RemoveFile(folders.TempFolder + "Pelu.ini");
  WindowRegion = nullptr;
  ScheduleList.clear();
  return true;
}

void TFormMain::FormDestroy() { speech_.reset(); }

int TFormMain::WindowLeft() const {
  RECT r{};
  GetWindowRect(hwnd(), &r);
  return r.left;
}

void TFormMain::MoveWindowLeft(int left) {
  RECT r{};
  GetWindowRect(hwnd(), &r);
  SetWindowPos(hwnd(), nullptr, left, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TFormMain::ImageMouseMove(bool leftButtonDown) {
  const int left = WindowLeft();
  const int kept = KeepOnMonitor(left, PictureWidth, pelimo::ComputeDesktopSpans());
  if (kept != left) MoveWindowLeft(kept);
  if (leftButtonDown) {
    ReleaseCapture();
    // The system's move loop; it returns when the user lets go.
    SendMessageW(hwnd(), WM_SYSCOMMAND, kDragMove, 0);
  }
  StoreLeft();
}

void TFormMain::StoreLeft() {
  // settings.app.Left follows the window (WM_MOVE); the file hears of it once the character
  // has come to rest somewhere new, not on every move of the pointer over it.
  settings.app.Left = WindowLeft();
  if (settings.app.Left == fileLeft_) return;
  fileLeft_ = settings.app.Left;
  const SettingsSaveResult saved = WriteLeftSetting(SettingsPath(), settings.app.Left);
  if (saved.ok()) {
    leftWriteFailing_ = false;
    return;
  }
  // A position that cannot be stored is no reason to stop a check that is running or to
  // start the timers again: it is logged, once until a write succeeds again.
  if (!leftWriteFailing_) WriteErrorLogLine("ESettingsWrite", saved.reason());
  leftWriteFailing_ = true;
}

void TFormMain::ApplyWindowOrder(bool focus) {
  if (settings.app.MostTop == 1) {
    SetWindowPos(hwnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (focus) SetFocus(hwnd());
  } else {
    SendToBottom(hwnd());
  }
}

void TFormMain::OnMouseWheel(WPARAM wparam, LPARAM lparam) {
  RECT r{};
  GetWindowRect(hwnd(), &r);
  r.right = r.left + PictureWidth;
  r.bottom = r.top + PictureHeight;
  const POINT at{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
  if (!PtInRect(&r, at)) return;
  // The order changes for now only; MostTop is applied again after the next balloon.
  if (GET_WHEEL_DELTA_WPARAM(wparam) > 0) {
    SetWindowPos(hwnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  } else {
    SendToBottom(hwnd());
  }
}

}  // namespace pelimo
