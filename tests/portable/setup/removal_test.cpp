// Removal on an in-memory machine: registry keys, listed files, the two folder trees with
// their confirmations, the Uninstall key and the shortcuts; and the old WININIT.INI way.
#include <gtest/gtest.h>

#include "fake_machine.h"
#include "setup/removal.h"

namespace pelimo::setup {
namespace {

using testing::FakeFiles;
using testing::FakeLinks;
using testing::FakeRegistry;
using testing::FileOp;
using testing::RecordingPrompts;
using testing::ScriptedConfirmation;

// Minimal product with Title and Folder both Pelimo; the registry-entry tests are judged against
// this name, and UninstallKeyPath builds the Uninstall key from it.
SetupInfo Product() {
  SetupInfo info;
  info.Title = "Pelimo";
  info.Folder = "Pelimo";
  return info;
}

// Accepted entries keep the subkey as written, so a lower-case pelimo still passes. Refused: root
// names not matched letter for letter, HKEY_USERS, a bare or trailing-backslash root, a longer
// name such as PelimoTools, an empty path component, and keys that belong to something else.
TEST(ParseRegEntryTest, OnlyTheProductsOwnKeysUnderAnExactRoot) {
  struct Case {
    const char* value;
    bool accepted;
    RegRoot root;
    const char* subkey;
  };
  for (const Case& c : {
           Case{"HKEY_CURRENT_USER\\Software\\Pelimo", true, RegRoot::kCurrentUser, "Software\\Pelimo"},
           Case{"HKEY_LOCAL_MACHINE\\SOFTWARE\\pelimo\\Settings", true, RegRoot::kLocalMachine,
                "SOFTWARE\\pelimo\\Settings"},
           Case{"HKEY_CLASSES_ROOT\\Pelimo.Settings", true, RegRoot::kClassesRoot, "Pelimo.Settings"},
           Case{"hkey_current_user\\Software\\Pelimo", false, {}, ""},
           Case{"HKEY_Current_User\\Software\\Pelimo", false, {}, ""},
           Case{"HKEY_USERS\\.DEFAULT\\Software\\Pelimo", false, {}, ""},
           Case{"HKEY_CURRENT_USER", false, {}, ""},
           Case{"HKEY_CURRENT_USER\\", false, {}, ""},
           Case{"HKEY_CURRENT_USERX\\Software\\Pelimo", false, {}, ""},
           Case{"HKEY_CURRENT_USER\\Software", false, {}, ""},
           Case{"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows", false, {}, ""},
           Case{"HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet", false, {}, ""},
           Case{"HKEY_CLASSES_ROOT\\.txt", false, {}, ""},
           Case{"HKEY_CURRENT_USER\\Software\\PelimoTools", false, {}, ""},
           Case{"HKEY_CURRENT_USER\\Software\\\\Pelimo", false, {}, ""},
       }) {
    const auto key = ParseRegEntry(c.value, Product());
    ASSERT_EQ(key.has_value(), c.accepted) << c.value;
    // For refused cases the root and subkey fields are placeholders; skipping them also keeps the
    // empty optional from being dereferenced.
    if (!key) continue;
    EXPECT_EQ(key->root, c.root) << c.value;
    EXPECT_EQ(key->subkey, c.subkey) << c.value;
  }
}

TEST(DeleteKeyTreeTest, DeletesEverythingBelowAndStepsOverWhatSurvives) {
  FakeRegistry registry;
  for (const char* key : {"Software\\Pelimo\\a\\deep\\deeper", "Software\\Pelimo\\b",
                          "Software\\Pelimo\\c\\x", "Software\\Pelimo\\d", "Software\\Other"}) {
    registry.AddKey(RegRoot::kCurrentUser, key);
  }
  // Undeletable paths are written in lower case against mixed-case keys, so they only take effect
  // if the fake compares paths without regard to case.
  registry.undeletable.insert("software\\pelimo\\b");
  registry.undeletable.insert("software\\pelimo\\c\\x");
  DeleteKeyTree(registry, RegRoot::kCurrentUser, "Software\\Pelimo");
  EXPECT_FALSE(registry.HasKey(RegRoot::kCurrentUser, "Software\\Pelimo\\a"));
  EXPECT_FALSE(registry.HasKey(RegRoot::kCurrentUser, "Software\\Pelimo\\d"));
  EXPECT_TRUE(registry.HasKey(RegRoot::kCurrentUser, "Software\\Pelimo\\b"));
  EXPECT_TRUE(registry.HasKey(RegRoot::kCurrentUser, "Software\\Pelimo\\c\\x"));
  EXPECT_TRUE(registry.HasKey(RegRoot::kCurrentUser, "Software\\Other"));
  // Bounding the delete calls shows that a key which refuses deletion is stepped over once rather
  // than retried in a loop.
  EXPECT_LT(registry.deleteCalls, 20);

  // A key that does not exist is a no-op and leaves unrelated keys alone.
  DeleteKeyTree(registry, RegRoot::kCurrentUser, "Software\\Missing");
  EXPECT_TRUE(registry.HasKey(RegRoot::kCurrentUser, "Software\\Other"));
}

class RemovalTest : public ::testing::Test {
 protected:
  // Entries take the forms name, source,target and source,prefix!target. The W! target lands in
  // the Windows folder, the X! target lands in system32, and the last entry has an empty source.
  // The two Program Files paths in place are the same folder, so setup.exe and its setup.INF sit
  // beside the listed files.
  RemovalTest() {
    info = Product();
    info.entries = {"Pelimo.exe", "Katanuki.dll", "data.txt,sub\\data.txt", "win.hlp,W!win.hlp",
                    "sys.dll,X!sys.dll", ",old.dll"};
    place = {"C:\\Program Files\\Pelimo\\", "setup.exe", "C:\\Program Files\\Pelimo\\",
             "C:\\Windows\\", "C:\\Windows\\system32\\"};
    shell.programs = "C:\\Users\\u\\Programs\\";
    shell.desktop = "C:\\Users\\u\\Desktop\\";
    shell.startup = "C:\\Users\\u\\Programs\\Startup\\";
    shell.appData = "C:\\Users\\u\\AppData\\";
    for (const char* name : {"setup.exe", "setup.INF", "Pelimo.exe", "Katanuki.dll", "sub\\data.txt"}) {
      files.AddFile(place.installFolder + name, "installed");
    }
    files.AddFile("C:\\Windows\\win.hlp", "installed");
    files.AddFile("C:\\Windows\\system32\\sys.dll", "installed");
    // The data folder under AppData is the second tree, and its files are removed only after a
    // confirmation.
    files.AddFile(shell.appData + "Pelimo\\Pelm.ini", "settings");
    files.AddFile(shell.appData + "Pelimo\\SPAM\\20240101.eml", "spam");
    files.AddFile(shell.programs + "Pelimo.lnk", "link");
    files.AddFile(shell.desktop + "Pelimo.lnk", "link");
    files.AddFile(shell.startup + "Pelimo.lnk", "link");
    // A shortcut with another name must survive, because only the product's own shortcuts are
    // removed.
    files.AddFile(shell.programs + "Other.lnk", "link");
    registry.WriteString(RegRoot::kLocalMachine, UninstallKeyPath("Pelimo"), "DisplayName", "Pelimo");
  }

