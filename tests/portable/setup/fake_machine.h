// An in-memory machine for the setup tests: a file system with Windows paths, a registry,
// shell links and scripted answers. Any file operation can be made to fail, by kind and by
// its Nth call, to see what setup leaves behind.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/app/prompts.h"
#include "core/text/ascii.h"
#include "setup/machine.h"

namespace pelimo::setup::testing {

// Operations whose failures FakeFiles::Fail can inject; each keeps its own call counter.
enum class FileOp { kCopy, kReplace, kDelete, kCreateFolder, kRemoveFolder };

// Keeps every folder and file in one map keyed by the ASCII-lowercased path, so lookups ignore
// case as Windows paths do. names_ remembers a spelling for each key, so listings can return names
// as written.
class FakeFiles : public SetupFiles {
 public:
  struct Node {
    bool folder = false;
    std::string content;
    bool readOnly = false;
  };

  // Folders and files; a file's parents are made as needed.
  void AddFolder(const std::string& path) {
    const std::string p = Trim(path);
    // Starting at index 3 skips the drive root. For "C:\A\B" the prefixes "C:\A" and "C:\A\B"
    // become folders, overwriting any node already there, including a file.
    for (std::size_t i = 3; i <= p.size(); ++i) {
      if (i == p.size() || p[i] == '\\') nodes_[Key(p.substr(0, i))] = Node{true, {}, false};
    }
  }
  void AddFile(const std::string& path, const std::string& content, bool readOnly = false) {
    // A root's parent such as "C:" adds nothing, because the loop starts past its length.
    AddFolder(Parent(path));
    nodes_[Key(path)] = Node{false, content, readOnly};
  }
  bool Has(const std::string& path) const { return nodes_.count(Key(Trim(path))) != 0; }
  std::string Content(const std::string& path) const {
    auto it = nodes_.find(Key(path));
    // A missing path reads as "<missing>", so a content check fails visibly instead of matching an
    // empty file.
    return it == nodes_.end() ? "<missing>" : it->second.content;
  }
  bool IsReadOnly(const std::string& path) const {
    auto it = nodes_.find(Key(path));
    return it != nodes_.end() && it->second.readOnly;
  }

  // The `nth` call (1-based) of `op` fails with `why`; 0 makes every call fail.
  void Fail(FileOp op, int nth, FileFailure why = FileFailure::kOther) { faults_[op] = {nth, why}; }
  // Operations on these paths fail as "in use" (a running program).
  std::set<std::string> inUse;
  // Reported for every drive. 1 << 32 bytes is 4 GiB, enough that the low-space question in the
  // install tests is not asked unless a test lowers it.
  std::optional<std::uint64_t> freeBytes = std::uint64_t{1} << 32;
  // "op path" for every changing call, in order.
  std::vector<std::string> log;

