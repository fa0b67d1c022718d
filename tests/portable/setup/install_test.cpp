// Where entries go, the folder page's checks, copying one entry and the whole copying page,
// on an in-memory machine.
#include <gtest/gtest.h>

#include "fake_machine.h"
#include "setup/install.h"

namespace pelimo::setup {
namespace {

using testing::FakeFiles;
using testing::FakeLinks;
using testing::FakeRegistry;
using testing::FileOp;
using testing::RecordingPrompts;

// The folder setup runs from, the setup program's name, the install folder, the Windows folder and
// the system folder, each folder ending in a backslash.
SetupPlace Place() {
  return {"D:\\dist\\", "setup.exe", "C:\\Program Files\\Pelimo\\", "C:\\Windows\\",
          "C:\\Windows\\system32\\"};
}

// Entry indices in ResolveFileEntry start at 1 for the first of these; -1 and 0 stand for the
// setup program and the INF file.
SetupInfo Info(std::vector<std::string> entries) {
  SetupInfo info;
  info.Title = "Pelimo";
  info.Folder = "Pelimo";
  info.entries = std::move(entries);
  return info;
}

// An entry is "source[,destination[,arguments]]", and the destination is relative to the install
// folder. A W! or w! prefix sends it to the Windows folder and s! to the system folder, which also
// sets inSystemFolder. A leading comma means an empty source. Index -1 resolves to the setup
// program and 0 to "setup.INF", both in the install folder, and an index past the list gives an
// all-empty entry.
TEST(ResolveFileEntryTest, ValueForms) {
  const SetupInfo info = Info({"Pelimo.exe,Pelimo.exe,/min", "a.dll", "b.dll,sub\\data\\b.dll",
                               ",old.dll", "help.hlp,W!help.hlp", "c.dll,s!c.dll", "d.dll,w!d.dll",
                               "e.exe,", "f.dll,Pelimo.exe,/min"});
  struct Case {
    int k;
    const char* source;
    const char* destination;
    const char* arguments;
    bool system;
  };
  const std::string pf = "C:\\Program Files\\Pelimo\\";
  for (const Case& c : {
           Case{-1, "setup.exe", "C:\\Program Files\\Pelimo\\setup.exe", "", false},
           Case{0, "setup.INF", "C:\\Program Files\\Pelimo\\setup.INF", "", false},
           Case{1, "Pelimo.exe", "C:\\Program Files\\Pelimo\\Pelimo.exe", "/min", false},
           Case{2, "a.dll", "C:\\Program Files\\Pelimo\\a.dll", "", false},
           Case{3, "b.dll", "C:\\Program Files\\Pelimo\\sub\\data\\b.dll", "", false},
           Case{4, "", "C:\\Program Files\\Pelimo\\old.dll", "", false},
           Case{5, "help.hlp", "C:\\Windows\\help.hlp", "", false},
           Case{6, "c.dll", "C:\\Windows\\system32\\c.dll", "", true},
           Case{7, "d.dll", "C:\\Windows\\d.dll", "", false},
           // An empty destination keeps the source's name; arguments belong to entry 1 only.
           Case{8, "e.exe", "C:\\Program Files\\Pelimo\\e.exe", "", false},
           Case{9, "f.dll", "C:\\Program Files\\Pelimo\\Pelimo.exe,/min", "", false},
           Case{10, "", "", "", false},
       }) {
    const FileEntry e = ResolveFileEntry(info, Place(), c.k);
    EXPECT_EQ(e.source, c.source) << c.k;
    EXPECT_EQ(e.destination, c.destination) << c.k;
    EXPECT_EQ(e.arguments, c.arguments) << c.k;
    EXPECT_EQ(e.inSystemFolder, c.system) << c.k;
    EXPECT_FALSE(e.refused) << c.k;
  }
}

// Every destination that could leave its base folder is refused. That covers parent references
// with either slash, rooted or drive-qualified paths, the same after a W! or S! prefix, a
// component of only dots or dots followed by a space, and an empty destination after a prefix or a
// bare comma. It also covers a colon naming a stream, and a source like "..\x.dll" that escapes
// when its name is reused as the destination. Dots inside a name, a leading dot and a doubled
// backslash are accepted.
TEST(ResolveFileEntryTest, DestinationsLeavingTheirFolderAreRefused) {
  for (const char* value :
       {"x.dll,..\\x.dll", "x.dll,sub\\..\\..\\x.dll", "x.dll,sub/../../x.dll", "..\\x.dll",
        "x.dll,\\Windows\\x.dll", "x.dll,/etc/x", "x.dll,C:\\Windows\\x.dll", "x.dll,C:x.dll",
        "x.dll,W!..\\x.dll", "x.dll,S!..\\..\\x.dll", "x.dll,sub\\...\\x.dll",
        "x.dll,sub\\.. \\x.dll", ",..\\Pelm.ini", ",", "x.dll,W!", "x.dll,a.dll:stream"}) {
    // Index 2 is the value under test; entry 1 is a harmless program.
    EXPECT_TRUE(ResolveFileEntry(Info({"Pelimo.exe", value}), Place(), 2).refused) << value;
  }
  for (const char* value : {"x.dll,sub\\x..dll", "x.dll,..x.dll", "x.dll,sub\\.hidden",
                            "x.dll,a\\\\b.dll"}) {
    EXPECT_FALSE(ResolveFileEntry(Info({"Pelimo.exe", value}), Place(), 2).refused) << value;
  }
}

// Before the disk is touched, a text of three characters or fewer counts as a root, even "ab".
// Anything not starting with a drive letter, colon and backslash, whether relative, UNC or
// "C:Pelimo", gets the drive-name message, and log stays empty.
TEST(AcceptInstallFolderTest, RefusesRootsAndPathsWithoutDrive) {
  struct Case {
    const char* text;
    const char* message;
  };
  for (const Case& c : {
           Case{"C:\\", "ルートディレクトリにはインストールできません。"},
           Case{"C:", "ルートディレクトリにはインストールできません。"},
           Case{"ab", "ルートディレクトリにはインストールできません。"},
           Case{"Program Files\\Pelimo",
                "「C:\\Soft」のように、ドライブ名も含めた正しいパス名を指定してください。"},
           Case{"\\\\server\\share\\Pelimo",
                "「C:\\Soft」のように、ドライブ名も含めた正しいパス名を指定してください。"},
           Case{"C:Pelimo", "「C:\\Soft」のように、ドライブ名も含めた正しいパス名を指定してください。"},
       }) {
    FakeFiles files;
    RecordingPrompts prompts;
    EXPECT_FALSE(AcceptInstallFolder(c.text, files, prompts)) << c.text;
    EXPECT_EQ(prompts.shown, std::vector<std::string>{c.message}) << c.text;
    EXPECT_TRUE(files.log.empty()) << c.text;
  }
}

// The folder is created to test it and removed again, so only its missing parents remain; the
// accepted path gains a trailing backslash.
TEST(AcceptInstallFolderTest, TestsTheFolderAndLeavesOnlyItsParents) {
  FakeFiles files;
  RecordingPrompts prompts;
  files.AddFolder("C:\\Soft");
  EXPECT_EQ(AcceptInstallFolder("C:\\Soft\\Tools\\Pelimo", files, prompts),
            "C:\\Soft\\Tools\\Pelimo\\");
  EXPECT_TRUE(prompts.shown.empty());
  EXPECT_TRUE(files.FolderExists("C:\\Soft\\Tools"));
  EXPECT_FALSE(files.FolderExists("C:\\Soft\\Tools\\Pelimo"));

  // An existing install folder is left as it is.
  files.AddFile("C:\\Soft\\Tools\\Pelimo\\Pelimo.exe", "old");
  EXPECT_EQ(AcceptInstallFolder("C:\\Soft\\Tools\\Pelimo\\", files, prompts),
            "C:\\Soft\\Tools\\Pelimo\\");
  EXPECT_EQ(files.Content("C:\\Soft\\Tools\\Pelimo\\Pelimo.exe"), "old");
}

// A file where a needed folder should be gets its own message; a failed creation names the folder
// it was making, and folders made before it stay.
TEST(AcceptInstallFolderTest, AFolderThatCannotBeMadeKeepsThePage) {
  {
    FakeFiles files;
    RecordingPrompts prompts;
    files.AddFile("C:\\Soft", "a file where a folder should be");
    EXPECT_FALSE(AcceptInstallFolder("C:\\Soft\\Pelimo", files, prompts));
    EXPECT_EQ(prompts.shown, std::vector<std::string>{
                                 "C:\\Soft - 同じ名前のファイルが既に存在するのでフォルダが作成できません。"});
  }
  {
    FakeFiles files;
    RecordingPrompts prompts;
    // The second creation, "C:\A\B", fails after "C:\A" was made.
    files.Fail(FileOp::kCreateFolder, 2);
    EXPECT_FALSE(AcceptInstallFolder("C:\\A\\B\\C", files, prompts));
    EXPECT_EQ(prompts.shown, std::vector<std::string>{"C:\\A\\B のフォルダ作成に失敗しました。"});
    EXPECT_TRUE(files.FolderExists("C:\\A"));
  }
}

// The question comes only when free space is under 104857600 bytes (100 × 1024 × 1024). Answering
// No rejects the folder; at or above the threshold, nothing is asked.
TEST(AcceptInstallFolderTest, AsksOnlyBelowOneHundredMebibytesFree) {
  struct Case {
    std::uint64_t free;
    bool asked;
  };
  for (const Case& c : {Case{104857600, false}, Case{104857599, true}, Case{0, true},
                        Case{std::uint64_t{5} << 40, false}}) {
    for (bool answer : {true, false}) {
      FakeFiles files;
      RecordingPrompts prompts;
      prompts.answer = answer;
      files.freeBytes = c.free;
      const auto folder = AcceptInstallFolder("C:\\Pelimo", files, prompts);
      EXPECT_EQ(prompts.asked.size(), c.asked ? 1u : 0u) << c.free;
      EXPECT_EQ(folder.has_value(), !c.asked || answer) << c.free;
    }
  }
  RecordingPrompts prompts;
  FakeFiles files;
  files.freeBytes = 104857599;
  AcceptInstallFolder("C:\\Pelimo", files, prompts);
  // The amount is shown in whole mebibytes rounded down: 104857599 bytes is one byte short of 100
  // MiB and shows as 99.
  EXPECT_EQ(prompts.asked.at(0),
            "指定されたドライブの残り容量が 99メガバイトしかありません。かまわずにインストールしますか？");
}

// Each test resolves a single value as entry 1 against a distribution holding Pelimo.exe and
// data.txt, with the install folder already present.
class CopyEntryTest : public ::testing::Test {
 protected:
  CopyEntryTest() {
    files.AddFile("D:\\dist\\Pelimo.exe", "new program");
    files.AddFile("D:\\dist\\data.txt", "new data");
    files.AddFolder(place.installFolder);
  }
  bool Copy(const std::string& value) {
    return CopyEntry(ResolveFileEntry(Info({value}), place, 1), place, files, prompts);
  }
  SetupPlace place = Place();
  FakeFiles files;
  RecordingPrompts prompts;
};

TEST_F(CopyEntryTest, CopiesIntoSubFoldersItCreates) {
  // Both missing subfolders are created, and the copy is the only file under the install folder
  // afterwards.
  EXPECT_TRUE(Copy("data.txt,sub\\deeper\\data.txt"));
  EXPECT_EQ(files.Content("C:\\Program Files\\Pelimo\\sub\\deeper\\data.txt"), "new data");
  EXPECT_TRUE(prompts.shown.empty());
  EXPECT_TRUE(files.FilesBelow(place.installFolder).size() == 1);
}

// The source is read-only, so a writable result shows the flag was cleared after copying; the
// older installed copy is replaced.
TEST_F(CopyEntryTest, ReplacesAnOlderReadOnlyCopyAndLeavesAPlainFile) {
  files.AddFile("D:\\dist\\data.txt", "new data", /*readOnly=*/true);
  files.AddFile("C:\\Program Files\\Pelimo\\data.txt", "old data");
  EXPECT_TRUE(Copy("data.txt"));
  EXPECT_EQ(files.Content("C:\\Program Files\\Pelimo\\data.txt"), "new data");
  EXPECT_FALSE(files.IsReadOnly("C:\\Program Files\\Pelimo\\data.txt"));
}

// CopyEntry both copies and replaces, as the two faultable operations show. A fault in either one
// leaves the old file intact with nothing extra under the install folder. An in-use replace names
// the installed path; other failures name the source.
TEST_F(CopyEntryTest, AFailedCopyLeavesTheInstalledFileAndNamesIt) {
  const std::string installed = "C:\\Program Files\\Pelimo\\Pelimo.exe";
  struct Case {
    FileOp op;
    FileFailure why;
    std::string message;
  };
  for (const Case& c : {
           Case{FileOp::kCopy, FileFailure::kOther, "Pelimo.exe のコピーに失敗しました。"},
           Case{FileOp::kReplace, FileFailure::kOther, "Pelimo.exe のコピーに失敗しました。"},
           Case{FileOp::kReplace, FileFailure::kInUse,
                installed + " は他で使用中のため上書きできません。"},
       }) {
    // A fresh fake for each case, since fault counters last for the object's lifetime.
    FakeFiles fresh;
    fresh.AddFile("D:\\dist\\Pelimo.exe", "new program");
    fresh.AddFile(installed, "old program");
    fresh.Fail(c.op, 1, c.why);
    RecordingPrompts shown;
    EXPECT_FALSE(CopyEntry(ResolveFileEntry(Info({"Pelimo.exe"}), place, 1), place, fresh, shown));
    EXPECT_EQ(fresh.Content(installed), "old program");
    EXPECT_EQ(fresh.FilesBelow(place.installFolder).size(), 1u) << "no temporary file is left";
    EXPECT_EQ(shown.shown, std::vector<std::string>{c.message});
  }
}

TEST_F(CopyEntryTest, ARunningProgramIsNotReplaced) {
  const std::string installed = "C:\\Program Files\\Pelimo\\Pelimo.exe";
  files.AddFile(installed, "old program");
  files.inUse.insert(installed);
  EXPECT_FALSE(Copy("Pelimo.exe"));
  EXPECT_EQ(files.Content(installed), "old program");
  EXPECT_EQ(prompts.shown, std::vector<std::string>{installed + " は他で使用中のため上書きできません。"});
}

// An empty source deletes the destination, read-only or not, and a file that is already gone
// counts as success. Only a failing delete raises the skip message, which follows the path
// directly.
TEST_F(CopyEntryTest, EmptySourceDeletesInsteadOfCopying) {
  files.AddFile("C:\\Program Files\\Pelimo\\old.dll", "old", /*readOnly=*/true);
  EXPECT_TRUE(Copy(",old.dll"));
  EXPECT_FALSE(files.Has("C:\\Program Files\\Pelimo\\old.dll"));
  EXPECT_TRUE(Copy(",never-there.dll"));
  EXPECT_TRUE(prompts.shown.empty());

  files.AddFile("C:\\Program Files\\Pelimo\\old.dll", "old");
  files.Fail(FileOp::kDelete, 0);
  EXPECT_FALSE(Copy(",old.dll"));
  EXPECT_EQ(prompts.shown, std::vector<std::string>{
                               "C:\\Program Files\\Pelimo\\old.dll"
                               "の削除に失敗しました。このファイルをスキップして処理を続行します。"});
}

// With setup running from the install folder, the setup program entry points at itself and is
// skipped, so the in-use file causes no message.
TEST_F(CopyEntryTest, TheInstalledSetupProgramIsNotCopiedOntoItself) {
  // Setup started again from the install folder.
  place.setupFolder = place.installFolder;
  files.AddFile(place.installFolder + "setup.exe", "running setup");
  files.inUse.insert(place.installFolder + "setup.exe");
  EXPECT_TRUE(CopyEntry(ResolveFileEntry(Info({}), place, kSetupProgramEntry), place, files, prompts));
  EXPECT_TRUE(prompts.shown.empty());
}

// Each distribution file holds "new " plus its name. The shell folders are set up with startup
// under programs, and "C:\Program Files" exists so the install folder's parent is there.
class InstallRunTest : public ::testing::Test {
 protected:
  InstallRunTest() {
    for (const char* name : {"setup.exe", "setup.INF", "Pelimo.exe", "Katanuki.dll", "Gazou.bmp",
                             "Readme.txt", "data.txt", "sys.dll", "win.hlp"}) {
      files.AddFile(place.setupFolder + name, std::string("new ") + name);
    }
    shell.programs = "C:\\Users\\u\\Start Menu\\Programs\\";
    shell.desktop = "C:\\Users\\u\\Desktop\\";
    shell.startup = "C:\\Users\\u\\Start Menu\\Programs\\Startup\\";
    shell.appData = "C:\\Users\\u\\AppData\\";
    files.AddFolder(shell.programs);
    files.AddFolder(shell.desktop);
    files.AddFolder(shell.startup);
    files.AddFolder("C:\\Program Files");
  }