  // A fresh Removal is built around the fixture's fakes on every call, so answers, locked files
  // and registry entries must be set beforehand. FinalText is read with the same result the
  // removal returned.
  bool Remove() {
    Removal removal(info, place, shell, files, registry, links, prompts, confirm);
    const bool removed = removal.RemoveInstallation();
    finalText = removal.FinalText(removed);
    return removed;
  }

  SetupInfo info;
  SetupPlace place;
  ShellFolders shell;
  FakeFiles files;
  FakeRegistry registry;
  FakeLinks links{files};
  RecordingPrompts prompts;
  ScriptedConfirmation confirm;
  std::string finalText;
};

// A single kAll answer lets the whole run succeed. No failure message appears, the X! file in
// system32 is kept while the W! file goes, and only the three Pelimo.lnk shortcuts are deleted.
TEST_F(RemovalTest, RemovesTheProductButKeepsSystemFolderFiles) {
  confirm.answers = {DeleteAnswer::kAll};
  EXPECT_TRUE(Remove());
  EXPECT_EQ(finalText, "Pelimoは正常に削除されました。");
  EXPECT_TRUE(prompts.shown.empty());
  EXPECT_FALSE(files.Has(place.installFolder));
  EXPECT_FALSE(files.Has("C:\\Windows\\win.hlp"));
  EXPECT_TRUE(files.Has("C:\\Windows\\system32\\sys.dll"));
  EXPECT_FALSE(files.Has(shell.appData + "Pelimo"));
  EXPECT_FALSE(files.Has(shell.programs + "Pelimo.lnk"));
  EXPECT_FALSE(files.Has(shell.desktop + "Pelimo.lnk"));
  EXPECT_FALSE(files.Has(shell.startup + "Pelimo.lnk"));
  EXPECT_TRUE(files.Has(shell.programs + "Other.lnk"));
  EXPECT_FALSE(registry.HasKey(RegRoot::kLocalMachine, UninstallKeyPath("Pelimo")));
  // Listed files go without a question; "delete all" for the first data file covers the rest.
  EXPECT_EQ(confirm.asked, std::vector<std::string>{DeleteQuestion(shell.appData + "Pelimo\\Pelm.ini")});
  // Listed files are deleted last entry first, the setup program last of all.
  std::vector<std::string> deletes;
  for (const std::string& line : files.log) {
    if (line.starts_with("delete ")) deletes.push_back(line.substr(7));
  }
  // Entries are taken from the end. old.dll and sys.dll give no delete line, so win.hlp is first,
  // followed by sub\data.txt, Katanuki.dll and Pelimo.exe; that leaves setup.INF and setup.exe at
  // positions 4 and 5.
  ASSERT_GE(deletes.size(), 6u);
  EXPECT_EQ(deletes[0], "C:\\Windows\\win.hlp");
  EXPECT_EQ(deletes[4], place.installFolder + "setup.INF");
  EXPECT_EQ(deletes[5], place.installFolder + "setup.exe");
}

// PELIMO.GID goes without a question, but readme.txt.gid is asked about, so a .gid ending alone
// does not exempt a file. Four questions are asked: two in the install folder and two in the data
// folder. The kept notes file makes the folder removal fail, which produces the failure prompt,
// the leftover final text and a false result.
TEST_F(RemovalTest, LeftoversAreAskedAboutExceptHelpIndexes) {
  files.AddFile(place.installFolder + "user notes.txt", "mine");
  files.AddFile(place.installFolder + "PELIMO.GID", "help index");
  files.AddFile(place.installFolder + "readme.txt.gid", "not an index");
  // notes: No, readme.txt.gid: Yes; then the data folder: Yes to both.
  confirm.answers = {DeleteAnswer::kYes, DeleteAnswer::kNo};
  EXPECT_FALSE(Remove());
  EXPECT_FALSE(files.Has(place.installFolder + "PELIMO.GID"));
  EXPECT_FALSE(files.Has(place.installFolder + "readme.txt.gid"));
  EXPECT_TRUE(files.Has(place.installFolder + "user notes.txt"));
  EXPECT_EQ(confirm.asked.size(), 4u);
  EXPECT_EQ(confirm.asked[0], DeleteQuestion(place.installFolder + "readme.txt.gid"));
  EXPECT_EQ(confirm.asked[0],
            "C:\\Program Files\\Pelimo\\readme.txt.gid - このファイルを削除してもいいですか？\r\n"
            "このファイルについてよくわからない時は、削除しないでください");
  EXPECT_EQ(prompts.shown, std::vector<std::string>{
                               "C:\\Program Files\\Pelimo\\ - ディレクトリの削除に失敗しました"});
  EXPECT_EQ(finalText,
            "C:\\Program Files\\Pelimo\\ にはまだファイルが残っています。後で削除してください。");
  EXPECT_FALSE(files.Has(shell.appData + "Pelimo"));
}

// Cancel on the first question, reached at a\b\first.txt before z.txt, abandons only the rest of
// the install folder. The next answer, kAll, still clears the data folder, and the Uninstall key
// and shortcuts still go, yet the run reports failure.
TEST_F(RemovalTest, CancelStopsOneTreeOnly) {
  files.AddFile(place.installFolder + "a\\b\\first.txt", "mine");
  files.AddFile(place.installFolder + "z.txt", "mine");
  confirm.answers = {DeleteAnswer::kCancel, DeleteAnswer::kAll};
  EXPECT_FALSE(Remove());
  EXPECT_EQ(confirm.asked.size(), 2u) << "z.txt is never asked about";
  EXPECT_TRUE(files.Has(place.installFolder + "z.txt"));
  EXPECT_FALSE(files.Has(shell.appData + "Pelimo"));
  EXPECT_FALSE(registry.HasKey(RegRoot::kLocalMachine, UninstallKeyPath("Pelimo")));
  EXPECT_FALSE(files.Has(shell.startup + "Pelimo.lnk"));
}

// A locked Pelimo.exe first gets the usual skip message and then a second asking the user to quit
// the program. Removal stops there, so setup.exe and the Uninstall key stay and neither folder
// tree is ever asked about.
TEST_F(RemovalTest, AProgramThatCannotBeDeletedStopsRemoval) {
  files.inUse.insert(place.installFolder + "Pelimo.exe");
  EXPECT_FALSE(Remove());
  EXPECT_EQ(prompts.shown,
            (std::vector<std::string>{
                "C:\\Program Files\\Pelimo\\Pelimo.exe"
                "の削除に失敗しました。このファイルをスキップして処理を続行します。",
                "C:\\Program Files\\Pelimo\\Pelimo.exe の削除に失敗しました。"
                "Pelimoを終了して、もう一度アンインストールをやり直してください。"}));
  EXPECT_TRUE(files.Has(place.installFolder + "setup.exe"));
  EXPECT_TRUE(registry.HasKey(RegRoot::kLocalMachine, UninstallKeyPath("Pelimo")));
  EXPECT_TRUE(confirm.asked.empty());
}

// Unlike the program file, a locked DLL is only skipped. Its message comes first, later entries
// and the Uninstall key are still removed, and only the result turns false.
TEST_F(RemovalTest, OtherFailedDeletionsAreReportedAndRemovalGoesOn) {
  files.inUse.insert(place.installFolder + "Katanuki.dll");
  confirm.answers = {DeleteAnswer::kAll};
  EXPECT_FALSE(Remove());
  ASSERT_GE(prompts.shown.size(), 2u);
  EXPECT_EQ(prompts.shown[0], "C:\\Program Files\\Pelimo\\Katanuki.dll"
                              "の削除に失敗しました。このファイルをスキップして処理を続行します。");
  EXPECT_FALSE(files.Has(place.installFolder + "Pelimo.exe"));
  EXPECT_FALSE(registry.HasKey(RegRoot::kLocalMachine, UninstallKeyPath("Pelimo")));
}

// The lower-case root and the key outside the product are refused, with one message each. The two
// accepted keys are deleted together with their subkeys.
TEST_F(RemovalTest, RegEntriesOutsideTheProductAreRefused) {
  info.regKeys = {"HKEY_CURRENT_USER\\Software\\Pelimo", "hkey_current_user\\Software\\Pelimo2",
                  "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft", "HKEY_CLASSES_ROOT\\Pelimo.Settings"};
  registry.AddKey(RegRoot::kCurrentUser, "Software\\Pelimo\\Window");
  registry.AddKey(RegRoot::kLocalMachine, "SOFTWARE\\Microsoft\\Windows");
  registry.AddKey(RegRoot::kClassesRoot, "Pelimo.Settings\\shell\\open");
  confirm.answers = {DeleteAnswer::kAll};
  Remove();
  EXPECT_FALSE(registry.HasKey(RegRoot::kCurrentUser, "Software\\Pelimo"));
  EXPECT_FALSE(registry.HasKey(RegRoot::kClassesRoot, "Pelimo.Settings"));
  EXPECT_TRUE(registry.HasKey(RegRoot::kLocalMachine, "SOFTWARE\\Microsoft\\Windows"));
  EXPECT_EQ(prompts.shown, (std::vector<std::string>{"Regセクションがおかしいです。",
                                                     "Regセクションがおかしいです。"}));
}

TEST_F(RemovalTest, ARefusedEntryIsNeverDeleted) {
  info.entries.push_back("evil.txt,..\\..\\Windows\\win.ini");
  files.AddFile("C:\\Windows\\win.ini", "precious");
  confirm.answers = {DeleteAnswer::kAll};
  Remove();
  EXPECT_EQ(files.Content("C:\\Windows\\win.ini"), "precious");
}

// An empty file gets a new Rename section holding a NUL= line. An existing section is found
// whatever its case and moved to the end as [Rename], with the spacing around = removed. Its lines
// stay in order, the new line goes last, and a trailing control byte is dropped so that the last
// line gets its CRLF.
TEST(WininitTest, AddsTheFileToTheRenameSectionAtTheEnd) {
  EXPECT_EQ(ScheduleWininitDeletion("", "C:\\WINDOWS\\SYSTEM\\SETUP.EXE"),
            "[Rename]\r\nNUL=C:\\WINDOWS\\SYSTEM\\SETUP.EXE\r\n");
  EXPECT_EQ(ScheduleWininitDeletion("[Other]\r\na=1\r\n[rename]\r\nNUL = C:\\OLD.TMP\r\n"
                                    "C:\\A.DLL=C:\\B.DLL\r\n[Last]\r\nb=2\x1a",
                                    "C:\\X.EXE"),
            "[Other]\r\na=1\r\n[Last]\r\nb=2\r\n[Rename]\r\nNUL=C:\\OLD.TMP\r\n"
            "C:\\A.DLL=C:\\B.DLL\r\nNUL=C:\\X.EXE\r\n");
  // A Rename section already grown past 30100 bytes is refused rather than extended further.
  std::string full = "[Rename]\r\n";
  while (full.size() < 30100) full += "NUL=C:\\TEMP\\FILE0000.TMP\r\n";
  EXPECT_FALSE(ScheduleWininitDeletion(full, "C:\\X.EXE"));
}

}  // namespace
}  // namespace pelimo::setup
