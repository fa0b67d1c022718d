/*
 * Reads string values, binary values and subkey names from the current-user or local-machine
 * registry for Win32RegistryReader, and expands environment variables in text. Each reader opens
 * its key through OpenForReading and returns nullopt when that fails. When the key opens but the
 * value is missing, has the wrong type or cannot be read, it returns an empty string, so a caller
 * can tell a missing key from a missing value. Text crosses this API as UTF-8 and is converted to
 * wide strings at each Windows call.
 */
#include "platform/win32/registry_win32.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "platform/win32/handles.h"
#include "platform/win32/wide.h"

namespace pelimo::win32 {
namespace {

// An empty key when it cannot be opened.
ScopedRegistryKey OpenForReading(RegistryReader::Root root, std::string_view keyPath) {
  // Paths are written "\Software\..." in places; RegOpenKeyEx wants them relative.
  while (!keyPath.empty() && keyPath.front() == '\\') keyPath.remove_prefix(1);
  // Any root other than kCurrentUser maps to HKEY_LOCAL_MACHINE.
  const HKEY rootKey =
      root == RegistryReader::Root::kCurrentUser ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
  return OpenRegistryKey(rootKey, ToWide(keyPath).c_str(), KEY_READ);
}

}  // namespace

std::optional<std::string> Win32RegistryReader::ReadString(Root root, std::string_view keyPath,
                                                           std::string_view valueName) {
  const ScopedRegistryKey key = OpenForReading(root, keyPath);
  if (!key) return std::nullopt;
  const std::wstring name = ToWide(valueName);
  // An empty value name is passed as null, which reads the key's default value.
  const wchar_t* namePtr = name.empty() ? nullptr : name.c_str();
  DWORD type = 0;
  DWORD size = 0;
  if (::RegQueryValueExW(key.get(), namePtr, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
      (type != REG_SZ && type != REG_EXPAND_SZ)) {
    return std::string();
  }
  // The stored data need not end in a NUL; two spare characters make room for one.
  std::vector<wchar_t> buffer(size / sizeof(wchar_t) + 2, L'\0');
  // The size offered leaves out the last element, so at least one NUL always stays at the end;
  // e.g. 10 stored bytes give 7 elements and an offer of 12 bytes.
  DWORD bytes = static_cast<DWORD>((buffer.size() - 1) * sizeof(wchar_t));
  if (::RegQueryValueExW(key.get(), namePtr, nullptr, &type,
                         reinterpret_cast<BYTE*>(buffer.data()), &bytes) != ERROR_SUCCESS) {
    return std::string();
  }
  // REG_EXPAND_SZ text is returned as stored, with its variables unexpanded;
  // ExpandEnvironmentVariables does that separately.
  return ToUtf8(std::wstring_view(buffer.data()));  // up to the first NUL
}

std::string Win32RegistryReader::ExpandEnvironmentVariables(std::string_view text) {
  const std::wstring source = ToWide(text);
  // The first call returns the needed size in characters, terminator included; the buffer gets one
  // more as a spare.
  const DWORD needed = ::ExpandEnvironmentStringsW(source.c_str(), nullptr, 0);
  // If either call fails, the text comes back unchanged.
  if (needed == 0) return std::string(text);
  std::vector<wchar_t> buffer(needed + 1, L'\0');
  if (::ExpandEnvironmentStringsW(source.c_str(), buffer.data(),
                                  static_cast<DWORD>(buffer.size())) == 0) {
    return std::string(text);
  }
  return ToUtf8(std::wstring_view(buffer.data()));
}

std::optional<std::string> Win32RegistryReader::ReadBinary(Root root, std::string_view keyPath,
                                                           std::string_view valueName,
                                                           std::size_t maxBytes) {
  const ScopedRegistryKey key = OpenForReading(root, keyPath);
  if (!key) return std::nullopt;
  const std::wstring name = ToWide(valueName);
  const wchar_t* namePtr = name.empty() ? nullptr : name.c_str();
  DWORD size = 0;
  if (::RegQueryValueExW(key.get(), namePtr, nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS) {
    return std::string();
  }
  // The whole value is read, then cut: asking for fewer bytes than it holds reads nothing.
  std::string data(size, '\0');
  // A zero-size value skips the second read and returns an empty string.
  DWORD bytes = size;
  if (size > 0 && ::RegQueryValueExW(key.get(), namePtr, nullptr, nullptr,
                                     reinterpret_cast<BYTE*>(data.data()), &bytes) != ERROR_SUCCESS) {
    return std::string();
  }
  // e.g. 64 stored bytes with maxBytes 16 return the first 16.
  data.resize(std::min<std::size_t>(bytes, maxBytes));
  return data;
}

std::optional<std::vector<std::string>> Win32RegistryReader::SubkeyNames(Root root,
                                                                         std::string_view keyPath) {
  const ScopedRegistryKey key = OpenForReading(root, keyPath);
  if (!key) return std::nullopt;
  std::vector<std::string> names;
  // Key names are at most 255 characters.
  wchar_t name[256];
  for (DWORD index = 0;; ++index) {
    // Reset each round, because RegEnumKeyExW overwrites it with the length of the name it
    // returned.
    DWORD length = 256;
    const LONG result =
        ::RegEnumKeyExW(key.get(), index, name, &length, nullptr, nullptr, nullptr, nullptr);
    // Any error ends the enumeration, and the names gathered so far are returned.
    if (result != ERROR_SUCCESS) break;  // ERROR_NO_MORE_ITEMS at the end
    names.push_back(ToUtf8(std::wstring_view(name, length)));
  }
  return names;
}

}  // namespace pelimo::win32
