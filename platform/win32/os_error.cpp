/*
 * Turns a system error code into the system's message text with its trailing line end, blanks and
 * full stop removed. When the system has no text, it falls back to "error " and the code.
 */
#include "platform/win32/os_error.h"

#include "platform/win32/handles.h"
#include "platform/win32/wide.h"

namespace pelimo::win32 {

std::string OsErrorText(DWORD code) {
  wchar_t* allocated = nullptr;
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
      reinterpret_cast<wchar_t*>(&allocated), 0, nullptr);
  const ScopedLocalMemory<wchar_t> buffer(allocated);
  std::wstring text = length > 0 && buffer ? std::wstring(buffer.get(), length) : std::wstring();
  // Example: "Access is denied.\r\n" becomes "Access is denied"; a code the system does not know
  // gives "error 1234".
  while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ' || text.back() == L'.')) {
    text.pop_back();
  }
  if (text.empty()) return "error " + std::to_string(code);
  return ToUtf8(text);
}

}  // namespace pelimo::win32