  bool FileExists(const std::string& path) override {
    auto it = nodes_.find(Key(path));
    return it != nodes_.end() && !it->second.folder;
  }
  bool FolderExists(const std::string& path) override {
    const std::string p = Trim(path);
    // A drive root exists whether or not it was added, as "C:" or "C:\"; Trim keeps "C:\" at three
    // characters.
    if ((p.size() == 2 || p.size() == 3) && p[1] == ':') return true;  // a drive root
    auto it = nodes_.find(Key(p));
    return it != nodes_.end() && it->second.folder;
  }
  FileResult CopyOver(const std::string& from, const std::string& to) override {
    log.push_back("copy " + from + " " + to);
    // The call is logged before any check, so failing calls still appear in log, and an injected
    // fault takes precedence over every real check.
    if (auto f = Fault(FileOp::kCopy)) return *f;
    auto src = nodes_.find(Key(from));
    if (src == nodes_.end() || src->second.folder) return FileResult::Fail(FileFailure::kNotFound);
    if (!FolderExists(Parent(to))) return FileResult::Fail(FileFailure::kNotFound);
    if (IsInUse(to)) return FileResult::Fail(FileFailure::kInUse);
    auto dst = nodes_.find(Key(to));
    // Overwriting a folder or a read-only file fails as access denied, so a read-only target must
    // go through SetNormalAttributes first.
    if (dst != nodes_.end() && (dst->second.folder || dst->second.readOnly)) {
      return FileResult::Fail(FileFailure::kOther, "access denied");
    }
    // The copy carries the source's read-only flag with it.
    nodes_[Key(to)] = Node{false, src->second.content, src->second.readOnly};
    return FileResult::Ok();
  }
  FileResult MoveOver(const std::string& from, const std::string& to) override {
    log.push_back("replace " + from + " " + to);
    if (auto f = Fault(FileOp::kReplace)) return *f;
    // Unlike CopyOver, the in-use check comes before the source lookup, and the target's parent
    // folder is not checked.
    if (IsInUse(to)) return FileResult::Fail(FileFailure::kInUse);
    auto src = nodes_.find(Key(from));
    if (src == nodes_.end()) return FileResult::Fail(FileFailure::kNotFound);
    auto dst = nodes_.find(Key(to));
    if (dst != nodes_.end() && (dst->second.folder || dst->second.readOnly)) {
      return FileResult::Fail(FileFailure::kOther, "access denied");
    }
    // The node is copied out before erase, because the iterator's value is gone afterwards.
    Node moved = src->second;
    nodes_.erase(src);
    nodes_[Key(to)] = moved;
    return FileResult::Ok();
  }
  FileResult RemoveFile(const std::string& path) override {
    log.push_back("delete " + path);
    if (auto f = Fault(FileOp::kDelete)) return *f;
    if (IsInUse(path)) return FileResult::Fail(FileFailure::kInUse);
    auto it = nodes_.find(Key(path));
    if (it == nodes_.end() || it->second.folder) return FileResult::Fail(FileFailure::kNotFound);
    nodes_.erase(it);
    return FileResult::Ok();
  }
  // Neither logged nor faultable, so clearing attributes never shows in log and Fail cannot affect
  // it.
  FileResult SetNormalAttributes(const std::string& path) override {
    auto it = nodes_.find(Key(path));
    if (it == nodes_.end()) return FileResult::Fail(FileFailure::kNotFound);
    it->second.readOnly = false;
    return FileResult::Ok();
  }
  FileResult CreateFolder(const std::string& path) override {
    log.push_back("mkdir " + path);
    if (auto f = Fault(FileOp::kCreateFolder)) return *f;
    // Any existing node, file or folder, fails as kExists, and the parent must already exist, so
    // each call makes at most one level.
    if (Has(path)) return FileResult::Fail(FileFailure::kExists);
    if (!FolderExists(Parent(Trim(path)))) return FileResult::Fail(FileFailure::kNotFound);
    nodes_[Key(Trim(path))] = Node{true, {}, false};
    return FileResult::Ok();
  }
  FileResult RemoveFolder(const std::string& path) override {
    log.push_back("rmdir " + path);
    if (auto f = Fault(FileOp::kRemoveFolder)) return *f;
    if (!FolderExists(path)) return FileResult::Fail(FileFailure::kNotFound);
    // A folder with anything directly inside it is refused.
    if (!ListFolder(Trim(path) + "\\").empty()) return FileResult::Fail(FileFailure::kOther, "not empty");
    nodes_.erase(Key(Trim(path)));
    return FileResult::Ok();
  }
  std::vector<FolderEntry> ListFolder(const std::string& folder) override {
    const std::string prefix = Key(Trim(folder)) + "\\";
    std::vector<FolderEntry> entries;
    for (const auto& [key, node] : nodes_) {
      // Matches keys that have the folder prefix and no further backslash, so only direct children
      // are listed. The name comes from names_, which holds the spelling last passed to Key for
      // that path; that can come from a lookup rather than from the call that created it.
      if (key.size() > prefix.size() && key.starts_with(prefix) &&
          key.find('\\', prefix.size()) == std::string::npos) {
        entries.push_back({names_.at(key).substr(prefix.size()), node.folder});
      }
    }
    return entries;
  }
  std::optional<std::uint64_t> FreeBytes(const std::string&) override { return freeBytes; }

  // Every file below a folder, as lower-case paths.
  std::vector<std::string> FilesBelow(const std::string& folder) const {
    // Unlike ListFolder, this descends into subfolders and returns lower-case keys, not the names
    // as written.
    std::vector<std::string> found;
    const std::string prefix = Key(Trim(folder)) + "\\";
    for (const auto& [key, node] : nodes_) {
      if (!node.folder && key.starts_with(prefix)) found.push_back(key);
    }
    return found;
  }

 private:
  // Never trims below three characters, so "C:\" keeps its backslash while "C:\A\" becomes "C:\A".
  static std::string Trim(std::string path) {
    while (path.size() > 3 && path.ends_with('\\')) path.pop_back();
    return path;
  }
  static std::string Parent(const std::string& path) {
    const std::string p = Trim(path);
    // For "C:\Soft" this gives "C:"; for a name without any backslash it gives the empty string.
    const std::size_t slash = p.find_last_of('\\');
    return slash == std::string::npos ? std::string() : p.substr(0, slash);
  }
  std::string Key(const std::string& path) const {
    // Only ASCII letters are lowered. Recording the spelling is a side effect, which is why names_
    // is mutable and const queries can call this.
    std::string key = ToAsciiLower(path);
    names_[key] = path;
    return key;
  }
  // inUse entries match only a whole path, ignoring case; trailing backslashes are not trimmed.
  bool IsInUse(const std::string& path) const {
    for (const std::string& p : inUse) {
      if (EqualsIgnoringAsciiCase(p, path)) return true;
    }
    return false;
  }
  std::optional<FileResult> Fault(FileOp op) {
    // Every call counts, even with no fault set, so nth is the call number since construction.
    // With Fail(kCopy, 3), the third CopyOver fails with the chosen failure and the text
    // "injected"; with nth 0, every call fails.
    const int call = ++calls_[op];
    auto it = faults_.find(op);
    if (it == faults_.end()) return std::nullopt;
    if (it->second.first == 0 || it->second.first == call) {
      return FileResult::Fail(it->second.second, "injected");
    }
    return std::nullopt;
  }

