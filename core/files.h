// Whole-file operations on paths given as UTF-8, the same on Linux and on Windows (where the
// path reaches the W APIs through std::filesystem). Every file the program owns is small, so
// it is read and written in one piece.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "core/file_status.h"

namespace pelimo {

// The bytes of a file: kMissing when there is none (or a folder has its name), kUnreadable
// with the OS's reason when it exists and cannot be read (locked, no access). Callers that
// rewrite a file must tell the two apart: saving over an unreadable file destroys it.
FileResult<std::string> ReadDataFile(const std::string& path);

// WriteFileAtomically with the failure as a status that names the file, the step that failed
// and the OS's reason.
FileStatus SaveFileAtomically(const std::string& path, std::string_view bytes);

// The bytes of a regular file; nullopt (with `error` set) when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& path, std::error_code* error = nullptr);

// Replaces the file with `bytes` so that a reader sees either the old or the new content:
// the bytes go to a temporary file in the same folder, which is then renamed over the old
// file. On failure the old file is untouched and the temporary file is removed.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::error_code& error);

// True for an existing regular file (a folder of that name does not count).
bool FileExists(const std::string& path);

// Removes a file; true when it is gone afterwards (also when it never existed).
bool RemoveFile(const std::string& path);

// Copies `from` to `to`; never replaces an existing `to`.
bool CopyFileNoOverwrite(const std::string& from, const std::string& to);

// Renames a file; fails when `to` exists.
bool RenameFile(const std::string& from, const std::string& to);

// Creates the folder (one level: its parent must exist) unless it is already there. True when
// a folder of that name exists afterwards; a file of that name is a failure.
bool EnsureFolder(const std::string& path, std::error_code& error);

// The temporary name WriteFileAtomically uses for `path` (exposed for tests).
std::string AtomicWriteTempPath(const std::string& path);

}  // namespace pelimo
