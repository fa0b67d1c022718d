// Expected failures of the data files (settings, list files, error log) as values: what went
// wrong, and a reason in the program's words that says which file, which step and why, the
// OS's own reason included:
//
//   C:\Users\taro\AppData\Roaming\Pelimo\Pelm.ini に書き込めません（置き換え: アクセスが拒否されました (エラー 5)）
#pragma once

#include <string>
#include <string_view>
#include <system_error>

#include "core/result.h"

namespace pelimo {

enum class FileErrorKind {
  kNone,
  kMissing,     // there is no such file (for a read)
  kUnreadable,  // the file exists but cannot be read
  kUnwritable,  // the file cannot be written (a save leaves the old file as it was)
  kRefused,     // not attempted: saving would have destroyed what could not be read
};

using FileStatus = StatusOf<FileErrorKind>;
template <typename T>
using FileResult = ResultOf<T, FileErrorKind>;

// "<path> に書き込めません（<step>: <OS reason>）", `step` naming the part of the save that
// failed ("一時ファイルの作成", "置き換え", …).
FileStatus CannotWrite(std::string_view path, std::string_view step, const std::error_code& error);

// "<path> を読み込めません（<step>: <OS reason>）".
FileStatus CannotRead(std::string_view path, std::string_view step, const std::error_code& error);

}  // namespace pelimo
