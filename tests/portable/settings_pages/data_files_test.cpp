/*
 * Tests the data-file page: which folder entries count as saved spam, the ask-first behavior of
 * the error-log and spam buttons, and spam deletion on a real disk. FakeFiles maps paths to entry
 * kinds, lists a folder's direct children by prefix, and records deletions and openings instead of
 * performing them. RecordingPrompts feeds queued answers and records each question, so a test can
 * check both what was asked and what was touched. The SpamDeletionOnDisk fixture builds a randomly
 * named temporary tree for each test and runs the platform file system against it.
 */
#include "core/settings/pages/data_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>

#include "recording_prompts.h"

namespace pelimo {
namespace {

namespace fs = std::filesystem;
using testing::RecordingPrompts;
using Strings = std::vector<std::string>;

// A file system of paths and kinds that records what the buttons do.
class FakeFiles : public DataFileSystem {
 public:
  // A path not in the map counts as kMissing.
  std::map<std::string, EntryKind> kinds;
  Strings deleted;
  Strings opened;

  EntryKind KindOf(const std::string& path) override {
    const auto it = kinds.find(path);
    return it == kinds.end() ? EntryKind::kMissing : it->second;
  }
  std::vector<FolderEntry> ListFolder(const std::string& folder) override {
    std::vector<FolderEntry> entries;
    for (const auto& [path, kind] : kinds) {
      // A direct child starts with the folder text and has no further backslash. For
      // "D:\\Pelimo\\SPAM\\", the path "D:\\Pelimo\\SPAM\\a.eml" lists as "a.eml", but a path one
      // folder deeper is skipped.
      if (path.rfind(folder, 0) == 0 && path.find('\\', folder.size()) == std::string::npos) {
        entries.push_back({path.substr(folder.size()), kind});
      }
    }
    return entries;
  }
  // Only recorded; the entry stays in kinds, so later calls still see it.
  void DeleteForGood(const std::string& path) override { deleted.push_back(path); }
  // Recorded in order so tests can compare the exact list of opened paths.
  void ShellOpen(const std::string& path) override { opened.push_back(path); }
};

TEST(DataFiles, SavedSpamIsEveryPlainEmlFileAndNothingElse) {
  const std::vector<FolderEntry> entries = {
      {"20240101120000_件名.eml", EntryKind::kFile},
      {"UPPER.EML", EntryKind::kFile},
      {".eml", EntryKind::kFile},
      {"mail.emlx", EntryKind::kFile},
      {"mail.eml.txt", EntryKind::kFile},
      {"memo.txt", EntryKind::kFile},
      {"eml", EntryKind::kFile},
      {"folder.eml", EntryKind::kFolder},
      {"link.eml", EntryKind::kLink},
      {"device.eml", EntryKind::kOther},
  };
  // Only plain files whose extension is ".eml" in any letter case count, including a file named
  // ".eml" alone, and their order is kept.
  EXPECT_EQ(SavedSpamFiles(entries), (Strings{"20240101120000_件名.eml", "UPPER.EML", ".eml"}));
}

TEST(DataFiles, ErrorLogButtonsAskFirstAndTouchOnlyTheLogs) {
  const std::string program = "C:\\Program Files\\Pelimo\\";
  const std::string data = "C:\\Users\\u\\AppData\\Roaming\\Pelimo\\";
  FakeFiles files;
  files.kinds = {{program + "_Error.txt", EntryKind::kFile}, {data + "_Error.txt", EntryKind::kFile}};

  RecordingPrompts prompts;
  // No answers are queued, so both questions are declined, as the empty opened and deleted lists
  // show.
  ShowErrorLog(prompts, files, data);
  DeleteErrorLogs(prompts, files, program, data);
  EXPECT_EQ(prompts.asked,
            (Strings{"エラーログに出力してある内容が、必ずしもエラーとは限りません。\r\n"
                     "それでも、エラーログを表示しますか？",
                     "エラーログを削除しますか？"}));
  EXPECT_TRUE(files.opened.empty());
  EXPECT_TRUE(files.deleted.empty());

  // Each queued answer replies to one question in turn.
  prompts.answers = {true, true};
  ShowErrorLog(prompts, files, data);
  DeleteErrorLogs(prompts, files, program, data);
  EXPECT_EQ(files.opened, (Strings{data + "_Error.txt"}));
  // The program folder's log goes before the data folder's log.
  EXPECT_EQ(files.deleted, (Strings{program + "_Error.txt", data + "_Error.txt"}));

  // A log that is missing, or no plain file, is neither opened nor deleted.
  FakeFiles odd;
  // A link standing at the log's path must neither be opened nor deleted.
  odd.kinds = {{data + "_Error.txt", EntryKind::kLink}};
  prompts.answers = {true, true};
  ShowErrorLog(prompts, odd, data);
  DeleteErrorLogs(prompts, odd, program, data);
  EXPECT_TRUE(odd.opened.empty());
  EXPECT_TRUE(odd.deleted.empty());
}

TEST(DataFiles, SpamFolderButtonsNeedARealFolder) {
  const std::string data = "D:\\Pelimo\\";
  // Only kFolder lets the buttons act, yet the question is asked for every kind.
  for (const EntryKind kind : {EntryKind::kFolder, EntryKind::kLink, EntryKind::kMissing,
                               EntryKind::kFile}) {
    FakeFiles files;
    files.kinds = {{data + "SPAM", kind}, {data + "SPAM\\a.eml", EntryKind::kFile}};
    RecordingPrompts prompts;
    prompts.answers = {true};
    const Strings deleted = DeleteSavedSpam(prompts, files, data);
    OpenSpamFolder(files, data);
    const bool real = kind == EntryKind::kFolder;
    EXPECT_EQ(deleted, real ? Strings{data + "SPAM\\a.eml"} : Strings{});
    EXPECT_EQ(files.opened, real ? Strings{data + "SPAM"} : Strings{});
    EXPECT_EQ(prompts.asked, (Strings{"保存した迷惑メールを削除しますか？"}));
  }
  // No: nothing is deleted.
  FakeFiles files;
  files.kinds = {{data + "SPAM", EntryKind::kFolder}, {data + "SPAM\\a.eml", EntryKind::kFile}};
  RecordingPrompts prompts;
  // No answer is queued, which counts as No.
  EXPECT_TRUE(DeleteSavedSpam(prompts, files, data).empty());
  EXPECT_TRUE(files.deleted.empty());
}

// The real file system: a data folder with archived spam beside every kind of thing that
// must survive the deletion.
class SpamDeletionOnDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    root_ = fs::temp_directory_path() / ("pelimo-pages-" + std::to_string(random()));
    // "inner.eml" is made a folder, so a filter going by name alone would wrongly match it.
    fs::create_directories(root_ / "data" / "SPAM" / "inner.eml");
    fs::create_directories(root_ / "outside");
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  void Write(const fs::path& path) { std::ofstream(path) << "x"; }
  std::string DataFolder() const {
    const auto u8 = (root_ / "data").u8string();
    // Ends in the native separator, like the program's own folders.
    return std::string(u8.begin(), u8.end()) + static_cast<char>(fs::path::preferred_separator);
  }
  // Symbolic links need rights that a Windows user may lack; without them that part is
  // skipped.
  bool Link(const fs::path& target, const fs::path& link, bool folder) {
    std::error_code error;
    // The error_code overloads report a failure instead of throwing.
    folder ? fs::create_directory_symlink(target, link, error) : fs::create_symlink(target, link, error);
    return !error;
  }

