// Setting the PC's local clock. One implementation per OS; the clock synchronisation takes it
// as an argument, so tests hand in a recorder and never set the real clock.
//
// Note for the platform clock: this is the whole interface the clock synchronisation needs.
// When the platform clock with its own setter lands, this header can give way to it.
#pragma once

#include <memory>

namespace pelimo::platform {

// A local date and time as the clock takes it (no weekday).
struct LocalDateTime {
  int year = 0;
  int month = 0;  // 1..12
  int day = 0;    // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
  bool operator==(const LocalDateTime&) const = default;
};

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
