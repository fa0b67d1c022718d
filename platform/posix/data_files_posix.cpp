// The data-file buttons on Linux, where the command-line tools and the tests run: folders
// read without following links; there is no shell to open anything with.
#include <filesystem>
#include <system_error>

#include "core/settings/pages/data_files.h"

namespace pelimo {
namespace {

namespace fs = std::filesystem;

EntryKind KindOfStatus(const fs::file_status& status) {
  switch (status.type()) {
    case fs::file_type::not_found:
      return EntryKind::kMissing;
    case fs::file_type::regular:
      return EntryKind::kFile;
    case fs::file_type::directory:
      return EntryKind::kFolder;
    case fs::file_type::symlink:
      return EntryKind::kLink;
    default:
      return EntryKind::kOther;
  }
}

class PosixDataFileSystem final : public DataFileSystem {
 public:
  EntryKind KindOf(const std::string& path) override {
    std::error_code error;
    const fs::file_status status = fs::symlink_status(fs::u8path(path), error);
    if (error && status.type() != fs::file_type::not_found) return EntryKind::kOther;
    return KindOfStatus(status);
  }
  std::vector<FolderEntry> ListFolder(const std::string& folder) override {
    std::vector<FolderEntry> entries;
    std::error_code error;
    for (fs::directory_iterator it(fs::u8path(folder), error), end; !error && it != end;
         it.increment(error)) {
      std::error_code statusError;
      const auto u8 = it->path().filename().u8string();
      entries.push_back({std::string(u8.begin(), u8.end()),
                         KindOfStatus(it->symlink_status(statusError))});
    }
    return entries;
  }
  void DeleteForGood(const std::string& path) override {
    // remove() would also take an empty folder; only files go here.
    std::error_code ignored;
    const fs::file_status status = fs::symlink_status(fs::u8path(path), ignored);
    if (status.type() == fs::file_type::regular || status.type() == fs::file_type::symlink) {
      fs::remove(fs::u8path(path), ignored);
    }
  }
  void ShellOpen(const std::string&) override {}
};

}  // namespace

std::unique_ptr<DataFileSystem> CreatePlatformDataFileSystem() {
  return std::make_unique<PosixDataFileSystem>();
}

}  // namespace pelimo
