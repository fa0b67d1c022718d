#include "platform/win32/registry_win32.h"

#include <windows.h>

#include <vector>

#include "platform/win32/wide.h"

namespace pelimo::win32 {
namespace {

class ScopedRegistryKey {
 public:
  ScopedRegistryKey() = default;
  ~ScopedRegistryKey() {
    if (key_ != nullptr) ::RegCloseKey(key_);
  }
  ScopedRegistryKey(const ScopedRegistryKey&) = delete;
  ScopedRegistryKey& operator=(const ScopedRegistryKey&) = delete;

  HKEY* out() { return &key_; }
  HKEY get() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

}  // namespace

std::optional<std::string> Win32RegistryReader::ReadString(Root root, std::string_view keyPath,
                                                           std::string_view valueName) {
  // Paths are written "\Software\..." in places; RegOpenKeyEx wants them relative.
  while (!keyPath.empty() && keyPath.front() == '\\') keyPath.remove_prefix(1);
  const HKEY rootKey = root == Root::CurrentUser ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
  ScopedRegistryKey key;
  if (::RegOpenKeyExW(rootKey, ToWide(keyPath).c_str(), 0, KEY_READ, key.out()) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  const std::wstring name = ToWide(valueName);
  const wchar_t* namePtr = name.empty() ? nullptr : name.c_str();
  DWORD type = 0;
  DWORD size = 0;
  if (::RegQueryValueExW(key.get(), namePtr, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
      (type != REG_SZ && type != REG_EXPAND_SZ)) {
    return std::string();
  }
  // The stored data need not end in a NUL; two spare characters make room for one.
  std::vector<wchar_t> buffer(size / sizeof(wchar_t) + 2, L'\0');
  DWORD bytes = static_cast<DWORD>((buffer.size() - 1) * sizeof(wchar_t));
  if (::RegQueryValueExW(key.get(), namePtr, nullptr, &type,
                         reinterpret_cast<BYTE*>(buffer.data()), &bytes) != ERROR_SUCCESS) {
    return std::string();
  }
  return ToUtf8(std::wstring_view(buffer.data()));  // up to the first NUL
}

std::string Win32RegistryReader::ExpandEnvironmentVariables(std::string_view text) {
  const std::wstring source = ToWide(text);
  const DWORD needed = ::ExpandEnvironmentStringsW(source.c_str(), nullptr, 0);
  if (needed == 0) return std::string(text);
  std::vector<wchar_t> buffer(needed + 1, L'\0');
  if (::ExpandEnvironmentStringsW(source.c_str(), buffer.data(),
                                  static_cast<DWORD>(buffer.size())) == 0) {
    return std::string(text);
  }
  return ToUtf8(std::wstring_view(buffer.data()));
}

}  // namespace pelimo::win32
