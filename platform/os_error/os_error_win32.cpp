// Windows: the system category carries GetLastError() codes; the generic one errno values
// from the C runtime (which is how std::filesystem and the file streams report most failures).
#include <windows.h>

#include <cstdio>

#include "platform/os_error.h"
#include "platform/os_error/os_error_common.h"
#include "platform/win32/handles.h"

namespace pelimo {
namespace {

std::optional<std::string> Win32Words(DWORD code) {
  switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return "ファイルまたはフォルダーが見つかりません";
    case ERROR_ACCESS_DENIED: return "アクセスが拒否されました";
    case ERROR_SHARING_VIOLATION: return "ほかのプログラムが使用中です";
    case ERROR_LOCK_VIOLATION: return "ほかのプログラムがファイルをロックしています";
    case ERROR_WRITE_PROTECT: return "書き込みが禁止されたドライブです";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return "ディスクの空き領域が足りません";
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return "同じ名前のファイルがあります";
    case ERROR_INVALID_NAME: return "ファイル名が正しくありません";
    case ERROR_FILENAME_EXCED_RANGE: return "ファイル名が長すぎます";
    case ERROR_NOT_READY: return "ドライブの準備ができていません";
    case ERROR_TOO_MANY_OPEN_FILES: return "開いているファイルが多すぎます";
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return "メモリが足りません";
    case ERROR_SUCCESS: return "原因は報告されていません";
    default: return std::nullopt;
  }
}

// The system's own description (in the system's language), without its closing line break.
std::string SystemDescription(DWORD code) {
  wchar_t* allocated = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&allocated), 0, nullptr);
  const win32::ScopedLocalMemory<wchar_t> buffer(allocated);
  std::wstring wide(buffer ? buffer.get() : L"", buffer ? length : 0);
  while (!wide.empty() && (wide.back() == L'\r' || wide.back() == L'\n' || wide.back() == L' ' ||
                           wide.back() == L'.' || wide.back() == L'\x3002')) {
    wide.pop_back();
  }
  if (wide.empty()) return "不明なエラー";
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), size,
                      nullptr, nullptr);
  return utf8;
}

// Status codes with the top bit set (SSPI, certificate checks) are HRESULTs, read in hex
// everywhere they are documented; the small GetLastError() and Winsock codes in decimal.
std::string WithWin32Number(std::string words, DWORD code) {
  if ((code & 0x80000000u) == 0) return os_error::WithNumber(std::move(words), "エラー ", code);
  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%08lX", static_cast<unsigned long>(code));
  return words + " (エラー " + hex + ")";
}

}  // namespace

std::string OsErrorText(const std::error_code& error) {
  const int code = error.value();
  if (error.category() == std::system_category()) {
    const auto win32 = static_cast<DWORD>(code);
    if (auto words = Win32Words(win32)) {
      return win32 == ERROR_SUCCESS ? *words : WithWin32Number(*words, win32);
    }
    return WithWin32Number(SystemDescription(win32), win32);
  }
  if (auto words = os_error::ErrnoWords(code)) {
    return code == 0 ? *words : os_error::WithNumber(*words, "errno ", code);
  }
  return os_error::WithNumber("不明なエラー", "errno ", code);
}

}  // namespace pelimo
