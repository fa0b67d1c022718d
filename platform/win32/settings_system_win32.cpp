// The system's settings defaults on Windows: the default mail client from the registry, the
// monitor count, and the folders of the run.
#include <windows.h>
#include <shlobj.h>

#include <vector>

#include "core/errorlog/error_log.h"
#include "core/settings/system.h"
#include "platform/win32/registry_win32.h"
#include "platform/win32/wide.h"

namespace pelimo {
namespace {

using win32::ToUtf8;
using win32::ToWide;

// Adds a backslash unless the path already ends in a backslash or a forward slash. An empty path
// stays empty, so a failed lookup stays "" and never becomes "\".
std::string WithBackslash(std::string path) {
  if (!path.empty() && path.back() != '\\' && path.back() != '/') path += '\\';
  return path;
}

class Win32SettingsSystem final : public SettingsSystem {
 public:
  // A new registry reader is built on each call and handed to DefaultMailerPathFromRegistry, so
  // nothing is kept between calls.
  std::string DefaultMailerPath() override {
    win32::Win32RegistryReader registry;
    return DefaultMailerPathFromRegistry(registry);
  }
  int MonitorCount() override { return ::GetSystemMetrics(SM_CMONITORS); }
  bool FileExists(const std::string& path) override {
    if (path.empty()) return false;
    // A path whose attributes cannot be read counts as absent, and so does a directory. Only an
    // existing non-directory gives true.
    const DWORD attributes = ::GetFileAttributesW(ToWide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
  }
};

// A folder from a call of the GetWindowsDirectory kind: the length it reports without the
// NUL, or 0 on failure.
template <typename Query>
std::string FolderFrom(Query query) {
  // The first attempt uses MAX_PATH+1 characters. When that is too small, the call returns the
  // size it needs with its NUL. For a 300-character folder it returns 301, the buffer grows to
  // 302, and the second call returns 300.
  std::vector<wchar_t> buffer(MAX_PATH + 1, L'\0');
  UINT length = query(buffer.data(), static_cast<UINT>(buffer.size()));
  if (length >= buffer.size()) {
    buffer.assign(length + 1, L'\0');
    length = query(buffer.data(), static_cast<UINT>(buffer.size()));
  }
  // A 0 (failure) or a second result that still does not fit gives "" and no trailing backslash.
  if (length == 0 || length >= buffer.size()) return {};
  return WithBackslash(ToUtf8(std::wstring_view(buffer.data(), length)));
}

std::string ProgramFolderOfThisProcess() {
  // GetModuleFileNameW returns the full buffer size when it truncates. A length equal to the size
  // doubles the buffer and tries again. A 0 return ends the loop with "".
  std::vector<wchar_t> buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return {};
    if (length < buffer.size()) {
      std::wstring path(buffer.data(), length);
      // Keeps everything up to and including the last backslash. With no backslash, npos+1 wraps
      // to 0 and the folder is "".
      return ToUtf8(path.substr(0, path.find_last_of(L'\\') + 1));
    }
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace

std::unique_ptr<SettingsSystem> CreatePlatformSettingsSystem() {
  return std::make_unique<Win32SettingsSystem>();
}

SystemFolders QuerySystemFolders() {
  SystemFolders folders;
  folders.ProgramFolder = ProgramFolderOfThisProcess();
  wchar_t appData[MAX_PATH + 1] = {};
  std::string appDataPath;
  if (SUCCEEDED(::SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, appData))) {
    appDataPath = ToUtf8(std::wstring_view(appData));
  }
  // When the application-data folder is unavailable or empty, the data folder falls back to the
  // program's own folder plus "Pelimo\".
  folders.DataFolder = appDataPath.empty() ? folders.ProgramFolder + "Pelimo\\"
                                           : WithBackslash(appDataPath) + "Pelimo\\";
  folders.WindowsFolder = FolderFrom([](wchar_t* b, UINT n) { return ::GetWindowsDirectoryW(b, n); });
  folders.SystemFolder = FolderFrom([](wchar_t* b, UINT n) { return ::GetSystemDirectoryW(b, n); });
  // GetTempPathW takes its length first and its buffer second, so this adapter swaps them to fit
  // FolderFrom's (buffer, size) call.
  folders.TempFolder = FolderFrom([](wchar_t* b, UINT n) {
    return static_cast<UINT>(::GetTempPathW(static_cast<DWORD>(n), b));
  });
  return folders;
}

DateTimeFormats QueryUserDateTimeFormats() {
  DateTimeFormats formats;
  // A format longer than 128 characters makes GetLocaleInfoEx return 0. That field then keeps its
  // default, and the view stops at the NUL the call writes.
  wchar_t buffer[128];
  if (::GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SSHORTDATE, buffer, 128) > 0) {
    formats.shortDate = ToUtf8(std::wstring_view(buffer));
  }
  if (::GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_STIMEFORMAT, buffer, 128) > 0) {
    formats.longTime = ToUtf8(std::wstring_view(buffer));
  }
  return formats;
}

}  // namespace pelimo
