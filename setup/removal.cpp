/*
 * Removes an installation through the same machine interfaces the install uses. It deletes the
 * registry keys listed in the information file, the resolved file entries, the install and data
 * folders, the Uninstall key and every kind of shortcut. Removal carries two flags across its
 * calls. deleteAll_ is set once the user answers "all" and from then on silences DeleteTree's
 * question. result_ is cleared by any failed deletion or a cancel and is returned by
 * RemoveInstallation. ParseRegEntry limits the deleted keys to ones whose path names the product,
 * and ScheduleWininitDeletion rebuilds WININIT.INI text so a file is deleted at the next start.
 */
#include "setup/removal.h"

#include "core/text/ascii.h"

namespace pelimo::setup {
namespace {

struct RootName {
  std::string_view name;
  RegRoot root;
};
// Roots are matched by exact, case-sensitive prefix in this order.
constexpr RootName kRoots[] = {
    {"HKEY_CURRENT_USER", RegRoot::kCurrentUser},
    {"HKEY_LOCAL_MACHINE", RegRoot::kLocalMachine},
    {"HKEY_CLASSES_ROOT", RegRoot::kClassesRoot},
};

// With Title "Foo", the parts "foo" and "Foo.Document" match, while "FooBar" does not.
bool IsProductPart(std::string_view part, const SetupInfo& info) {
  for (const std::string& name : {info.Folder, info.Title}) {
    // An empty name is skipped, since otherwise any part starting with a dot would match it.
    if (name.empty()) continue;
    if (EqualsIgnoringAsciiCase(part, name)) return true;
    if (part.size() > name.size() && part[name.size()] == '.' &&
        EqualsIgnoringAsciiCase(part.substr(0, name.size()), name)) {
      return true;
    }
  }
  return false;
}

}  // namespace

std::optional<RegKey> ParseRegEntry(std::string_view value, const SetupInfo& info) {
  for (const RootName& root : kRoots) {
    if (!value.starts_with(root.name)) continue;
    std::string_view subkey = value.substr(root.name.size());
    // A bare root, or a root name followed by anything but a backslash, as in
    // "HKEY_CURRENT_USERX", is rejected without trying the other roots.
    if (!subkey.starts_with('\\')) return std::nullopt;
    subkey.remove_prefix(1);
    bool own = false;
    std::size_t start = 0;
    // The <= lets the part after the last backslash be examined. A trailing backslash leaves an
    // empty final part, so "Software\Foo\" is rejected.
    while (start <= subkey.size()) {
      std::size_t end = subkey.find('\\', start);
      if (end == std::string_view::npos) end = subkey.size();
      const std::string_view part = subkey.substr(start, end - start);
      if (part.empty()) return std::nullopt;
      // One matching part is enough, so "Software\Foo\Settings" is accepted through "Foo".
      own = own || IsProductPart(part, info);
      start = end + 1;
    }
    if (!own) return std::nullopt;
    return RegKey{root.root, std::string(subkey)};
  }
  return std::nullopt;
}

void DeleteKeyTree(SetupRegistry& registry, RegRoot root, const std::string& subkey) {
  int index = 0;
  std::string last;
  // While deletions succeed the index stays at 0, because each deletion brings the next subkey to
  // the front. When a name comes back unchanged, it could not be deleted, and the index steps past
  // it.
  while (const std::optional<std::string> name = registry.SubkeyAt(root, subkey, index)) {
    if (*name == last) {
      ++index;  // it survived its deletion: step over it
      continue;
    }
    DeleteKeyTree(registry, root, subkey + "\\" + *name);
    last = *name;
  }
  // The result is ignored, and the delete fails when a subkey survived.
  registry.DeleteKey(root, subkey);
}

std::string DataFolderOf(const ShellFolders& shell) {
  // Without an application data folder the result is empty, and RemoveInstallation then skips the
  // data folder.
  if (shell.appData.empty()) return {};
  return shell.appData + "Pelimo\\";
}

std::string DeleteQuestion(const std::string& path) {
  return path + " - このファイルを削除してもいいですか？\r\n"
                "このファイルについてよくわからない時は、削除しないでください";
}

bool IsHelpIndexFile(std::string_view name) {
  // The extension starts at the first dot, so "help.gid" matches but "a.b.gid" does not.
  const std::size_t dot = name.find('.');
  return dot != std::string_view::npos && EqualsIgnoringAsciiCase(name.substr(dot + 1), "gid");
}

Removal::Removal(const SetupInfo& info, const SetupPlace& place, const ShellFolders& shell,
                 SetupFiles& files, SetupRegistry& registry, ShortcutMaker& links,
                 Prompts& prompts, DeleteConfirmation& confirm)
    : info_(info), place_(place), shell_(shell), files_(files), registry_(registry),
      links_(links), prompts_(prompts), confirm_(confirm) {}

bool Removal::DeleteListedFile(const std::string& path) {
  // A failure is reported and clears result_, and the caller decides whether to go on.
  if (DeleteFileIfPresent(path, files_).ok()) return true;
  prompts_.Show(MessageKind::kError,
                path + "の削除に失敗しました。このファイルをスキップして処理を続行します。");
  result_ = false;
  return false;
}

bool Removal::RemoveInstallation() {
  // Registry keys go first. A rejected entry is reported and skipped.
  for (const std::string& value : info_.regKeys) {
    const std::optional<RegKey> key = ParseRegEntry(value, info_);
    if (!key) {
      prompts_.Show(MessageKind::kError, "Regセクションがおかしいです。");
      continue;
    }
    DeleteKeyTree(registry_, key->root, key->subkey);
  }

  // Entries are taken from the last down to kSetupProgramEntry. Entries in the system folder are
  // never deleted.
  for (int k = static_cast<int>(info_.entries.size()); k >= kSetupProgramEntry; --k) {
    const FileEntry entry = ResolveFileEntry(info_, place_, k);
    // A refused entry names a place outside the product's folders: never deleted.
    if (entry.destination.empty() || entry.inSystemFolder || entry.refused) continue;
    // Only a failure on entry 1, the program the shortcuts start, stops the removal, because it
    // has to be closed first. Other failures just go on.
    if (DeleteListedFile(entry.destination) || k != 1) continue;
    prompts_.Show(MessageKind::kError, entry.destination + " の削除に失敗しました。" + info_.Title +
                                          "を終了して、もう一度アンインストールをやり直してください。");
    return false;
  }

  // A cancel inside DeleteTree has already cleared result_, and the steps after it still run.
  DeleteTree(place_.installFolder);
  if (const std::string data = DataFolderOf(shell_); !data.empty()) DeleteTree(data);

  DeleteKeyTree(registry_, RegRoot::kLocalMachine, UninstallKeyPath(info_.Folder));
  for (ShortcutKind kind : {ShortcutKind::kPrograms, ShortcutKind::kDesktop, ShortcutKind::kStartup,
                            ShortcutKind::kAllUsers}) {
    UpdateShortcuts(kind, true, info_, place_, shell_, files_, links_);
  }
  return result_;
}

bool Removal::DeleteTree(const std::string& folder) {
  // A cancel in a subfolder returns false up the whole walk and leaves every folder on the way.
  for (const FolderEntry& item : files_.ListFolder(folder)) {
    const std::string path = folder + item.name;
    if (item.isFolder) {
      if (!DeleteTree(path + "\\")) return false;
      continue;
    }
    // Help index files are deleted without asking, and so is every file once deleteAll_ is set.
    if (!deleteAll_ && !IsHelpIndexFile(item.name)) {
      const DeleteAnswer answer = confirm_.Ask(DeleteQuestion(path));
      if (answer == DeleteAnswer::kCancel) {
        result_ = false;
        return false;
      }
      if (answer == DeleteAnswer::kNo) continue;
      if (answer == DeleteAnswer::kAll) deleteAll_ = true;
    }
    DeleteListedFile(path);
  }
  // One trailing backslash is dropped unless the folder is a drive root.
  const std::string self = folder.size() > 3 && folder.ends_with('\\')
                               ? folder.substr(0, folder.size() - 1)
                               : folder;
  // A folder that still holds files the user kept cannot be removed. That is reported, and the
  // call still returns true, since only a cancel gives false.
  if (files_.FolderExists(self) && !files_.RemoveFolder(self).ok()) {
    prompts_.Show(MessageKind::kError, folder + " - ディレクトリの削除に失敗しました");
    result_ = false;
  }
  return true;
}

std::string Removal::FinalText(bool removed) const {
  if (removed) return info_.Title + "は正常に削除されました。";
  return place_.installFolder + " にはまだファイルが残っています。後で削除してください。";
}

std::optional<std::string> ScheduleWininitDeletion(std::string_view wininit,
                                                   std::string_view shortPath) {
  constexpr std::size_t kMaxEntryBytes = 30000;
  // Split the file into its [Rename] lines and everything else.
  std::string rest;
  std::string entries;
  bool inRename = false;
  std::size_t pos = 0;
  std::string_view body = wininit;
  // Only one end-of-file mark at the very end is dropped.
  if (body.ends_with('\x1a')) body.remove_suffix(1);
  while (pos < body.size()) {
    std::size_t end = body.find('\n', pos);
    const std::size_t next = end == std::string_view::npos ? body.size() : end + 1;
    std::string_view line = body.substr(pos, next - pos);
    // line keeps its ending for copying into rest, while text without it is used for the tests.
    std::string_view text = line;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
    const std::string_view trimmed = TrimBlanks(text);
    if (trimmed.starts_with('[')) {
      // Every section header ends or starts a [Rename] run, so several [Rename] sections merge
      // into one. Other headers are copied unchanged.
      inRename = EqualsIgnoringAsciiCase(trimmed, "[Rename]");
      if (!inRename) rest += line;
    } else if (inRename) {
      // [Rename] lines without '=' are dropped, and the rest are normalised, so "a = b" becomes
      // "a=b\r\n".
      const std::size_t eq = trimmed.find('=');
      if (eq != std::string_view::npos) {
        entries += std::string(TrimBlanks(trimmed.substr(0, eq))) + "=" +
                   std::string(TrimBlanks(trimmed.substr(eq + 1))) + "\r\n";
        // The limit is checked after appending, so it includes the entry just added but not the
        // new NUL entry.
        if (entries.size() > kMaxEntryBytes) return std::nullopt;
      }
    } else {
      rest += line;
    }
    pos = next;
  }
  // This makes the moved section start on a line of its own.
  if (!rest.empty() && !rest.ends_with('\n')) rest += "\r\n";
  // With "[Rename]\r\nNUL=C:\OLD.TXT\r\n" and shortPath "C:\X.EXE", the result is
  // "[Rename]\r\nNUL=C:\OLD.TXT\r\nNUL=C:\X.EXE\r\n".
  return rest + "[Rename]\r\n" + entries + "NUL=" + std::string(shortPath) + "\r\n";
}

}  // namespace pelimo::setup
