// UTF-8 (everything inside the program) to UTF-16 (the W calls) and back, at the call site.
#pragma once

#include <string>
#include <string_view>

#include "core/text/utf8.h"

namespace pelimo {

inline std::wstring Wide(std::string_view utf8) {
  const std::u16string u16 = Utf8ToUtf16(utf8);
  return std::wstring(u16.begin(), u16.end());
}

inline std::string Narrow(std::wstring_view utf16) {
  return Utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(utf16.data()), utf16.size()));
}

}  // namespace pelimo
