// Setting the PC's local clock. One implementation per OS; the clock synchronisation takes it
// as an argument, so tests hand in a recorder and never set the real clock.
// Reading the clock is platform/clock.h.
#pragma once

#include <memory>

#include "core/local_time.h"

namespace pelimo::platform {

// The program's one local time type.
using LocalDateTime = pelimo::LocalDateTime;

class LocalClockSetter {
 public:
  virtual ~LocalClockSetter() = default;
  // Whether the system took the time is not reported: the program has no use for it.
  virtual void SetLocalTime(const LocalDateTime& time) = 0;
};

// The system's clock (Windows: SetLocalTime). Natively there is none: the program that sets
// the clock is the Windows one.
std::unique_ptr<LocalClockSetter> MakeSystemClockSetter();

}  // namespace pelimo::platform
