// The program's one local clock. Everything that asks for the time of day (reminders, the
// check log, the error log, spam archive names, the balloon) asks Now(); the clock
// synchronisation sets it through the LocalClockSetter of clock_setter.h, which tests never
// call (they hand in a recorder).
#pragma once

#include "core/local_time.h"

namespace pelimo::platform {

// The system's local date and time, to the millisecond.
pelimo::LocalDateTime Now();

}  // namespace pelimo::platform
