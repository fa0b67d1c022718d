// UTF-8 (everything inside the program) to UTF-16 (the W calls) and back, at the call site.
// wchar_t is 16 bits on Windows, so a wstring holds UTF-16 code units as they are.
#pragma once

#include <string>
#include <string_view>

#include "core/text/utf8.h"

namespace pelimo::win32 {

inline std::wstring ToWide(std::string_view utf8) {
  const std::u16string u16 = Utf8ToUtf16(utf8);
  return std::wstring(u16.begin(), u16.end());
}

inline std::string ToUtf8(std::wstring_view wide) {
  return Utf16ToUtf8(
      std::u16string_view(reinterpret_cast<const char16_t*>(wide.data()), wide.size()));
}

}  // namespace pelimo::win32
