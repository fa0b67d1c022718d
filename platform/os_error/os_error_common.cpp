// The errno half of OsErrorText, the same on every system.
#include "platform/os_error/os_error_common.h"

#include "platform/os_error.h"

#include <cerrno>
#include <cstring>

namespace pelimo::os_error {

std::optional<std::string> ErrnoWords(int code) {
  switch (code) {
    case ENOENT: return "ファイルまたはフォルダーが見つかりません";
    // EPERM and EACCES both read as access denied.
    case EACCES:
    case EPERM: return "アクセスが拒否されました";
    case EROFS: return "書き込みが禁止されたドライブです";
    case ENOSPC: return "ディスクの空き領域が足りません";
#ifdef EDQUOT
    case EDQUOT: return "ディスクの使用量の上限を超えました";
#endif
    case EISDIR: return "同じ名前のフォルダーがあります";
    case ENOTDIR: return "途中のフォルダーがありません";
    case EEXIST: return "同じ名前のファイルがあります";
#ifdef ETXTBSY
    case ETXTBSY:
#endif
    case EBUSY: return "ほかのプログラムが使用中です";
    case EMFILE:
    case ENFILE: return "開いているファイルが多すぎます";
    case ENAMETOOLONG: return "ファイル名が長すぎます";
    case EIO: return "ディスクの読み書きに失敗しました";
    case EINVAL: return "ファイル名が正しくありません";
    case ENOMEM: return "メモリが足りません";
    case EXDEV: return "別のドライブへは移動できません";
    // The call failed without setting a cause; OsErrorText shows this phrase with no number after
    // it.
    case 0: return "原因は報告されていません";
    default: return std::nullopt;
  }
}

std::string WithNumber(std::string words, const char* prefix, long long code) {
  return words + " (" + prefix + std::to_string(code) + ")";
}

}  // namespace pelimo::os_error

namespace pelimo {

// Reads errno at once, so it must be called before any other library call can change errno.
std::error_code LastCLibraryError() { return {errno, std::generic_category()}; }

}  // namespace pelimo
