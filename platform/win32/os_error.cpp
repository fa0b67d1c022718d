#include "platform/win32/os_error.h"

#include "platform/win32/wide.h"

namespace pelimo::win32 {
namespace {

// FormatMessage's buffer belongs to LocalFree.
struct LocalMemory {
  wchar_t* text = nullptr;
  ~LocalMemory() {
    if (text != nullptr) ::LocalFree(text);
  }
};

}  // namespace

std::string OsErrorText(DWORD code) {
  LocalMemory buffer;
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
      reinterpret_cast<wchar_t*>(&buffer.text), 0, nullptr);
  std::wstring text = length > 0 && buffer.text != nullptr ? std::wstring(buffer.text, length) : std::wstring();
  while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ' || text.back() == L'.')) {
    text.pop_back();
  }
  if (text.empty()) return "error " + std::to_string(code);
  return ToUtf8(text);
}

}  // namespace pelimo::win32
