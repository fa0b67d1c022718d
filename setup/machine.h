// What the setup program needs from the machine: files and folders, the registry, shell
// links and the answers of the user. platform/win32 implements them with the real calls;
// tests replace them, fail the Nth call, or wrap the real ones.
//
// Paths are Windows paths in UTF-8 with backslashes; folders end in a backslash.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pelimo::setup {

enum class FileFailure {
  kNone,
  kInUse,     // another program holds the file open
  kExists,    // a file or folder of that name is in the way
  kNotFound,
  kOther,
};

// The outcome of one file operation, with the system's own reason when it failed.
struct FileResult {
  FileFailure failure = FileFailure::kNone;
  std::string reason;
  bool ok() const { return failure == FileFailure::kNone; }
  static FileResult Ok() { return {}; }
  static FileResult Fail(FileFailure why, std::string reason = {}) { return {why, std::move(reason)}; }
};

struct FolderEntry {
  std::string name;
  bool isFolder = false;
};

class SetupFiles {
 public:
  virtual ~SetupFiles() = default;
  virtual bool FileExists(const std::string& path) = 0;    // a file, not a folder
  virtual bool FolderExists(const std::string& path) = 0;  // a folder, not a file
  // Copies `from` over `to`, replacing what is there.
  virtual FileResult CopyOver(const std::string& from, const std::string& to) = 0;
  // Moves `from` onto `to` in one step, replacing `to` (both in the same folder).
  virtual FileResult MoveOver(const std::string& from, const std::string& to) = 0;
  // Deletes a file; a read-only file is made writable first.
  virtual FileResult RemoveFile(const std::string& path) = 0;
  // Clears read-only, hidden and system, so the installed copy behaves like a plain file.
  virtual FileResult SetNormalAttributes(const std::string& path) = 0;
  // One level; the parent must exist.
  virtual FileResult CreateFolder(const std::string& path) = 0;
  // An empty folder.
  virtual FileResult RemoveFolder(const std::string& path) = 0;
  // The entries of a folder without "." and "..".
  virtual std::vector<FolderEntry> ListFolder(const std::string& folder) = 0;
  // Free bytes for the caller on the drive that holds `folder`; nullopt when unknown.
  virtual std::optional<std::uint64_t> FreeBytes(const std::string& folder) = 0;
};

enum class RegRoot { kCurrentUser, kLocalMachine, kClassesRoot };

class SetupRegistry {
 public:
  virtual ~SetupRegistry() = default;
  // nullopt when the key or the value is missing or is not a string.
  virtual std::optional<std::string> ReadString(RegRoot root, const std::string& key,
                                                const std::string& name) = 0;
  // Creates the key as needed. False when it cannot be written.
  virtual bool WriteString(RegRoot root, const std::string& key, const std::string& name,
                           const std::string& value) = 0;
  // The name of the subkey at `index` of the key's enumeration; nullopt past the end or when
  // the key cannot be opened.
  virtual std::optional<std::string> SubkeyAt(RegRoot root, const std::string& key, int index) = 0;
  // Deletes a key that has no subkeys.
  virtual bool DeleteKey(RegRoot root, const std::string& key) = 0;
};

struct ShellLink {
  std::string path;  // the .lnk file
  std::string target;
  std::string arguments;
  std::string workingFolder;
};

class ShortcutMaker {
 public:
  virtual ~ShortcutMaker() = default;
  virtual bool CreateLink(const ShellLink& link) = 0;
};

// The removal's question about one file (dialog 111).
enum class DeleteAnswer { kYes, kAll, kNo, kCancel };

class DeleteConfirmation {
 public:
  virtual ~DeleteConfirmation() = default;
  virtual DeleteAnswer Ask(const std::string& text) = 0;
};

}  // namespace pelimo::setup
