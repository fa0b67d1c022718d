#include <windows.h>

#include "platform/clock_setter.h"

namespace pelimo::platform {
namespace {

class Win32ClockSetter final : public LocalClockSetter {
 public:
  void SetLocalTime(const LocalDateTime& t) override {
    SYSTEMTIME time = {};
    time.wYear = static_cast<WORD>(t.year);
    time.wMonth = static_cast<WORD>(t.month);
    time.wDay = static_cast<WORD>(t.day);
    time.wHour = static_cast<WORD>(t.hour);
    time.wMinute = static_cast<WORD>(t.minute);
    time.wSecond = static_cast<WORD>(t.second);
    time.wMilliseconds = static_cast<WORD>(t.millisecond);
    // Without the right to change the time the call fails; nobody is told, as before.
    ::SetLocalTime(&time);
  }
};

}  // namespace

std::unique_ptr<LocalClockSetter> MakeSystemClockSetter() { return std::make_unique<Win32ClockSetter>(); }

}  // namespace pelimo::platform
