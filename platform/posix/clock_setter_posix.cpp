// Natively nothing sets the clock: the program that does is the Windows one, and the native
// builds (tests, the command-line checker) must never touch it.
#include "platform/clock_setter.h"

namespace pelimo::platform {

std::unique_ptr<LocalClockSetter> MakeSystemClockSetter() { return nullptr; }

}  // namespace pelimo::platform
