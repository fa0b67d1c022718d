/*
 * Carries out setup's file, registry, shortcut and folder work through the Windows wide-character
 * calls, converting each UTF-8 path with ToWide at the call. File operations report through
 * FileResult. LastFailure classifies the thread's last error, so it runs directly after the call
 * that failed. Registry methods open a key per call with only the access they need, and
 * ScopedRegistryKey closes it. CreateLink holds COM through ComScope and ComPointer for the length
 * of the call. DeleteAtReboot falls back to rewriting WININIT.INI when the system has no delayed
 * delete.
 */
#include "platform/win32/setup_machine_win32.h"

#include <windows.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <vector>

#include "core/files.h"
#include "core/text/cp932.h"
#include "platform/os_error.h"
#include "platform/win32/handles.h"
#include "platform/win32/wide.h"
#include "setup/removal.h"

namespace pelimo::win32 {
namespace {

using setup::FileFailure;
using setup::FileResult;
using setup::RegRoot;

// The last error of a failed call as a result. A running program's file refuses replacement
// with "access denied" rather than a sharing violation, so that counts as "in use" when the
// destination is there and is not read-only.
FileResult LastFailure(const std::string& target = {}) {
  // The code is taken first because GetFileAttributesW below would overwrite the last error.
  const DWORD code = ::GetLastError();
  FileFailure why = FileFailure::kOther;
  switch (code) {
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
      why = FileFailure::kInUse;
      break;
    case ERROR_ACCESS_DENIED:
      // Only CopyOver and MoveOver pass a target. When RemoveFile or a folder call gets access
      // denied, it stays kOther. A destination that is read-only or a directory also stays kOther.
      if (!target.empty()) {
        const DWORD attributes = ::GetFileAttributesW(ToWide(target).c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES &&
            (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) == 0) {
          why = FileFailure::kInUse;
        }
      }
      break;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      why = FileFailure::kExists;
      break;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      why = FileFailure::kNotFound;
      break;
    default:
      break;
  }
  return FileResult::Fail(why, OsErrorText(SystemError(code)));
}

DWORD Attributes(const std::string& path) { return ::GetFileAttributesW(ToWide(path).c_str()); }

std::string Trimmed(std::string path) {
  while (path.size() > 3 && path.ends_with('\\')) path.pop_back();
  return path;
}

HKEY RootKey(RegRoot root) {
  switch (root) {
    case RegRoot::kCurrentUser: return HKEY_CURRENT_USER;
    case RegRoot::kLocalMachine: return HKEY_LOCAL_MACHINE;
    case RegRoot::kClassesRoot: return HKEY_CLASSES_ROOT;
  }
  // Reached only for a value outside the three enumerators.
  return HKEY_CURRENT_USER;
}

// An empty key when it cannot be opened with `access`.
ScopedRegistryKey OpenKey(RegRoot root, const std::string& key, REGSAM access) {
  return OpenRegistryKey(RootKey(root), ToWide(key).c_str(), access);
}

// Owns one interface pointer and releases it once when destroyed. Copying is deleted so Release
// cannot run twice. out() is the slot that CoCreateInstance or QueryInterface fills while the
// pointer is still null.
template <typename Interface>
class ComPointer {
 public:
  ComPointer() = default;
  ~ComPointer() {
    if (p_ != nullptr) p_->Release();
  }
  ComPointer(const ComPointer&) = delete;
  ComPointer& operator=(const ComPointer&) = delete;
  Interface** out() { return &p_; }
  Interface* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }

 private:
  Interface* p_ = nullptr;
};

// COM for this thread for one scope, unless the thread already has it.
class ComScope {
 public:
  // ok_ is true for S_OK and S_FALSE alike, and each needs a matching CoUninitialize. If the
  // thread already has another apartment model, the call fails and nothing is undone.
  ComScope() : ok_(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
  ~ComScope() {
    if (ok_) ::CoUninitialize();
  }
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;

 private:
  bool ok_;
};

std::string ShellFolder(int csidl) {
  wchar_t path[MAX_PATH] = {};
  // Any failure gives "", which callers read as an unknown folder.
  if (FAILED(::SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path))) return {};
  std::string folder = ToUtf8(path);
  if (!folder.empty() && !folder.ends_with('\\')) folder += '\\';
  return folder;
}

}  // namespace