  fs::path root_;
};

TEST_F(SpamDeletionOnDisk, OnlyEmlFilesDirectlyInTheSpamFolderGo) {
  const fs::path spam = root_ / "data" / "SPAM";
  Write(spam / "20240101_spam.eml");
  Write(spam / fs::u8path("20240102_未承諾広告.EML"));
  Write(spam / "keep.emlx");
  Write(spam / "keep.txt");
  Write(spam / "inner.eml" / "nested.eml");
  Write(root_ / "data" / "SPAM.eml");
  Write(root_ / "data" / "Pelm.ini");
  Write(root_ / "outside" / "target.eml");
  // A file link inside SPAM that points outside; it is checked only when it could be made.
  const bool linked = Link(root_ / "outside" / "target.eml", spam / "link.eml", false);

  auto system = CreatePlatformDataFileSystem();
  RecordingPrompts prompts;
  prompts.answers = {true};
  // Two files go: the ".eml" and the ".EML" file lying directly in SPAM.
  EXPECT_EQ(DeleteSavedSpam(prompts, *system, DataFolder()).size(), 2u);

  EXPECT_FALSE(fs::exists(spam / "20240101_spam.eml"));
  EXPECT_FALSE(fs::exists(spam / fs::u8path("20240102_未承諾広告.EML")));
  for (const fs::path& kept :
       {spam / "keep.emlx", spam / "keep.txt", spam / "inner.eml" / "nested.eml",
        root_ / "data" / "SPAM.eml", root_ / "data" / "Pelm.ini",
        root_ / "outside" / "target.eml"}) {
    EXPECT_TRUE(fs::exists(kept)) << kept;
  }
  EXPECT_TRUE(fs::is_directory(spam));
  if (linked) {
    EXPECT_TRUE(fs::is_symlink(spam / "link.eml"));
  }
}

TEST_F(SpamDeletionOnDisk, ASpamFolderThatLinksElsewhereIsLeftAlone) {
  Write(root_ / "outside" / "precious.eml");
  // SPAM is replaced by a folder link pointing at "outside", whose file must survive.
  fs::remove_all(root_ / "data" / "SPAM");
  if (!Link(root_ / "outside", root_ / "data" / "SPAM", true)) {
    GTEST_SKIP() << "no symbolic links here";
  }
  auto system = CreatePlatformDataFileSystem();
  RecordingPrompts prompts;
  prompts.answers = {true};
  // A linked SPAM folder yields no deletions at all.
  EXPECT_TRUE(DeleteSavedSpam(prompts, *system, DataFolder()).empty());
  EXPECT_TRUE(fs::exists(root_ / "outside" / "precious.eml"));
}

}  // namespace
}  // namespace pelimo
