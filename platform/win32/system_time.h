// The program's local time as the SYSTEMTIME that Windows calls take.
#pragma once

#include <windows.h>

#include "core/local_time.h"

namespace pelimo::win32 {

inline SYSTEMTIME ToSystemTime(const LocalDateTime& t) {
  SYSTEMTIME time{};
  time.wYear = static_cast<WORD>(t.year);
  time.wMonth = static_cast<WORD>(t.month);
  time.wDay = static_cast<WORD>(t.day);
  time.wHour = static_cast<WORD>(t.hour);
  time.wMinute = static_cast<WORD>(t.minute);
  time.wSecond = static_cast<WORD>(t.second);
  time.wMilliseconds = static_cast<WORD>(t.millisecond);
  return time;
}

}  // namespace pelimo::win32
