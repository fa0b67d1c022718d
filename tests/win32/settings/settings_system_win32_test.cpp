/*
 * Checks the Windows registry reader and the platform settings system against the live registry
 * and shell folders. The TestKey helper creates a uniquely named key under HKEY_CURRENT_USER, lets
 * a test write string and DWORD values into it, and deletes the whole tree in its destructor, so
 * it must outlive every read a test makes. The reader is checked for default values, a leading
 * backslash, unexpanded REG_EXPAND_SZ text, non-string values and missing keys. The folder and
 * date-format queries are checked only for their shape, because their values differ from machine
 * to machine.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "core/errorlog/error_log.h"
#include "core/settings/system.h"
#include "platform/win32/registry_win32.h"

namespace pelimo {
namespace {

using Root = RegistryReader::Root;

// A private key under HKCU, removed with everything below it at the end of the test.
class TestKey {
 public:
  // The tick count in the name keeps one run from reusing a key left by another; if creation
  // fails, key_ stays null, and the destructor then skips the close but still attempts the tree
  // delete.
  TestKey() : path_(L"Software\\PelimoTests\\settings-" + std::to_wstring(::GetTickCount())) {
    ::RegCreateKeyExW(HKEY_CURRENT_USER, path_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                      &key_, nullptr);
  }
  // The handle is closed first, then the key is deleted together with all its subkeys and values.
  ~TestKey() {
    if (key_ != nullptr) ::RegCloseKey(key_);
    ::RegDeleteTreeW(HKEY_CURRENT_USER, path_.c_str());
  }
  // The byte count includes the terminating null: for L"ab" it is (2 + 1) * 2 = 6. Passing
  // REG_EXPAND_SZ stores text with environment variables.
  void SetString(const wchar_t* name, const std::wstring& value, DWORD type = REG_SZ) {
    ::RegSetValueExW(key_, name, 0, type, reinterpret_cast<const BYTE*>(value.c_str()),
                     static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
  }
  void SetDword(const wchar_t* name, DWORD value) {
    ::RegSetValueExW(key_, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                     sizeof value);
  }
  // Each wchar_t is narrowed to one char, which keeps the path intact only because it is all
  // ASCII: the fixed prefix plus decimal digits.
  std::string Utf8Path() const { return std::string(path_.begin(), path_.end()); }

 private:
  std::wstring path_;
  HKEY key_ = nullptr;
};

TEST(Win32Registry, ReadsStringValuesOfAKey) {
  TestKey key;
  // A null value name writes the key's default value, which the reads below address with an empty
  // name.
  key.SetString(nullptr, L"\"C:\\Program Files\\メール\\mail.exe\" /x");
  key.SetString(L"Expand", L"%SystemRoot%\\x", REG_EXPAND_SZ);
  key.SetDword(L"Number", 5);

  win32::Win32RegistryReader registry;
  const std::string path = key.Utf8Path();
  EXPECT_EQ(registry.ReadString(Root::kCurrentUser, path, ""),
            "\"C:\\Program Files\\メール\\mail.exe\" /x");
  // A leading backslash on the key path must reach the same key.
  EXPECT_EQ(registry.ReadString(Root::kCurrentUser, "\\" + path, ""),
            "\"C:\\Program Files\\メール\\mail.exe\" /x");
  // REG_EXPAND_SZ text comes back unexpanded; expansion is the separate call below.
  EXPECT_EQ(registry.ReadString(Root::kCurrentUser, path, "Expand"), "%SystemRoot%\\x");
  // A DWORD value and a missing value both read as an empty string, while a missing key gives
  // nullopt, so callers can tell the two cases apart.
  EXPECT_EQ(registry.ReadString(Root::kCurrentUser, path, "Number"), "");
  EXPECT_EQ(registry.ReadString(Root::kCurrentUser, path, "Missing"), "");
  EXPECT_EQ(registry.ReadString(Root::kCurrentUser, path + "\\NoSuchKey", ""), std::nullopt);

  const std::string expanded = registry.ExpandEnvironmentVariables("%SystemRoot%\\x");
  // Only the shape is checked, because the Windows folder differs between machines: no % left and
  // the "\\x" tail kept.
  EXPECT_EQ(expanded.find('%'), std::string::npos) << expanded;
  EXPECT_EQ(expanded.substr(expanded.size() - 2), "\\x");
}

TEST(Win32SettingsSystem, MonitorsFoldersAndFiles) {
  auto system = CreatePlatformSettingsSystem();
  EXPECT_GE(system->MonitorCount(), 1);

  const SystemFolders folders = QuerySystemFolders();
  for (const std::string* folder : {&folders.ProgramFolder, &folders.DataFolder,
                                    &folders.WindowsFolder, &folders.TempFolder,
                                    &folders.SystemFolder}) {
    // Each folder must be non-empty and end in a backslash, so a file name can be appended
    // directly, as with SystemFolder + "kernel32.dll".
    ASSERT_FALSE(folder->empty());
    EXPECT_EQ(folder->back(), '\\') << *folder;
  }
  // The last 8 characters, "\\Pelimo\\", must close the data folder.
  EXPECT_EQ(folders.DataFolder.substr(folders.DataFolder.size() - 8), "\\Pelimo\\");
  EXPECT_TRUE(system->FileExists(folders.SystemFolder + "kernel32.dll"));
  EXPECT_FALSE(system->FileExists(folders.SystemFolder + "no-such-file.dll"));
  EXPECT_FALSE(system->FileExists(folders.WindowsFolder));  // a folder is no file
  EXPECT_FALSE(system->FileExists(""));
}

TEST(Win32SettingsSystem, UserDateTimeFormatsAreWindowsPictures) {
  // The pictures follow the user's locale, so only the presence of a day letter and a minute
  // letter is checked.
  const DateTimeFormats formats = QueryUserDateTimeFormats();
  EXPECT_NE(formats.shortDate.find('d'), std::string::npos) << formats.shortDate;
  EXPECT_NE(formats.longTime.find('m'), std::string::npos) << formats.longTime;
}

}  // namespace
}  // namespace pelimo
