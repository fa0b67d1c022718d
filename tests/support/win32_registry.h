// Registry keys written by a Windows test into its Wine prefix, and put back as they were
// when the test ends.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <utility>

namespace pelimo::test {

// A key created for the test and deleted with everything below it at the end, unless it was
// there before (then only the values the test wrote are removed again).
class TestKey {
 public:
  TestKey(HKEY root, std::wstring path) : root_(root), path_(std::move(path)) {
    DWORD disposition = 0;
    ::RegCreateKeyExW(root_, path_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key_,
                      &disposition);
    created_ = disposition == REG_CREATED_NEW_KEY;
  }
  ~TestKey() {
    for (const auto& [name, old] : saved_) {
      if (old.second) {
        ::RegSetValueExW(key_, name.c_str(), 0, old.first.type,
                         reinterpret_cast<const BYTE*>(old.first.data.data()),
                         static_cast<DWORD>(old.first.data.size()));
      } else {
        ::RegDeleteValueW(key_, name.c_str());
      }
    }
    if (key_ != nullptr) ::RegCloseKey(key_);
    if (created_) ::RegDeleteTreeW(root_, path_.c_str());
  }
  void Set(const std::wstring& name, DWORD type, const void* data, DWORD size) {
    Save(name);
    ::RegSetValueExW(key_, name.empty() ? nullptr : name.c_str(), 0, type,
                     static_cast<const BYTE*>(data), size);
  }
  void SetString(const std::wstring& name, const std::wstring& value, DWORD type = REG_SZ) {
    Set(name, type, value.c_str(), static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
  }
  void Remove(const std::wstring& name) {
    Save(name);
    ::RegDeleteValueW(key_, name.c_str());
  }
  bool ok() const { return key_ != nullptr; }

 private:
  struct Value {
    DWORD type = 0;
    std::string data;
  };
  void Save(const std::wstring& name) {
    if (saved_.count(name) > 0) return;
    Value old;
    DWORD size = 0;
    const bool had = ::RegQueryValueExW(key_, name.c_str(), nullptr, &old.type, nullptr, &size) ==
                     ERROR_SUCCESS;
    if (had) {
      old.data.resize(size);
      ::RegQueryValueExW(key_, name.c_str(), nullptr, &old.type,
                         reinterpret_cast<BYTE*>(old.data.data()), &size);
    }
    saved_[name] = {old, had};
  }

  HKEY root_;
  std::wstring path_;
  HKEY key_ = nullptr;
  bool created_ = false;
  std::map<std::wstring, std::pair<Value, bool>> saved_;
};

}  // namespace pelimo::test
