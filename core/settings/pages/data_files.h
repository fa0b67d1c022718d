// The settings pages' buttons that act on the program's own files at once: show and delete
// the error log, delete the archived spam mail, open the spam folder. The shell's "open" is
// only ever given these files and folders of the program, never a path from elsewhere.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/app/prompts.h"

namespace pelimo {

inline constexpr const char* kShowErrorLogQuestion =
    "エラーログに出力してある内容が、必ずしもエラーとは限りません。\r\nそれでも、エラーログを表示しますか？";
inline constexpr const char* kDeleteErrorLogQuestion = "エラーログを削除しますか？";
inline constexpr const char* kDeleteSavedSpamQuestion = "保存した迷惑メールを削除しますか？";
// The folder in the data folder where deleted spam is archived (check/filter/spam_archive.h).
inline constexpr const char* kSpamArchiveFolder = "SPAM";

// What a folder entry is, as seen without following links. A symbolic link or any other
// redirection (a junction) is a Link, whatever it points at.
enum class EntryKind { kMissing, kFile, kFolder, kLink, kOther };

struct FolderEntry {
  std::string name;
  EntryKind kind;
};

// The operating system behind these buttons; platform/ implements it.
class DataFileSystem {
 public:
  virtual ~DataFileSystem() = default;
  virtual EntryKind KindOf(const std::string& path) = 0;
  // The entries directly in a folder (no "." or ".."); empty when it cannot be read.
  virtual std::vector<FolderEntry> ListFolder(const std::string& folder) = 0;
  // Removes a file for good (no recycle bin); failures are not reported.
  virtual void DeleteForGood(const std::string& path) = 0;
  // The shell's "open" action on a file or folder; failures are not reported.
  virtual void ShellOpen(const std::string& path) = 0;
};

// The file names that "保存したSPAMの削除" removes: "*.eml" (letter case ignored, as the file
// system does) that are plain files; folders, links and other names stay.
std::vector<std::string> SavedSpamFiles(const std::vector<FolderEntry>& entries);

// btnErrorLog: after the user confirms, the data folder's error log opens in the system's
// viewer (when there is one).
void ShowErrorLog(Prompts& prompts, DataFileSystem& system, const std::string& dataFolder);

// btnErrorLogDel: after the user confirms, the error log of the program folder (where older
// versions kept it) and that of the data folder are deleted.
void DeleteErrorLogs(Prompts& prompts, DataFileSystem& system, const std::string& programFolder,
                     const std::string& dataFolder);

// btnSave2File: after the user confirms, the archived spam mail directly in the data folder's
// "SPAM" folder is deleted; the folder stays. Nothing happens when "SPAM" is no real folder
// (missing, or a link that could lead out of the data folder). Returns the files deleted.
std::vector<std::string> DeleteSavedSpam(Prompts& prompts, DataFileSystem& system,
                                         const std::string& dataFolder);

// btnOpen: the data folder's "SPAM" folder in the shell, when it is a real folder.
void OpenSpamFolder(DataFileSystem& system, const std::string& dataFolder);

// The system's answers; tests may use it natively on real folders.
std::unique_ptr<DataFileSystem> CreatePlatformDataFileSystem();

}  // namespace pelimo
