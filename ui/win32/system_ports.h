// The Win32 side of the check cycle's waits and its log clock (the connected state is
// platform/system_services.h).
#pragma once

#include "check/cycle/ports.h"

namespace pelimo {

// Waits that keep dispatching this thread's messages. `stop` (when given) is looked at while
// waiting: once it is set (the program is ending) the wait returns at once.
class MessagePumpingWait : public PumpingWait {
 public:
  explicit MessagePumpingWait(const bool* stop = nullptr) : stop_(stop) {}
  void Wait(int ms) override;

 private:
  const bool* stop_;
};

// The current time in the user's long time format, for the check log.
class UserLogClock : public LogClock {
 public:
  std::string LongTimeNow() override;
};

}  // namespace pelimo