bool Win32SetupFiles::FileExists(const std::string& path) {
  const DWORD a = Attributes(path);
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool Win32SetupFiles::FolderExists(const std::string& path) {
  const DWORD a = Attributes(path);
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

FileResult Win32SetupFiles::CopyOver(const std::string& from, const std::string& to) {
  // FALSE means an existing destination is overwritten, not refused.
  if (::CopyFileW(ToWide(from).c_str(), ToWide(to).c_str(), FALSE)) return FileResult::Ok();
  return LastFailure(to);
}

FileResult Win32SetupFiles::MoveOver(const std::string& from, const std::string& to) {
  // WRITE_THROUGH makes the call return only after the move has reached the disk.
  if (::MoveFileExW(ToWide(from).c_str(), ToWide(to).c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return FileResult::Ok();
  }
  return LastFailure(to);
}

FileResult Win32SetupFiles::RemoveFile(const std::string& path) {
  const std::wstring wide = ToWide(path);
  const DWORD a = ::GetFileAttributesW(wide.c_str());
  // DeleteFileW refuses read-only files, so the flag is cleared first. A failure to clear it is
  // not checked; the delete then reports the error.
  if (a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_READONLY) != 0) {
    ::SetFileAttributesW(wide.c_str(), a & ~FILE_ATTRIBUTE_READONLY);
  }
  if (::DeleteFileW(wide.c_str())) return FileResult::Ok();
  return LastFailure();
}

FileResult Win32SetupFiles::SetNormalAttributes(const std::string& path) {
  if (::SetFileAttributesW(ToWide(path).c_str(), FILE_ATTRIBUTE_NORMAL)) return FileResult::Ok();
  return LastFailure();
}

FileResult Win32SetupFiles::CreateFolder(const std::string& path) {
  if (::CreateDirectoryW(ToWide(Trimmed(path)).c_str(), nullptr)) return FileResult::Ok();
  return LastFailure();
}

FileResult Win32SetupFiles::RemoveFolder(const std::string& path) {
  if (::RemoveDirectoryW(ToWide(Trimmed(path)).c_str())) return FileResult::Ok();
  return LastFailure();
}

std::vector<setup::FolderEntry> Win32SetupFiles::ListFolder(const std::string& folder) {
  std::vector<setup::FolderEntry> entries;
  std::string pattern = folder;
  // Builds "folder\*". A failed search, including a missing folder, gives the same empty list as
  // an empty folder.
  if (!pattern.ends_with('\\')) pattern += '\\';
  pattern += '*';
  WIN32_FIND_DATAW data{};
  HANDLE find = ::FindFirstFileW(ToWide(pattern).c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return entries;
  do {
    const std::wstring_view name = data.cFileName;
    // The "." and ".." entries are skipped, so only real children are returned.
    if (name == L"." || name == L"..") continue;
    entries.push_back({ToUtf8(name), (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
  } while (::FindNextFileW(find, &data));
  ::FindClose(find);
  return entries;
}

std::optional<std::uint64_t> Win32SetupFiles::FreeBytes(const std::string& folder) {
  ULARGE_INTEGER available{};
  // Reports the bytes available to this user, which can be less than the disk's total free space.
  if (!::GetDiskFreeSpaceExW(ToWide(folder).c_str(), &available, nullptr, nullptr)) {
    return std::nullopt;
  }
  return available.QuadPart;
}

std::optional<std::string> Win32SetupRegistry::ReadString(RegRoot root, const std::string& key,
                                                          const std::string& name) {
  const ScopedRegistryKey opened = OpenKey(root, key, KEY_QUERY_VALUE);
  if (!opened) return std::nullopt;
  const std::wstring valueName = ToWide(name);
  DWORD type = 0;
  DWORD size = 0;
  // The first query passes no buffer and learns only the type and byte size. Any type other than
  // REG_SZ or REG_EXPAND_SZ gives nullopt.
  if (::RegQueryValueExW(opened.get(), valueName.c_str(), nullptr, &type, nullptr, &size) !=
          ERROR_SUCCESS ||
      (type != REG_SZ && type != REG_EXPAND_SZ)) {
    return std::nullopt;
  }
  // Two spare characters, with one fewer offered to the call. A 10-byte value gets 7 characters
  // and 12 bytes are offered, so buffer[6] stays NUL even for a value stored without its
  // terminator.
  std::vector<wchar_t> buffer(size / sizeof(wchar_t) + 2, L'\0');
  DWORD bytes = static_cast<DWORD>((buffer.size() - 1) * sizeof(wchar_t));
  if (::RegQueryValueExW(opened.get(), valueName.c_str(), nullptr, &type,
                         reinterpret_cast<BYTE*>(buffer.data()), &bytes) != ERROR_SUCCESS) {
    // If the value grew between the two queries, this call fails and gives nullopt.
    return std::nullopt;
  }
  return ToUtf8(std::wstring_view(buffer.data()));
}

bool Win32SetupRegistry::WriteString(RegRoot root, const std::string& key, const std::string& name,
                                     const std::string& value) {
  HKEY raw = nullptr;
  // Creates the key when it is missing, or opens it, with only the right to set values.
  if (::RegCreateKeyExW(RootKey(root), ToWide(key).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_SET_VALUE, nullptr, &raw, nullptr) != ERROR_SUCCESS) {
    return false;
  }
  const ScopedRegistryKey created(raw);
  const std::wstring data = ToWide(value);
  // The byte count includes the terminating NUL: "abc" is written as 8 bytes.
  return ::RegSetValueExW(created.get(), ToWide(name).c_str(), 0, REG_SZ,
                          reinterpret_cast<const BYTE*>(data.c_str()),
                          static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

std::optional<std::string> Win32SetupRegistry::SubkeyAt(RegRoot root, const std::string& key,
                                                        int index) {
  const ScopedRegistryKey opened = OpenKey(root, key, KEY_ENUMERATE_SUB_KEYS);
  if (!opened) return std::nullopt;
  wchar_t name[256] = {};  // the longest key name the registry allows, and its NUL
  DWORD length = 256;
  // length goes in as the buffer size and comes back as the name's length without its NUL. An
  // index past the last subkey fails, so callers count up from 0 until nullopt.
  if (::RegEnumKeyExW(opened.get(), static_cast<DWORD>(index), name, &length, nullptr, nullptr,
                      nullptr, nullptr) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  return ToUtf8(std::wstring_view(name, length));
}

bool Win32SetupRegistry::DeleteKey(RegRoot root, const std::string& key) {
  // RegDeleteKeyW does not delete a key that still has subkeys; such a key gives false.
  return ::RegDeleteKeyW(RootKey(root), ToWide(key).c_str()) == ERROR_SUCCESS;
}

bool Win32ShortcutMaker::CreateLink(const setup::ShellLink& link) {
  // Declared before the pointers so they are released before CoUninitialize runs.
  ComScope com;
  ComPointer<IShellLinkW> shellLink;
  if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(shellLink.out())))) {
    return false;
  }
  // The setters' results are ignored; only creation, QueryInterface and Save decide the answer.
  shellLink->SetPath(ToWide(link.target).c_str());
  shellLink->SetArguments(ToWide(link.arguments).c_str());
  shellLink->SetWorkingDirectory(ToWide(link.workingFolder).c_str());
  ComPointer<IPersistFile> file;
  if (FAILED(shellLink->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(file.out())))) {
    return false;
  }
  return SUCCEEDED(file->Save(ToWide(link.path).c_str(), TRUE));
}

std::string WindowsFolderPath() {
  wchar_t path[MAX_PATH] = {};
  const UINT length = ::GetWindowsDirectoryW(path, MAX_PATH);
  // A length of MAX_PATH or more (too small a buffer) and 0 (failure) both give "".
  std::string folder = ToUtf8(std::wstring_view(path, length < MAX_PATH ? length : 0));
  if (!folder.empty() && !folder.ends_with('\\')) folder += '\\';
  return folder;
}

std::string SystemFolderPath() {
  wchar_t path[MAX_PATH] = {};
  const UINT length = ::GetSystemDirectoryW(path, MAX_PATH);
  std::string folder = ToUtf8(std::wstring_view(path, length < MAX_PATH ? length : 0));
  if (!folder.empty() && !folder.ends_with('\\')) folder += '\\';
  return folder;
}

setup::ShellFolders QueryShellFolders(const std::string& windowsFolder) {
  setup::ShellFolders shell;
  shell.programs = ShellFolder(CSIDL_PROGRAMS);
  shell.desktop = ShellFolder(CSIDL_DESKTOPDIRECTORY);
  shell.startup = ShellFolder(CSIDL_STARTUP);
  shell.appData = ShellFolder(CSIDL_APPDATA);
  const std::string allUsers = setup::AllUsersProgramsFolder(windowsFolder);
  const DWORD a = Attributes(allUsers);
  // The all-users program menu is kept only when it exists as a folder; otherwise the field stays
  // at its default.
  if (a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    shell.allUsersPrograms = allUsers;
  }
  return shell;
}

std::string OwnProgramPath() {
  std::vector<wchar_t> path(MAX_PATH);
  for (;;) {
    const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    // A truncated result returns the full size and doubles the buffer. A failure returns 0 and
    // gives "".
    if (length < path.size()) return ToUtf8(std::wstring_view(path.data(), length));
    path.resize(path.size() * 2);
  }
}

bool DeleteAtReboot(const std::string& path) {
  const std::wstring wide = ToWide(path);
  if (::MoveFileExW(wide.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT)) return true;
  // Only a system without delayed moves goes on to WININIT.INI. Any other failure gives false.
  if (::GetLastError() != ERROR_CALL_NOT_IMPLEMENTED) return false;

  // Windows 95/98/Me: WININIT.INI in the Windows folder, read at the next start.
  wchar_t shortPath[MAX_PATH] = {};
  // The 8.3 short form of the path, converted below to code page 932 bytes for the file.
  const DWORD length = ::GetShortPathNameW(wide.c_str(), shortPath, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return false;
  const std::string wininit = WindowsFolderPath() + "WININIT.INI";
  // A missing WININIT.INI is treated as empty and is created by the write.
  const std::string bytes = ReadWholeFile(wininit).value_or(std::string());
  const std::optional<std::string> updated =
      setup::ScheduleWininitDeletion(bytes, Utf8ToCp932(ToUtf8(std::wstring_view(shortPath, length))));
  if (!updated) return false;
  std::error_code error;
  // The error detail is dropped; callers see only true or false.
  return WriteFileAtomically(wininit, *updated, error);
}

}  // namespace pelimo::win32
