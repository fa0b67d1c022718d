#include "core/files.h"

#include <filesystem>
#include <fstream>

namespace pelimo {
namespace fs = std::filesystem;

namespace {

// char8_t paths: std::filesystem then converts UTF-8 to the OS form (UTF-16 on Windows)
// instead of going through the process code page.
fs::path ToPath(const std::string& utf8) {
  return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

}  // namespace

std::optional<std::string> ReadWholeFile(const std::string& path, std::error_code* error) {
  const fs::path p = ToPath(path);
  std::error_code ec;
  if (!fs::is_regular_file(p, ec)) {
    if (error) *error = ec ? ec : std::make_error_code(std::errc::no_such_file_or_directory);
    return std::nullopt;
  }
  std::ifstream in(p, std::ios::binary);
  if (!in) {
    if (error) *error = std::make_error_code(std::errc::permission_denied);
    return std::nullopt;
  }
  std::string bytes;
  char buffer[16384];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
  }
  if (in.bad()) {
    if (error) *error = std::make_error_code(std::errc::io_error);
    return std::nullopt;
  }
  return bytes;
}

std::string AtomicWriteTempPath(const std::string& path) { return path + ".tmp"; }

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::error_code& error) {
  error.clear();
  const fs::path target = ToPath(path);
  const fs::path temp = ToPath(AtomicWriteTempPath(path));
  // The rename below would replace a file the user made read-only (Windows refuses, but POSIX
  // and Wine only ask for a writable folder); read-only means the file stays as it is.
  std::error_code statusError;
  const fs::file_status existing = fs::status(target, statusError);
  if (!statusError && fs::is_regular_file(existing) &&
      (existing.permissions() & fs::perms::owner_write) == fs::perms::none) {
    error = std::make_error_code(std::errc::permission_denied);
    return false;
  }
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) {
      error = std::make_error_code(std::errc::permission_denied);
      return false;
    }
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) {
      error = std::make_error_code(std::errc::io_error);
      out.close();
      std::error_code ignored;
      fs::remove(temp, ignored);
      return false;
    }
  }
  // Replaces an existing target in one step (MoveFileEx with MOVEFILE_REPLACE_EXISTING on
  // Windows), so there is no moment without a settings file.
  fs::rename(temp, target, error);
  if (error) {
    std::error_code ignored;
    fs::remove(temp, ignored);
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
