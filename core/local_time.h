// The program's one local date and time: what the clock reads (platform/clock.h), what the
// clock synchronisation sets (platform/clock_setter.h), what the logs and reminders show.
#pragma once

namespace pelimo {

struct LocalDateTime {
  int year = 2000;
  int month = 1;   // 1-12
  int day = 1;     // 1-31
  int hour = 0;    // 0-23
  int minute = 0;
  int second = 0;
  int millisecond = 0;  // 0-999: spam copy names and the clock setter look at it
  bool operator==(const LocalDateTime&) const = default;
};

}  // namespace pelimo
