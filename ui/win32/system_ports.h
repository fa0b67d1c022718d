// The Win32 side of the check cycle's system questions: the connected state and the waits.
#pragma once

#include "check/cycle/ports.h"

namespace pelimo {

// The system's connected-state query, which counts modem, LAN and proxy connections.
class InternetConnectionQuery : public ConnectionQuery {
 public:
  bool IsConnected() override;
};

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
