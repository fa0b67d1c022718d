#include "ui/win32/system_ports.h"

#include <windows.h>

#include "core/errorlog/error_log.h"
#include "platform/clock.h"
#include "ui/win32/pumping_wait.h"

namespace pelimo {

void MessagePumpingWait::Wait(int ms) {
  // In short steps, so that the end of the program is noticed soon.
  constexpr int kStep = 50;
  for (int waited = 0; waited < ms; waited += kStep) {
    if (stop_ != nullptr && *stop_) return;
    if (!WaitPumpingMessages(static_cast<unsigned>(ms - waited < kStep ? ms - waited : kStep))) return;
  }
}

std::string UserLogClock::LongTimeNow() {
  return FormatDateTimePicture(platform::Now(), QueryUserDateTimeFormats().longTime);
}

}  // namespace pelimo
