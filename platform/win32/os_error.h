// The system's own words for an error code (GetLastError, an HRESULT), without the line end
// the system adds, or "error N" when it has none.
#pragma once

#include <windows.h>

#include <string>

namespace pelimo::win32 {

std::string OsErrorText(DWORD code);

}  // namespace pelimo::win32
