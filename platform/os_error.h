// Why an OS call failed, in the program's own words. Every data-file failure the user sees
// ("Pelm.ini に書き込めません（…）") ends with this text, so it is Japanese whatever the system's
// language; a failure without words of ours keeps the system's own description and its number.
//
// An error_code of the generic category carries an errno value (the C and C++ libraries report
// file failures that way on both systems); one of the system category carries what the OS
// itself returned: errno on POSIX, a GetLastError() code on Windows.
#pragma once

#include <string>
#include <system_error>

namespace pelimo {

std::string OsErrorText(const std::error_code& error);

// The error_code of the last failed C library call (errno), for code that used one.
std::error_code LastCLibraryError();

// A code the OS itself returned: errno on POSIX; on Windows GetLastError(), a Winsock error or
// an SSPI / certificate status (HRESULTs, which do not fit an int without wrapping).
inline std::error_code SystemError(long code) { return {static_cast<int>(code), std::system_category()}; }

}  // namespace pelimo
