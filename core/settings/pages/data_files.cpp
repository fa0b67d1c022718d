/*
 * Carries out the error-log and spam-archive buttons through a DataFileSystem and Prompts, so the
 * file operations stay behind that interface. Each button that deletes or shows asks first and
 * does nothing on "no". Each path is checked with KindOf before it is opened or deleted, and only
 * a plain file or a real folder is acted on.
 */
#include "core/settings/pages/data_files.h"

#include "core/errorlog/error_log.h"
#include "core/text/ascii.h"

namespace pelimo {
namespace {

// Folders end in the separator of their system ("\" on Windows); a path inside one uses the
// same.
char SeparatorOf(const std::string& folder) {
  // A data folder ending in "/" gives "/"; anything else, including an empty folder, gives "\".
  return !folder.empty() && folder.back() == '/' ? '/' : '\\';
}

std::string SpamFolder(const std::string& dataFolder) {
  return dataFolder + kSpamArchiveFolder;
}

bool IsSavedSpamName(const std::string& name) {
  constexpr std::string_view kExtension = ".eml";
  return name.size() >= kExtension.size() &&
         EqualsIgnoringAsciiCase(std::string_view(name).substr(name.size() - kExtension.size()),
                                 kExtension);
}

}  // namespace

std::vector<std::string> SavedSpamFiles(const std::vector<FolderEntry>& entries) {
  std::vector<std::string> names;
  for (const FolderEntry& entry : entries) {
    // Links and folders are left out even when their name ends in ".eml".
    if (entry.kind == EntryKind::kFile && IsSavedSpamName(entry.name)) names.push_back(entry.name);
  }
  return names;
}

void ShowErrorLog(Prompts& prompts, DataFileSystem& system, const std::string& dataFolder) {
  if (!prompts.AskYesNo(kShowErrorLogQuestion)) return;
  const std::string log = dataFolder + kErrorLogFileName;
  if (system.KindOf(log) == EntryKind::kFile) system.ShellOpen(log);
}

void DeleteErrorLogs(Prompts& prompts, DataFileSystem& system, const std::string& programFolder,
                     const std::string& dataFolder) {
  if (!prompts.AskYesNo(kDeleteErrorLogQuestion)) return;
  // The program folder's log is tried first, then the data folder's; a missing log in either is
  // skipped.
  for (const std::string* folder : {&programFolder, &dataFolder}) {
    const std::string log = *folder + kErrorLogFileName;
    if (system.KindOf(log) == EntryKind::kFile) system.DeleteForGood(log);
  }
}

std::vector<std::string> DeleteSavedSpam(Prompts& prompts, DataFileSystem& system,
                                         const std::string& dataFolder) {
  if (!prompts.AskYesNo(kDeleteSavedSpamQuestion)) return {};
  const std::string folder = SpamFolder(dataFolder);
  if (system.KindOf(folder) != EntryKind::kFolder) return {};
  const std::string prefix = folder + SeparatorOf(dataFolder);
  std::vector<std::string> deleted;
  for (const std::string& name : SavedSpamFiles(system.ListFolder(prefix))) {
    system.DeleteForGood(prefix + name);
    // Every name handed to DeleteForGood is recorded, since that call reports no failure.
    deleted.push_back(prefix + name);
  }
  return deleted;
}

void OpenSpamFolder(DataFileSystem& system, const std::string& dataFolder) {
  const std::string folder = SpamFolder(dataFolder);
  if (system.KindOf(folder) == EntryKind::kFolder) system.ShellOpen(folder);
}

}  // namespace pelimo
