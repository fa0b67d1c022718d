#include "core/files.h"

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "platform/os_error.h"

namespace pelimo {
namespace fs = std::filesystem;

namespace {

// char8_t paths: std::filesystem then converts UTF-8 to the OS form (UTF-16 on Windows)
// instead of going through the process code page.
fs::path ToPath(const std::string& utf8) {
  return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

// The reason the C library left for a failed stream operation; some failures leave none.
std::error_code StreamError(std::errc fallback) {
  const std::error_code error = LastCLibraryError();
  return error.value() != 0 ? error : std::make_error_code(fallback);
}

constexpr std::string_view kStepOpen = "開く";
constexpr std::string_view kStepRead = "読み込み";
constexpr std::string_view kStepCreateTemp = "一時ファイルの作成";
constexpr std::string_view kStepWriteTemp = "一時ファイルへの書き込み";
constexpr std::string_view kStepReplace = "置き換え";

struct WriteFailure {
  std::string_view step;
  std::error_code error;
};

// The one atomic write; the step that failed, if any.
std::optional<WriteFailure> WriteAtomically(const std::string& path, std::string_view bytes) {
  const fs::path target = ToPath(path);
  const fs::path temp = ToPath(AtomicWriteTempPath(path));
  // The rename below would replace a file the user made read-only (Windows refuses, but POSIX
  // and Wine only ask for a writable folder); read-only means the file stays as it is.
  std::error_code statusError;
  const fs::file_status existing = fs::status(target, statusError);
  if (!statusError && fs::is_regular_file(existing) &&
      (existing.permissions() & fs::perms::owner_write) == fs::perms::none) {
    return WriteFailure{kStepReplace, std::make_error_code(std::errc::permission_denied)};
  }
  {
    errno = 0;
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return WriteFailure{kStepCreateTemp, StreamError(std::errc::permission_denied)};
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (out) out.close();
    if (!out) {
      const std::error_code error = StreamError(std::errc::io_error);
      out.close();
      std::error_code ignored;
      fs::remove(temp, ignored);
      return WriteFailure{kStepWriteTemp, error};
    }
  }
  // Replaces an existing target in one step (MoveFileEx with MOVEFILE_REPLACE_EXISTING on
  // Windows), so there is no moment without the file.
  std::error_code error;
  fs::rename(temp, target, error);
  if (error) {
    std::error_code ignored;
    fs::remove(temp, ignored);
    return WriteFailure{kStepReplace, error};
  }
  return std::nullopt;
}

std::string Explained(std::string_view path, std::string_view verb, std::string_view step,
                      const std::error_code& error) {
  return std::string(path) + std::string(verb) + "（" + std::string(step) + ": " + OsErrorText(error) + "）";
}

}  // namespace

FileStatus CannotWrite(std::string_view path, std::string_view step,
                       const std::error_code& error) {
  return {FileErrorKind::kUnwritable, Explained(path, " に書き込めません", step, error)};
}

FileStatus CannotRead(std::string_view path, std::string_view step, const std::error_code& error) {
  return {FileErrorKind::kUnreadable, Explained(path, " を読み込めません", step, error)};
}

FileResult<std::string> ReadDataFile(const std::string& path) {
  const fs::path p = ToPath(path);
  std::error_code ec;
  const fs::file_status status = fs::status(p, ec);
  if (status.type() == fs::file_type::not_found || fs::is_directory(status)) {
    return FileStatus{FileErrorKind::kMissing, std::string(path) + " がありません"};
  }
  if (ec) return CannotRead(path, kStepOpen, ec);
  errno = 0;
  std::ifstream in(p, std::ios::binary);
  if (!in) return CannotRead(path, kStepOpen, StreamError(std::errc::permission_denied));
  std::string bytes;
  char buffer[16384];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
  }
  if (in.bad()) return CannotRead(path, kStepRead, StreamError(std::errc::io_error));
  return bytes;
}

std::optional<std::string> ReadWholeFile(const std::string& path, std::error_code* error) {
  auto bytes = ReadDataFile(path);
  if (!bytes.ok()) {
    if (error) {
      *error = bytes.status().kind() == FileErrorKind::kMissing
                   ? std::make_error_code(std::errc::no_such_file_or_directory)
                   : std::make_error_code(std::errc::permission_denied);
    }
    return std::nullopt;
  }
  return std::move(*bytes);
}

std::string AtomicWriteTempPath(const std::string& path) { return path + ".tmp"; }

FileStatus SaveFileAtomically(const std::string& path, std::string_view bytes) {
  if (const auto failure = WriteAtomically(path, bytes)) {
    return CannotWrite(path, failure->step, failure->error);
  }
  return {};
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::error_code& error) {
  error.clear();
  if (const auto failure = WriteAtomically(path, bytes)) {
    error = failure->error;
    return false;
  }
  return true;
}

bool FileExists(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(ToPath(path), ec);
}

bool RemoveFile(const std::string& path) {
  std::error_code ec;
  const fs::path p = ToPath(path);
  if (fs::is_directory(p, ec)) return false;
  fs::remove(p, ec);
  return !ec && !fs::exists(p, ec);
}

bool CopyFileNoOverwrite(const std::string& from, const std::string& to) {
  std::error_code ec;
  const fs::path dst = ToPath(to);
  if (fs::exists(dst, ec)) return false;
  return fs::copy_file(ToPath(from), dst, fs::copy_options::none, ec) && !ec;
}

bool RenameFile(const std::string& from, const std::string& to) {
  std::error_code ec;
  const fs::path dst = ToPath(to);
  // std::filesystem::rename replaces an existing file; the program's renames must not.
  if (fs::exists(dst, ec)) return false;
  fs::rename(ToPath(from), dst, ec);
  return !ec;
}

bool EnsureFolder(const std::string& path, std::error_code& error) {
  error.clear();
  const fs::path p = ToPath(path);
  if (fs::is_directory(p, error)) return true;
  if (fs::create_directory(p, error)) return true;
  // Someone else may have made it in between; anything else is the failure in `error`.
  std::error_code again;
  if (fs::is_directory(p, again)) {
    error.clear();
    return true;
  }
  if (!error) error = std::make_error_code(std::errc::file_exists);
  return false;
}

}  // namespace pelimo
