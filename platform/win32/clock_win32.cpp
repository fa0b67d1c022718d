/*
 * Reads the system's local wall-clock time, down to the millisecond.
 */
#include <windows.h>

#include "platform/clock.h"

namespace pelimo::platform {

pelimo::LocalDateTime Now() {
  SYSTEMTIME t{};
  ::GetLocalTime(&t);
  return {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds};
}

}  // namespace pelimo::platform
