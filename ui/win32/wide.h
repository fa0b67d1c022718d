// Kept for code written before the conversions moved: Wide and Narrow are the names that
// code uses for platform/win32/wide.h's ToWide and ToUtf8. New code includes that header.
#pragma once

#include "platform/win32/wide.h"

namespace pelimo {

inline std::wstring Wide(std::string_view utf8) { return win32::ToWide(utf8); }
inline std::string Narrow(std::wstring_view utf16) { return win32::ToUtf8(utf16); }

}  // namespace pelimo
