// The data-file buttons on Windows. A reparse point (symbolic link, junction, mount point) is
// reported as a link and never followed, so deleting spam cannot reach outside the folder.
#include <windows.h>
#include <shellapi.h>

#include "core/settings/pages/data_files.h"
#include "platform/win32/wide.h"

namespace pelimo {
namespace {

using win32::ToUtf8;
using win32::ToWide;

EntryKind KindOfAttributes(DWORD attributes) {
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return EntryKind::kLink;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return EntryKind::kFolder;
  if (attributes & FILE_ATTRIBUTE_DEVICE) return EntryKind::kOther;
  return EntryKind::kFile;
}

class FindHandle {
 public:
  explicit FindHandle(HANDLE handle) : handle_(handle) {}
  ~FindHandle() {
    if (handle_ != INVALID_HANDLE_VALUE) ::FindClose(handle_);
  }
  FindHandle(const FindHandle&) = delete;
  FindHandle& operator=(const FindHandle&) = delete;
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

class Win32DataFileSystem final : public DataFileSystem {
 public:
  EntryKind KindOf(const std::string& path) override {
    const DWORD attributes = ::GetFileAttributesW(ToWide(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return EntryKind::kMissing;
    return KindOfAttributes(attributes);
  }

  std::vector<FolderEntry> ListFolder(const std::string& folder) override {
    std::vector<FolderEntry> entries;
    WIN32_FIND_DATAW found;
    // Every name is listed and matched by the caller: the system's own "*.eml" would also
    // match "x.emlx" through its short name "X~1.EML".
    FindHandle find(::FindFirstFileExW(ToWide(folder + "*").c_str(), FindExInfoBasic, &found,
                                       FindExSearchNameMatch, nullptr, 0));
    if (find.get() == INVALID_HANDLE_VALUE) return entries;
    do {
      const std::wstring_view name(found.cFileName);
      if (name == L"." || name == L"..") continue;
      entries.push_back({ToUtf8(name), KindOfAttributes(found.dwFileAttributes)});
    } while (::FindNextFileW(find.get(), &found));
    return entries;
  }

  void DeleteForGood(const std::string& path) override { ::DeleteFileW(ToWide(path).c_str()); }

  void ShellOpen(const std::string& path) override {
    ::ShellExecuteW(nullptr, L"open", ToWide(path).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  }
};

}  // namespace

std::unique_ptr<DataFileSystem> CreatePlatformDataFileSystem() {
  return std::make_unique<Win32DataFileSystem>();
}

}  // namespace pelimo
