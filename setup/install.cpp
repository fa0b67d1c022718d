/*
 * Carries out the install side of setup through the SetupFiles, SetupRegistry, ShortcutMaker and
 * Prompts interfaces. It proposes and checks the install folder, creates folder chains one level
 * at a time, copies each resolved entry through a temporary file, makes or removes shortcuts and
 * writes the Uninstall key. InstallRun keeps references to the information, place and shell
 * folders, plus the user's choices. Its RunStep is called with rising step numbers: step 0
 * validates every entry and makes the install folder, the middle steps copy entries, and step
 * entries+3 makes shortcuts and the Uninstall key. failed_ collects copy failures for FinalText,
 * while a false return from RunStep ends the chain.
 */
#include "setup/install.h"

#include <cctype>

#include "core/text/ascii.h"

namespace pelimo::setup {
namespace {

// Strips trailing backslashes but never below three characters, so a drive root such as "C:\"
// keeps its backslash while "C:\Soft\" becomes "C:\Soft".
std::string WithoutTrailingBackslash(std::string path) {
  while (path.size() > 3 && path.ends_with('\\')) path.pop_back();
  return path;
}

// Length of the drive root at the start of a path ("C:\"), 0 when there is none.
std::size_t DriveRootLength(std::string_view path) {
  // The cast to unsigned char keeps std::isalpha defined for UTF-8 bytes above 0x7F.
  if (path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':' &&
      path[2] == '\\') {
    return 3;
  }
  return 0;
}

}  // namespace

std::string AllUsersProgramsFolder(std::string_view windowsFolder) {
  // The first two characters count as the drive only when the second is a colon, so "D:\WINDOWS"
  // gives "D:" and anything else falls back to "C:".
  const bool hasDrive = windowsFolder.size() >= 2 && windowsFolder[1] == ':';
  const std::string drive = hasDrive ? std::string(windowsFolder.substr(0, 2)) : "C:";
  return drive + "\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\";
}

std::string ProposedInstallFolder(const SetupInfo& info, std::string_view windowsFolder,
                                  SetupRegistry& registry) {
  // This reads the UninstallString left by an earlier installation under the key named by Folder.
  const std::optional<std::string> command =
      registry.ReadString(RegRoot::kLocalMachine, UninstallKeyPath(info.Folder), kUninstallStringName);
  if (command && !command->empty()) {
    std::string folder = InstallFolderFromUninstallString(*command);
    // An UninstallString whose program part has no backslash yields an empty folder, and that case
    // falls through to the default place.
    if (!folder.empty()) return folder;
  }
  return DefaultInstallFolder(windowsFolder, info.Folder);
}

bool CreateFolderLevels(const std::string& folder, SetupFiles& files, Prompts& prompts,
                        std::vector<std::string>* created) {
  // The trailing backslash is dropped so the last level is handled like the others, and the walk
  // starts after any drive root, so "C:\" itself is never checked or created. For "C:\A\B\" the
  // levels are "C:\A" and then "C:\A\B".
  const std::string path = WithoutTrailingBackslash(folder);
  std::size_t pos = DriveRootLength(path);
  while (pos < path.size()) {
    std::size_t end = path.find('\\', pos);
    if (end == std::string::npos) end = path.size();
    // An empty part, as from a doubled backslash, is skipped rather than checked as a level.
    if (end > pos) {
      const std::string level = path.substr(0, end);
      if (!files.FolderExists(level)) {
        // A file of the level's name is looked for only after FolderExists fails, so a file
        // blocking the path gets its own message instead of a failed create.
        if (files.FileExists(level)) {
          prompts.Show(MessageKind::kError,
                       level + " - 同じ名前のファイルが既に存在するのでフォルダが作成できません。");
          return false;
        }
        // CreateFolder makes one level and needs its parent, which is why the walk goes from the
        // outermost level inward.
        if (!files.CreateFolder(level).ok()) {
          prompts.Show(MessageKind::kError, level + " のフォルダ作成に失敗しました。");
          return false;
        }
        // Only levels made here are recorded, outermost first, so the last one recorded is the
        // deepest.
        if (created != nullptr) created->push_back(level);
      }
    }
    // At the last part end equals the size, so pos moves past the end and the loop stops.
    pos = end + 1;
  }
  return true;
}

// The comparison is strict, so exactly kEnoughFreeBytes counts as enough.
bool FreeSpaceIsShort(std::uint64_t freeBytes) { return freeBytes < kEnoughFreeBytes; }

std::string FreeSpaceQuestion(std::uint64_t freeBytes) {
  // Integer division truncates to whole mebibytes: 52428800 bytes shows as 50, and anything under
  // 1048576 shows as 0.
  return "指定されたドライブの残り容量が " + std::to_string(freeBytes / 1048576) +
         "メガバイトしかありません。かまわずにインストールしますか？";
}

std::optional<std::string> AcceptInstallFolder(std::string text, SetupFiles& files,
                                               Prompts& prompts) {
  // Inside the program the text is UTF-8, where a backslash byte is always a backslash (in
  // Shift_JIS it can be the second byte of a character).
  if (!text.ends_with('\\')) text += '\\';
  // After the backslash is added, "C:" becomes "C:\" and is rejected here together with any other
  // text of three bytes or fewer.
  if (text.size() <= 3) {
    prompts.Show(MessageKind::kError, "ルートディレクトリにはインストールできません。");
    return std::nullopt;
  }
  // The text must start with a letter, a colon and a backslash, so "\Soft\" and "Soft\" are both
  // refused.
  if (DriveRootLength(text) == 0) {
    prompts.Show(MessageKind::kError,
                 "「C:\\Soft」のように、ドライブ名も含めた正しいパス名を指定してください。");
    return std::nullopt;
  }
  std::vector<std::string> created;
  // CreateFolderLevels has already shown the reason when it fails.
  if (!CreateFolderLevels(text, files, prompts, &created)) return std::nullopt;
  // Only a test: the copying page makes the folder for real. The levels above it stay, so a
  // cancelled wizard leaves at most those.
  if (!created.empty() && created.back() == WithoutTrailingBackslash(text)) {
    // A folder that existed before this call is not in created, so it is never removed here.
    files.RemoveFolder(created.back());
  }
  // The first three bytes are the drive root checked above. When the free space is unknown, no
  // question is asked.
  if (const std::optional<std::uint64_t> free = files.FreeBytes(text.substr(0, 3))) {
    // Declining the question keeps the page. Plenty of space or a yes continues.
    if (FreeSpaceIsShort(*free) && !prompts.AskYesNo(FreeSpaceQuestion(*free))) {
      return std::nullopt;
    }
  }
  // The returned folder always ends in a backslash.
  return text;
}

// For "C:\Soft\a.exe" this is "C:\Soft\a.exe.~new", in the same folder as MoveOver requires.
std::string CopyTempPath(const std::string& destination) { return destination + ".~new"; }

FileResult DeleteFileIfPresent(const std::string& path, SetupFiles& files) {
  // FileExists is false for a folder, so a folder of that name is left alone and counted as done.
  if (!files.FileExists(path)) return FileResult::Ok();
  FileResult result = files.RemoveFile(path);
  // A file that vanishes between the check and the removal still counts as deleted.
  if (result.failure == FileFailure::kNotFound) return FileResult::Ok();
  return result;
}

bool CopyEntry(const FileEntry& entry, const SetupPlace& place, SetupFiles& files,
               Prompts& prompts) {
  // An entry with no destination or a refused one reports failure without a message.
  if (entry.destination.empty() || entry.refused) return false;
  if (entry.source.empty()) {
    if (DeleteFileIfPresent(entry.destination, files).ok()) return true;
    prompts.Show(MessageKind::kError,
                 entry.destination + "の削除に失敗しました。このファイルをスキップして処理を続行します。");
    return false;
  }
  // Sources are relative to the folder setup runs from.
  const std::string source = place.setupFolder + entry.source;
  // Setup run from the install folder itself (a re-installation with the installed copy):
  // the file is already where it belongs.
  if (EqualsIgnoringAsciiCase(source, entry.destination)) return true;

  // FolderOfPath keeps the trailing backslash. A destination without a backslash gives an empty
  // folder, for which no level is made and the call succeeds.
  if (!CreateFolderLevels(FolderOfPath(entry.destination), files, prompts)) return false;
  const std::string temp = CopyTempPath(entry.destination);
  const FileResult copied = files.CopyOver(source, temp);
  if (!copied.ok()) {
    // The partial temporary file is removed. That result is ignored, since the copy failure is
    // what gets reported.
    files.RemoveFile(temp);
    prompts.Show(MessageKind::kError, entry.source + " のコピーに失敗しました。");
    return false;
  }
  // The result is ignored. The call keeps attributes of the source from being carried onto the
  // installed file.
  files.SetNormalAttributes(temp);
  const FileResult replaced = files.MoveOver(temp, entry.destination);
  if (!replaced.ok()) {
    files.RemoveFile(temp);
    // Only a file in use gets its own message, which names the destination. Every other move
    // failure is reported like a failed copy.
    if (replaced.failure == FileFailure::kInUse) {
      prompts.Show(MessageKind::kError, entry.destination + " は他で使用中のため上書きできません。");
    } else {
      prompts.Show(MessageKind::kError, entry.source + " のコピーに失敗しました。");
    }
    return false;
  }
  return true;
}

void UpdateShortcuts(ShortcutKind kind, bool remove, const SetupInfo& info,
                     const SetupPlace& place, const ShellFolders& shell, SetupFiles& files,
                     ShortcutMaker& links) {
  std::string folder;
  switch (kind) {
    case ShortcutKind::kPrograms: folder = shell.programs; break;
    case ShortcutKind::kDesktop: folder = shell.desktop; break;
    case ShortcutKind::kStartup: folder = shell.startup; break;
    // The all-users folder must exist as a folder, and otherwise nothing is done, removal
    // included.
    case ShortcutKind::kAllUsers:
      folder = shell.allUsersPrograms;
      if (folder.empty() || !files.FolderExists(WithoutTrailingBackslash(folder))) return;
      break;
  }
  // The title names files and a folder here; one that would leave the shell folder is not used.
  if (folder.empty() || !StaysInsideFolder(info.Title)) return;

  // Only the Programs and all-users kinds, and only when [Group] has entries, get a subfolder
  // named by Title that holds one link per group.
  const bool grouped =
      (kind == ShortcutKind::kPrograms || kind == ShortcutKind::kAllUsers) && !info.groups.empty();
  if (grouped) {
    folder += info.Title + "\\";
    if (remove) {
      // Removal deletes only the files directly inside. RemoveFolder expects an empty folder, so a
      // subfolder left there keeps the group folder. Results are ignored.
      for (const FolderEntry& item : files.ListFolder(folder)) {
        if (!item.isFolder) files.RemoveFile(folder + item.name);
      }
      files.RemoveFolder(WithoutTrailingBackslash(folder));
      return;
    }
    if (!files.FolderExists(WithoutTrailingBackslash(folder))) {
      files.CreateFolder(WithoutTrailingBackslash(folder));
    }
    for (const std::string& group : info.groups) {
      // A group is "caption,target" with optional ",arguments". "Run,a.exe,/x,/y" gives caption
      // "Run", target "a.exe" and arguments "/x,/y". A value without a comma is skipped.
      const std::size_t comma = group.find(',');
      if (comma == std::string::npos) continue;
      const std::string caption = group.substr(0, comma);
      std::string target = group.substr(comma + 1);
      std::string arguments;
      if (const std::size_t argsComma = target.find(','); argsComma != std::string::npos) {
        arguments = target.substr(argsComma + 1);
        target.resize(argsComma);
      }
      // The caption becomes a file name, so it gets the same check as Title.
      if (!StaysInsideFolder(caption)) continue;
      // Targets are relative to the install folder, which is also the working folder, without its
      // trailing backslash.
      links.CreateLink({folder + caption + ".lnk", place.installFolder + target, arguments,
                        WithoutTrailingBackslash(place.installFolder)});
    }
    return;
  }
  // Without groups, each kind has one link named by Title directly in the shell folder.
  const std::string linkPath = folder + info.Title + ".lnk";
  if (remove) {
    DeleteFileIfPresent(linkPath, files);
    return;
  }
  // Entry 1 is the program the link starts. Its resolved destination and arguments are used.
  const FileEntry program = ResolveFileEntry(info, place, 1);
  if (program.destination.empty() || program.refused) return;
  links.CreateLink({linkPath, program.destination, program.arguments,
                    WithoutTrailingBackslash(place.installFolder)});
}

// Neither WriteString result is checked.
void WriteUninstallKey(const SetupInfo& info, const SetupPlace& place, SetupRegistry& registry) {
  const std::string key = UninstallKeyPath(info.Folder);
  registry.WriteString(RegRoot::kLocalMachine, key, kDisplayName, info.Title);
  registry.WriteString(RegRoot::kLocalMachine, key, kUninstallStringName,
                       UninstallString(place.installFolder, place.setupName));
}

InstallRun::InstallRun(const SetupInfo& info, const SetupPlace& place, const ShellFolders& shell,
                       Choices choices, SetupFiles& files, SetupRegistry& registry,
                       ShortcutMaker& links, Prompts& prompts)
    : info_(info), place_(place), shell_(shell), choices_(choices), files_(files),
      registry_(registry), links_(links), prompts_(prompts) {}

bool InstallRun::RunStep(int step) {
  const int entries = static_cast<int>(info_.entries.size());
  // Every entry is checked before anything is copied, so a refused entry stops the run with
  // nothing copied.
  if (step == 0) {
    // An information file that sends a file outside its folder is damaged or was replaced;
    // nothing of it is copied.
    for (int k = 1; k <= entries; ++k) {
      if (ResolveFileEntry(info_, place_, k).refused) {
        prompts_.Show(MessageKind::kError,
                      info_.entries[k - 1] +
                          " - コピー先が正しくないため、インストールを中止しました。");
        failed_ = true;
        return false;
      }
    }
    // A failure here stops the run. The message has already been shown.
    if (!CreateFolderLevels(place_.installFolder, files_, prompts_)) {
      failed_ = true;
      return false;
    }
    return true;
  }
  // Steps 1 to entries+2 each copy entry number step-2, so step 1 asks for -1 and step entries+2
  // for the last entry. A failed copy only marks failed_ and the chain goes on.
  if (step <= entries + 2) {
    const FileEntry entry = ResolveFileEntry(info_, place_, step - 2);
    if (!CopyEntry(entry, place_, files_, prompts_)) failed_ = true;
    return true;
  }
  // This is the last working step, because StepCount makes the steps 0 to entries+3. It returns
  // false even after succeeding, which ends the chain, as does any later step.
  if (step == entries + 3) {
    const auto update = [&](ShortcutKind kind, bool remove) {
      UpdateShortcuts(kind, remove, info_, place_, shell_, files_, links_);
    };
    // A resident program always gets its startup shortcut whatever was chosen, and its desktop
    // shortcut is left untouched.
    if (info_.resident) {
      update(ShortcutKind::kStartup, false);
    } else {
      // An unchecked choice removes a shortcut an earlier installation may have made.
      update(ShortcutKind::kStartup, !choices_.startup);
      update(ShortcutKind::kDesktop, !choices_.desktop);
    }
    update(ShortcutKind::kPrograms, false);
    update(ShortcutKind::kAllUsers, false);
    WriteUninstallKey(info_, place_, registry_);
  }
  return false;
}

std::string InstallRun::FinalText() const {
  // Only failed_ decides the text, and when it is set resident programs get their own advice.
  if (!failed_) return "インストールが完了しました。「完了」を押すと起動します。";
  if (info_.resident) {
    return "インストール中にエラーが発生しました。一度Windowsを起動しなおしてからインストールしなおすか、"
           "それでもだめなら一度削除してからインストールしなおすことをお勧めします。";
  }
  return "インストール中にエラーが発生しました。イントール先を変更するなどしてもう一度インストールしなおす"
         "ことをお勧めします。";
}

}  // namespace pelimo::setup