  std::map<std::string, Node> nodes_;
  mutable std::map<std::string, std::string> names_;
  std::map<FileOp, std::pair<int, FileFailure>> faults_;
  std::map<FileOp, int> calls_;
};

// Each key is stored per root under its lower-case path with a name-to-value map; value names are
// matched exactly, including case.
class FakeRegistry : public SetupRegistry {
 public:
  using Values = std::map<std::string, std::string>;
  std::map<std::pair<RegRoot, std::string>, Values> keys;  // keys as written, lower case
  std::set<std::string> undeletable;                       // lower-case key paths

  void AddKey(RegRoot root, const std::string& path) {
    std::string p = ToAsciiLower(path);
    for (std::size_t i = 0; i <= p.size(); ++i) {
      // Adds every prefix that ends at a backslash plus the whole path, so "a\b" creates "a" and
      // "a\b"; operator[] leaves existing values untouched.
      if (i == p.size() || p[i] == '\\') keys[{root, p.substr(0, i)}];
    }
  }
  bool HasKey(RegRoot root, const std::string& path) const {
    return keys.count({root, ToAsciiLower(path)}) != 0;
  }

  std::optional<std::string> ReadString(RegRoot root, const std::string& key,
                                        const std::string& name) override {
    auto it = keys.find({root, ToAsciiLower(key)});
    if (it == keys.end()) return std::nullopt;
    auto v = it->second.find(name);
    if (v == it->second.end()) return std::nullopt;
    return v->second;
  }
  bool WriteString(RegRoot root, const std::string& key, const std::string& name,
                   const std::string& value) override {
    AddKey(root, key);
    keys[{root, ToAsciiLower(key)}][name] = value;
    return true;
  }
  // Enumerates direct subkeys in the map's sorted order, so an index is stable while the keys do
  // not change; past the last one it gives nullopt.
  std::optional<std::string> SubkeyAt(RegRoot root, const std::string& key, int index) override {
    if (!HasKey(root, key)) return std::nullopt;
    const std::string prefix = ToAsciiLower(key) + "\\";
    int i = 0;
    for (const auto& [k, values] : keys) {
      if (k.first != root || !k.second.starts_with(prefix)) continue;
      if (k.second.find('\\', prefix.size()) != std::string::npos) continue;
      if (i++ == index) return k.second.substr(prefix.size());
    }
    return std::nullopt;
  }
  bool DeleteKey(RegRoot root, const std::string& key) override {
    const std::string k = ToAsciiLower(key);
    ++deleteCalls;
    // A key that still has subkeys, or is listed in undeletable, is not removed; every call is
    // counted in deleteCalls, including refused ones.
    if (undeletable.count(k) != 0 || SubkeyAt(root, key, 0)) return false;
    return keys.erase({root, k}) != 0;
  }
  int deleteCalls = 0;
};

// Links are files too, so removal finds them where it looks.
class FakeLinks : public ShortcutMaker {
 public:
  explicit FakeLinks(FakeFiles& files) : files_(files) {}
  std::vector<ShellLink> made;
  // Records the link and writes it as a file holding "link to " plus the target, creating the
  // parents, so file checks and removals see it.
  bool CreateLink(const ShellLink& link) override {
    made.push_back(link);
    files_.AddFile(link.path, "link to " + link.target);
    return true;
  }

 private:
  FakeFiles& files_;
};

// Records only the text of each box and gives the same answer to every question.
class RecordingPrompts : public Prompts {
 public:
  std::vector<std::string> shown;
  std::vector<std::string> asked;
  bool answer = true;
  void Show(MessageKind, std::string_view text) override { shown.emplace_back(text); }
  bool AskYesNo(std::string_view text) override {
    asked.emplace_back(text);
    return answer;
  }
};

class ScriptedConfirmation : public DeleteConfirmation {
 public:
  std::deque<DeleteAnswer> answers;  // then Yes for the rest
  std::vector<std::string> asked;
  // Records each question; once the scripted answers run out, every further question gets Yes.
  DeleteAnswer Ask(const std::string& text) override {
    asked.push_back(text);
    if (answers.empty()) return DeleteAnswer::kYes;
    const DeleteAnswer a = answers.front();
    answers.pop_front();
    return a;
  }
};

}  // namespace pelimo::setup::testing
