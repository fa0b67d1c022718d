#include "ui/win32/system_ports.h"

#include <windows.h>
#include <wininet.h>

#include "core/errorlog/error_log.h"
#include "ui/win32/pumping_wait.h"

namespace pelimo {

bool InternetConnectionQuery::IsConnected() {
  DWORD flags = 0;
  return InternetGetConnectedState(&flags, 0) != FALSE;
}

void MessagePumpingWait::Wait(int ms) {
  // In short steps, so that the end of the program is noticed soon.
  constexpr int kStep = 50;
  for (int waited = 0; waited < ms; waited += kStep) {
    if (stop_ != nullptr && *stop_) return;
    if (!WaitPumpingMessages(static_cast<unsigned>(ms - waited < kStep ? ms - waited : kStep))) return;
  }
}

std::string UserLogClock::LongTimeNow() {
  SYSTEMTIME t{};
  GetLocalTime(&t);
  LocalDateTime now{t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond};
  return FormatDateTimePicture(now, QueryUserDateTimeFormats().longTime);
}

}  // namespace pelimo