  // Runs the page's steps as the window does; the number of steps run.
  int Run(const SetupInfo& info, InstallRun::Choices choices = {}) {
    InstallRun run(info, place, shell, choices, files, registry, links, prompts);
    // RunStep returning false stops early; otherwise the loop ends at the last step, so the
    // returned count is the number of steps run, at most StepCount().
    int step = 0;
    while (run.RunStep(step) && step + 1 < run.StepCount()) ++step;
    failed = run.failed();
    finalText = run.FinalText();
    return step + 1;
  }

  SetupPlace place = Place();
  ShellFolders shell;
  FakeFiles files;
  FakeRegistry registry;
  FakeLinks links{files};
  RecordingPrompts prompts;
  bool failed = false;
  std::string finalText;
};

// All ten steps run. The empty-source entry removes old.dll, and the W! and X! destinations reach
// the Windows and system folders. With startup ticked and desktop not, two links are made and the
// earlier desktop link is deleted. The uninstall key holds the title and the quoted setup path
// followed by /r.
TEST_F(InstallRunTest, InstallsFilesShortcutsAndTheUninstallEntry) {
  SetupInfo info = Info({"Pelimo.exe", "Katanuki.dll", "data.txt,sub\\data.txt", ",old.dll",
                         "win.hlp,W!win.hlp", "sys.dll,X!sys.dll"});
  files.AddFile(place.installFolder + "old.dll", "left by an old version");
  files.AddFile(shell.desktop + "Pelimo.lnk", "an earlier desktop shortcut");
  EXPECT_EQ(Run(info, {.startup = true, .desktop = false}), 10);
  EXPECT_FALSE(failed);
  EXPECT_TRUE(prompts.shown.empty());
  EXPECT_EQ(finalText, "インストールが完了しました。「完了」を押すと起動します。");

  for (const char* name : {"setup.exe", "setup.INF", "Pelimo.exe", "Katanuki.dll"}) {
    EXPECT_EQ(files.Content(place.installFolder + name), std::string("new ") + name);
  }
  EXPECT_EQ(files.Content(place.installFolder + "sub\\data.txt"), "new data.txt");
  EXPECT_FALSE(files.Has(place.installFolder + "old.dll"));
  EXPECT_EQ(files.Content("C:\\Windows\\win.hlp"), "new win.hlp");
  EXPECT_EQ(files.Content("C:\\Windows\\system32\\sys.dll"), "new sys.dll");

  // Startup ticked, desktop not (its old shortcut goes), and the program menu.
  EXPECT_TRUE(files.Has(shell.startup + "Pelimo.lnk"));
  EXPECT_FALSE(files.Has(shell.desktop + "Pelimo.lnk"));
  ASSERT_EQ(links.made.size(), 2u);
  EXPECT_EQ(links.made[1].path, shell.programs + "Pelimo.lnk");
  EXPECT_EQ(links.made[1].target, place.installFolder + "Pelimo.exe");
  // The working folder is the install folder without its trailing backslash.
  EXPECT_EQ(links.made[1].workingFolder, "C:\\Program Files\\Pelimo");

  const std::string key = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Pelimo";
  EXPECT_EQ(registry.ReadString(RegRoot::kLocalMachine, key, "DisplayName"), "Pelimo");
  EXPECT_EQ(registry.ReadString(RegRoot::kLocalMachine, key, "UninstallString"),
            "\"C:\\Program Files\\Pelimo\\setup.exe\" /r");
  // And the next installation proposes this folder, wherever the default would be.
  place.installFolder = "E:\\Elsewhere\\Pelimo\\";
  WriteUninstallKey(info, place, registry);
  // The folder recorded in the uninstall key wins. With an empty registry and "C:\Windows\", the
  // proposal is "C:\Program Files\" plus the product folder.
  EXPECT_EQ(ProposedInstallFolder(info, "C:\\Windows\\", registry), "E:\\Elsewhere\\Pelimo\\");
  FakeRegistry empty;
  EXPECT_EQ(ProposedInstallFolder(info, "C:\\Windows\\", empty), "C:\\Program Files\\Pelimo\\");
}

// Earlier shortcuts are put back before each run so their removal shows. A non-resident product
// follows the two choices; a resident one always gets a startup link. Entry 1's arguments go into
// the link.
TEST_F(InstallRunTest, ShortcutChoices) {
  struct Case {
    bool resident;
    InstallRun::Choices choices;
    bool startup;
    bool desktop;
  };
  for (const Case& c : {Case{false, {true, true}, true, true}, Case{false, {false, false}, false, false},
                        // A resident program always starts with the computer.
                        Case{true, {false, true}, true, false}}) {
    // Recreated for each case, because fixture state carries over from case to case.
    files.AddFile(shell.startup + "Pelimo.lnk", "from an earlier installation");
    files.AddFile(shell.desktop + "Pelimo.lnk", "from an earlier installation");
    SetupInfo info = Info({"Pelimo.exe,Pelimo.exe,/quiet"});
    info.resident = c.resident;
    Run(info, c.choices);
    EXPECT_EQ(files.Has(shell.startup + "Pelimo.lnk"), c.startup) << c.resident;
    // A resident product leaves the desktop alone.
    EXPECT_EQ(files.Has(shell.desktop + "Pelimo.lnk"), c.desktop || c.resident) << c.resident;
    EXPECT_EQ(links.made.back().arguments, "/quiet");
  }
}

// Group entries are "name,target[,arguments]". One without a comma or whose name leaves the menu
// folder is skipped, leaving two links under programs\Pelimo. The all-users folder is used only
// when it already exists.
TEST_F(InstallRunTest, GroupEntriesMakeAMenuFolderAndAllUsersNeedsItsFolder) {
  SetupInfo info = Info({"Pelimo.exe"});
  info.groups = {"Pelimo 起動,Pelimo.exe,/min", "読んでください,Readme.txt", "no comma",
                 "..\\escape,Pelimo.exe"};
  shell.allUsersPrograms = "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\";
  Run(info);
  EXPECT_TRUE(files.Has(shell.programs + "Pelimo\\Pelimo 起動.lnk"));
  EXPECT_TRUE(files.Has(shell.programs + "Pelimo\\読んでください.lnk"));
  EXPECT_EQ(files.FilesBelow(shell.programs + "Pelimo").size(), 2u);
  EXPECT_FALSE(files.Has(shell.allUsersPrograms + "Pelimo"));

  files.AddFolder(shell.allUsersPrograms);
  Run(info);
  EXPECT_EQ(files.FilesBelow(shell.allUsersPrograms + "Pelimo").size(), 2u);
  // The second-to-last link made is the first group entry, pointing at the installed program with
  // its arguments.
  const ShellLink& first = links.made.at(links.made.size() - 2);
  EXPECT_EQ(first.target, place.installFolder + "Pelimo.exe");
  EXPECT_EQ(first.arguments, "/min");

  // After this call with true for the programs kind, no per-user menu folder is left.
  UpdateShortcuts(ShortcutKind::kPrograms, true, info, place, shell, files, links);
  EXPECT_FALSE(files.Has(shell.programs + "Pelimo"));
}

// Every entry is resolved before any copy. One escaping destination fails the run with nothing
// logged and no uninstall key written, and the message quotes that entry's raw value.
TEST_F(InstallRunTest, AnEntryLeavingTheFolderStopsBeforeAnythingIsCopied) {
  files.AddFile("C:\\Windows\\win.ini", "precious");
  Run(Info({"Pelimo.exe", "Katanuki.dll", "data.txt,..\\..\\Windows\\win.ini"}));
  EXPECT_TRUE(failed);
  EXPECT_EQ(files.Content("C:\\Windows\\win.ini"), "precious");
  EXPECT_TRUE(files.log.empty());
  EXPECT_FALSE(registry.HasKey(RegRoot::kLocalMachine,
                               "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Pelimo"));
  ASSERT_EQ(prompts.shown.size(), 1u);
  EXPECT_EQ(prompts.shown[0],
            "data.txt,..\\..\\Windows\\win.ini - コピー先が正しくないため、インストールを中止しました。");
}

// A copy fault on one entry shows its message but the run goes on to the next entry, and the final
// text advises reinstalling. For a resident product with every copy failing, the advice is to
// restart Windows first, or to remove and reinstall.
TEST_F(InstallRunTest, AFailedCopyGoesOnAndAdvisesReinstalling) {
  files.Fail(FileOp::kCopy, 3);  // setup.exe, setup.INF, then Pelimo.exe
  SetupInfo info = Info({"Pelimo.exe", "Katanuki.dll"});
  Run(info);
  EXPECT_TRUE(failed);
  EXPECT_EQ(prompts.shown, std::vector<std::string>{"Pelimo.exe のコピーに失敗しました。"});
  EXPECT_TRUE(files.Has(place.installFolder + "Katanuki.dll"));
  EXPECT_EQ(finalText,
            "インストール中にエラーが発生しました。イントール先を変更するなどしてもう一度インストールしなおす"
            "ことをお勧めします。");
  info.resident = true;
  files.Fail(FileOp::kCopy, 0);
  Run(info);
  EXPECT_EQ(finalText,
            "インストール中にエラーが発生しました。一度Windowsを起動しなおしてからインストールしなおすか、"
            "それでもだめなら一度削除してからインストールしなおすことをお勧めします。");
}

// The first folder created is the install folder; faulting it ends the run after step one, with a
// message naming that folder.
TEST_F(InstallRunTest, AnInstallFolderThatCannotBeMadeStopsTheRun) {
  files.Fail(FileOp::kCreateFolder, 1);
  EXPECT_EQ(Run(Info({"Pelimo.exe"})), 1);
  EXPECT_TRUE(failed);
  EXPECT_EQ(prompts.shown,
            std::vector<std::string>{"C:\\Program Files\\Pelimo のフォルダ作成に失敗しました。"});
}

}  // namespace
}  // namespace pelimo::setup
