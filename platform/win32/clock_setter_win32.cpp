#include <windows.h>

#include "platform/clock_setter.h"
#include "platform/win32/system_time.h"

namespace pelimo::platform {
namespace {

class Win32ClockSetter final : public LocalClockSetter {
 public:
  void SetLocalTime(const LocalDateTime& t) override {
    const SYSTEMTIME time = win32::ToSystemTime(t);
    // Without the right to change the time the call fails; nobody is told, as before.
    ::SetLocalTime(&time);
  }
};

}  // namespace

std::unique_ptr<LocalClockSetter> MakeSystemClockSetter() { return std::make_unique<Win32ClockSetter>(); }

}  // namespace pelimo::platform
