// What the check cycle asks of the main window (its mail timer, the wait cursor, the
// character's place in the window order and its opacity, the once-per-run jobs after a check,
// the shared SSL session) and the one application error handler.
#include <algorithm>

#include "check/cycle/rearm.h"
#include "core/app/error_name.h"
#include "core/errorlog/error_log.h"
#include "net/clock_sync.h"
#include "platform/clock.h"
#include "ui/win32/desktop.h"
#include "ui/win32/main_window/character_window.h"
#include "ui/win32/main_window/form_main.h"

namespace pelimo {

void TFormMain::WriteErrorLogLine(const std::string& className, const std::string& message) {
  if (folders.DataFolder.empty()) return;
  const std::string entry = BuildErrorLogEntry(platform::Now(), QueryUserDateTimeFormats(), className, message);
  AppendErrorLogEntry(folders.DataFolder + kErrorLogFileName, entry);
}

void TFormMain::LogAppException(const std::exception& error) {
  // A log that cannot be written loses the entry; the re-arming happens all the same.
  try {
    WriteErrorLogLine(ErrorClassName(error), error.what());
  } catch (...) {
  }
  RearmAfterError(state, *this, *this, *this);
}

void TFormMain::Enable() {
  mailTimerEnabled_ = true;
  // Enabling starts a full interval; an interval of 0 is a timer that never fires.
  if (hwnd() == nullptr) return;
  if (mailTimerIntervalMs_ > 0) {
    SetTimer(hwnd(), kMailTimer, static_cast<UINT>(std::min<long long>(mailTimerIntervalMs_, 0x7FFFFFFF)), nullptr);
  } else {
    KillTimer(hwnd(), kMailTimer);
  }
}

void TFormMain::Disable() {
  mailTimerEnabled_ = false;
  if (hwnd() != nullptr) KillTimer(hwnd(), kMailTimer);
}

void TFormMain::SetIntervalMs(long long ms) {
  mailTimerIntervalMs_ = ms < 0 ? 0 : ms;
  if (mailTimerEnabled_) Enable();
}

void TFormMain::ShowWait() {
  waitCursor_ = true;
  SetCursor(LoadCursorW(nullptr, IDC_WAIT));
}

void TFormMain::Restore() {
  waitCursor_ = false;
  SetCursor(LoadCursorW(nullptr, IDC_HAND));
}

void TFormMain::PutOnTopWithFocus() { ApplyWindowOrder(true); }

void TFormMain::PutAtBottom() { SendToBottom(hwnd()); }

void TFormMain::SetOpacity(int opacity) {
  SetLayeredWindowAttributes(hwnd(), 0, static_cast<BYTE>(std::clamp(opacity, 0, kFullOpacity)), LWA_ALPHA);
}

void TFormMain::SetPCTimer() { net::SetPCTimer(state, NetContext(), *options_.clock, *options_.prompts); }

void TFormMain::VerUpChecking() { net::VerUpChecking(state, update, settings.app, NetContext()); }

net::NetContext TFormMain::NetContext() {
  return net::NetContext{*options_.http, *options_.endpoints, settings.app.Proxy, settings.app.Port,
                         folders.TempFolder};
}

void TFormMain::OpenWithShell(const std::string& target) { options_.openWithShell(target); }

void TFormMain::Disconnect() {
  if (session_) session_->Disconnect();
}

}  // namespace pelimo
