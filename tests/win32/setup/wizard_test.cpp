// The wizard and the uninstaller on the real machine under Wine: real files in a temporary
// "Program Files", the real registry, real shell links. The wizard runs on a thread of its
// own and is driven from the test through its windows.
#include <gtest/gtest.h>

#include <objbase.h>
#include <shobjidl.h>

#include <atomic>
#include <thread>

#include "core/text/ascii.h"
#include "core/text/cp932.h"
#include "driver.h"
#include "platform/win32/setup_machine_win32.h"
#include "platform/win32/wide.h"
#include "setup/removal.h"
#include "setup/win32/dialog_font.h"
#include "setup/win32/setup_program.h"
#include "setup/win32/uninstaller.h"
#include "setup/win32/wizard.h"
#include "tests/support/win32_files.h"
#include "tests/support/win32_fonts.h"
#include "ui/win32/base/japanese_font.h"

namespace pelimo::setup::win32 {
namespace {

using pelimo::win32::ToUtf8;
using pelimo::win32::ToWide;
using pelimo::test::ReadFile;
using pelimo::test::TempFolder;
using pelimo::test::WriteFile;
using namespace pelimo::setup::test;

// Values read back from a shell link, as UTF-8: the target path, its command-line arguments and
// its working folder.
struct LinkFacts {
  std::string target, arguments, folder;
};

// What a .lnk file says, read back through the shell.
std::optional<LinkFacts> ReadLink(const std::string& path) {
  // Shell links are COM objects, so the calling thread needs an apartment before CoCreateInstance.
  // The wizard's thread sets up its own in RunWizard.
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  IShellLinkW* link = nullptr;
  // If the shell link object cannot be made, the caller gets no facts at all rather than empty
  // strings.
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                              reinterpret_cast<void**>(&link)))) {
    return std::nullopt;
  }
  IPersistFile* file = nullptr;
  std::optional<LinkFacts> facts;
  // A link that does not exist fails Load and leaves `facts` empty. So tests can use the
  // optional's truth as "this link exists and is readable".
  if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
    if (SUCCEEDED(file->Load(ToWide(path).c_str(), STGM_READ))) {
      wchar_t target[MAX_PATH] = {}, args[MAX_PATH] = {}, dir[MAX_PATH] = {};
      // Each buffer is zero-filled, so a part the link lacks comes back as an empty string.
      link->GetPath(target, MAX_PATH, nullptr, 0);
      link->GetArguments(args, MAX_PATH);
      link->GetWorkingDirectory(dir, MAX_PATH);
      facts = LinkFacts{ToUtf8(target), ToUtf8(args), ToUtf8(dir)};
    }
    file->Release();
  }
  link->Release();
  return facts;
}

// True for files and folders alike; any attributes at all count as "exists".
bool Exists(const std::string& path) {
  return GetFileAttributesW(ToWide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The real machine with the free space of the drive chosen by the test.
class FilesWithFreeSpace : public pelimo::win32::Win32SetupFiles {
 public:
  // When set, every FreeBytes query returns this value whatever folder is asked. When empty, the
  // real drive is measured.
  std::optional<std::uint64_t> free;
  std::optional<std::uint64_t> FreeBytes(const std::string& folder) override {
    if (free) return free;
    return Win32SetupFiles::FreeBytes(folder);
  }
};

class SetupWineTest : public ::testing::Test {
 protected:
  // Each test gets a temporary root named after the test. The process id in `folder_` keeps the
  // registry keys of two concurrent runs apart.
  SetupWineTest()
      : root_(::testing::UnitTest::GetInstance()->current_test_info()->name()),
        folder_("PelimoSetupTest" + std::to_string(GetCurrentProcessId())) {
    // These folders replace the real Windows, system and shell folders; Load points the product at
    // them, so nothing outside the root is written.
    for (const char* sub : {"dist", "Program Files", "Windows", "Windows\\system32", "Programs",
                            "Programs\\Startup", "Desktop", "AppData", "AllUsers"}) {
      CreateDirectoryW(ToWide(root_.path() + sub).c_str(), nullptr);
    }
    dist_ = root_.path() + "dist\\";
    // Each distributed file holds "new " plus its name, e.g. "new data.txt". A copied file can
    // then be told apart from one already in place, such as old.dll.
    for (const char* name : {"setup.exe", "Pelimo.exe", "Katanuki.dll", "Gazou.bmp", "data.txt",
                             "win.hlp", "sys.dll"}) {
      WriteFile(dist_ + name, std::string("new ") + name);
    }
    // The files, registry and shortcut services are the real ones, while prompts and the three
    // callbacks only record. The wizard never closes or starts a real program.
    services_.files = &files_;
    services_.registry = &registry_;
    services_.links = &links_;
    services_.prompts = &prompts_;
    services_.closeRunningProgram = [this] { ++closes_; };
    // Recorded as "program|folder" so one string checks both the program and its working folder.
    services_.startProgram = [this](const std::string& program, const std::string& folder) {
      started_.push_back(program + "|" + folder);
    };
    services_.openWithShell = [this](const std::string& target) { opened_.push_back(target); };
  }

  // Removes what an installation would leave in the real registry, even when a test fails before
  // its own removal step.
  ~SetupWineTest() override {
    pelimo::setup::DeleteKeyTree(registry_, RegRoot::kLocalMachine, UninstallKeyPath(folder_));
    pelimo::setup::DeleteKeyTree(registry_, RegRoot::kCurrentUser, "Software\\" + folder_);
  }

  // setup.INF is written in CP932 with a fixed Title and Folder. `extra` follows the [Install]
  // lines, so it can add keys and whole further sections.
  void WriteInf(const std::string& extra) {
    WriteFile(dist_ + "setup.INF",
              Utf8ToCp932("[Install]\r\nTitle=ペリモ\r\nFolder=" + folder_ + "\r\n" + extra));
  }

  // The registry is passed so a previous installation's folder can be proposed, as the first test
  // checks. On failure the expectation records the error and a default product comes back.
  SetupProduct Load() {
    std::optional<SetupProduct> product = LoadSetupInfo(dist_ + "setup.exe", registry_);
    EXPECT_TRUE(product.has_value());
    if (!product) return {};
    // LoadSetupInfo fills in the machine's real folders. Each is redirected into the temporary
    // root before the wizard can use it.
    product->place.windowsFolder = root_.path() + "Windows\\";
    product->place.systemFolder = root_.path() + "Windows\\system32\\";
    product->shell.programs = root_.path() + "Programs\\";
    product->shell.startup = root_.path() + "Programs\\Startup\\";
    product->shell.desktop = root_.path() + "Desktop\\";
    product->shell.appData = root_.path() + "AppData\\";
    product->shell.allUsersPrograms = root_.path() + "AllUsers\\";
    return *product;
  }

  // Gives "<missing>" when the value is absent, so a test can assert that removal deleted the
  // uninstall entry.
  std::string Uninstall(const std::string& name) {
    return registry_.ReadString(RegRoot::kLocalMachine, UninstallKeyPath(folder_), name)
        .value_or("<missing>");
  }

  // Runs the wizard on its own thread; `drive` works its windows from here.
  bool RunWizard(SetupProduct& product, const std::function<void(HWND sheet)>& drive) {
    // `done` is polled from this thread while the wizard's thread writes it, hence atomic.
    // `finished` is read only after join.
    std::atomic<bool> done = false;
    bool finished = false;
    // The lambda captures locals by reference. The join below, reached on every path, keeps them
    // alive until the thread ends.
    std::thread wizard([&] {
      // The wizard's own thread needs a COM apartment too, for shell links and the folder picker.
      CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
      finished = RunInstallWizard(GetModuleHandleW(nullptr), product, services_);
      done = true;
    });
    // The property sheet is found by its caption, which WizardCaption builds from the product's
    // info.
    HWND sheet = WaitFor([&] { return TopWindow(WizardCaption(product.info)); });
    EXPECT_NE(sheet, nullptr);
    if (sheet != nullptr) drive(sheet);
    // If the wizard is still running after `drive`, the test fails and then tries to close it,
    // because join would otherwise wait forever.
    if (!WaitUntil([&] { return done.load(); })) {
      ADD_FAILURE() << "the wizard did not end";
      // Whatever is still open on it (a picker, a box) goes first, or the thread never ends.
      for (int i = 0; i < 5 && sheet != nullptr && !done; ++i) {
        HWND top = GetLastActivePopup(sheet);
        PostMessageW(top, WM_CLOSE, 0, 0);
        PostMessageW(top, WM_COMMAND, IDCANCEL, 0);
        Sleep(500);
      }
    }
    // Joined in every case, including when no sheet was found, so the thread never outlives the
    // captured locals.
    wizard.join();
    return finished;
  }

  // Page 100 with `folder` in the edit, then Next.
  static void EnterFolder(HWND sheet, const std::string& folder) {
    // ASSERT in a void helper returns only from this helper. The caller continues and its next
    // wait fails instead.
    ASSERT_TRUE(WaitUntil([&] { return PageId(CurrentPage(sheet)) == 100; }));
    HWND page = CurrentPage(sheet);
    // Control 1001 is the edit that the test of the folder picker reads back as the chosen folder.
    SetDlgItemTextW(page, 1001, ToWide(folder).c_str());
    // Posted rather than sent: the button press is carried out by the wizard thread's message loop
    // while this thread goes on to wait.
    PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_NEXT, 0);
  }

  static void WaitForFinish(HWND sheet) {
    // Finish becomes usable only once copying has ended, so this wait gets its own limit of 30000.
    ASSERT_TRUE(WaitUntil([&] { return ButtonUsable(sheet, kFinishButton); }, 30000));
  }

  // Declared first so the temporary root exists before anything else is built. `dist_` is filled
  // in the constructor body from its path.
  TempFolder root_;
  std::string folder_;
  std::string dist_;
  FilesWithFreeSpace files_;
  pelimo::win32::Win32SetupRegistry registry_;
  pelimo::win32::Win32ShortcutMaker links_;
  RecordingPrompts prompts_;
  SetupServices services_;
  int closes_ = 0;
  std::vector<std::string> started_;
  std::vector<std::string> opened_;
};

// The INF exercises each kind of entry. One is a plain copy with a shortcut and arguments, one a
// copy into a subfolder, `4=,old.dll` a file to delete, and `W!`/`X!` targets in the Windows and
// system folders.
TEST_F(SetupWineTest, InstallsThroughTheWizardAndIsRemovedAgain) {
  WriteInf("Open=Readme.txt\r\n1=Pelimo.exe,Pelimo.exe,/min\r\n2=Katanuki.dll\r\n"
           "3=data.txt,sub\\data.txt\r\n4=,old.dll\r\n5=win.hlp,W!win.hlp\r\n6=sys.dll,X!sys.dll\r\n");
  // The install folder already exists with a file from an older version, which entry 4 must
  // delete.
  const std::string install = root_.path() + "Program Files\\Pelimo\\";
  CreateDirectoryW(ToWide(install).c_str(), nullptr);
  WriteFile(install + "old.dll", "from an old version");

  SetupProduct product = Load();
  std::string firstText, finalText, hint;
  bool hintVisible = false;
  const bool finished = RunWizard(product, [&](HWND sheet) {
    firstText = ControlText(CurrentPage(sheet), 1000);
    EnterFolder(sheet, root_.path() + "Program Files\\Pelimo");
    ASSERT_TRUE(WaitUntil([&] { return PageId(CurrentPage(sheet)) == 107; }));
    HWND page = CurrentPage(sheet);
    // On the shortcut page, 1006 starts checked and 1005 unchecked. Checking 1005 as well is what
    // yields all four links checked below.
    EXPECT_EQ(IsDlgButtonChecked(page, 1006), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(page, 1005), BST_UNCHECKED);
    SendMessageW(GetDlgItem(page, 1005), BM_SETCHECK, BST_CHECKED, 0);
    PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_NEXT, 0);
    WaitForFinish(sheet);
    page = CurrentPage(sheet);
    // After Next the wizard is on page 103, the copying page, whose text 1008 holds the result.
    EXPECT_EQ(PageId(page), 103);
    finalText = ControlText(page, 1008);
    hintVisible = IsWindowVisible(GetDlgItem(page, 1012)) != FALSE;
    PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_FINISH, 0);
  });
  EXPECT_TRUE(finished);
  // The running program is asked to close exactly once before copying.
  EXPECT_EQ(closes_, 1);
  EXPECT_EQ(firstText, "ペリモのインストール先を指定してください。\r\n"
                       "なるべくインストール先は、変更しないでください。");
  EXPECT_EQ(finalText, "インストールが完了しました。「完了」を押すと起動します。");
  EXPECT_TRUE(hintVisible);
  // The streamed `front()` is evaluated only when the expectation fails, that is, when `shown` is
  // not empty.
  EXPECT_TRUE(prompts_.shown.empty()) << prompts_.shown.front();
  // The program is started from the install folder, which is also its working folder.
  EXPECT_EQ(started_, std::vector<std::string>{install + "Pelimo.exe|" + install});
  EXPECT_EQ(opened_, std::vector<std::string>{"Readme.txt"});

  // setup.exe and setup.INF are copied along with the listed files. The removal below loads the
  // product from that copy.
  for (const char* name : {"setup.exe", "setup.INF", "Pelimo.exe", "Katanuki.dll"}) {
    EXPECT_EQ(ReadFile(install + name), ReadFile(dist_ + name)) << name;
  }
  EXPECT_EQ(ReadFile(install + "sub\\data.txt"), "new data.txt");
  EXPECT_FALSE(Exists(install + "old.dll"));
  EXPECT_EQ(ReadFile(root_.path() + "Windows\\win.hlp"), "new win.hlp");
  EXPECT_EQ(ReadFile(root_.path() + "Windows\\system32\\sys.dll"), "new sys.dll");
  // No temporary ".~new" file may remain next to the program after copying.
  EXPECT_FALSE(Exists(install + "Pelimo.exe.~new"));

  for (const std::string& link : {product.shell.startup + "ペリモ.lnk",
                                  product.shell.desktop + "ペリモ.lnk",
                                  product.shell.programs + "ペリモ.lnk",
                                  product.shell.allUsersPrograms + "ペリモ.lnk"}) {
    const std::optional<LinkFacts> facts = ReadLink(link);
    ASSERT_TRUE(facts) << link;
    EXPECT_EQ(facts->target, install + "Pelimo.exe") << link;
    EXPECT_EQ(facts->arguments, "/min") << link;
    // The shell gives the working folder without a trailing backslash, so one is appended before
    // comparing with `install`.
    EXPECT_EQ(facts->folder + "\\", install) << link;
  }
  EXPECT_EQ(Uninstall("DisplayName"), "ペリモ");
  EXPECT_EQ(Uninstall("UninstallString"), "\"" + install + "setup.exe\" /r");

  // The next setup proposes the folder of this installation.
  EXPECT_EQ(LoadSetupInfo(dist_ + "setup.exe", registry_)->place.installFolder, install);

  // Removal, as the installed copy does it, with the real confirmation dialog.
  WriteFile(install + "notes.txt", "the user's");
  // A settings folder under AppData that removal is expected to delete.
  CreateDirectoryW(ToWide(product.shell.appData + "Pelimo").c_str(), nullptr);
  WriteFile(product.shell.appData + "Pelimo\\Pelm.ini", "[UserData]\r\n");
  std::optional<SetupProduct> installed = LoadSetupInfo(install + "setup.exe", registry_);
  ASSERT_TRUE(installed);
  // The installed copy removes the folder it was loaded from. The other folders are redirected
  // again because LoadSetupInfo returns the real ones.
  installed->place.installFolder = installed->place.setupFolder;
  installed->place.windowsFolder = product.place.windowsFolder;
  installed->place.systemFolder = product.place.systemFolder;
  installed->shell = product.shell;

  // The same threading as RunWizard: `done` is atomic, and `removed` is read only after join.
  std::atomic<bool> done = false;
  bool removed = false;
  std::thread removal([&] {
    removed = RunUninstaller(GetModuleHandleW(nullptr), *installed, services_);
    done = true;
  });
  HWND confirm = WaitFor([] { return TopWindow(L"削除の確認"); });
  ASSERT_NE(confirm, nullptr);
  // Found as soon as it exists; its texts come with its first message.
  ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(confirm) && !ControlText(confirm, 1018).empty(); }));
  const std::string question = ControlText(confirm, 1018);
  EXPECT_EQ(ControlText(confirm, 1015), "すべて削除(&A)");
  // "Delete all" answers for notes.txt and any further file, so no second question follows.
  Click(confirm, 1015);
  // The progress dialog is looked up by its caption; it already exists under the confirmation.
  HWND progress = TopWindow(UninstallerCaption(installed->info));
  ASSERT_NE(progress, nullptr);
  // Cancel becomes enabled when removal has ended. The result text is read then, and Cancel closes
  // the dialog.
  ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(GetDlgItem(progress, IDCANCEL)) != FALSE; }));
  const std::string result = ControlText(progress, 1010);
  Click(progress, IDCANCEL);
  ASSERT_TRUE(WaitUntil([&] { return done.load(); }));
  removal.join();

  EXPECT_EQ(question, install + "notes.txt - このファイルを削除してもいいですか？\r\n"
                                "このファイルについてよくわからない時は、削除しないでください");
  EXPECT_TRUE(removed);
  EXPECT_EQ(result, "ペリモは正常に削除されました。");
  // The whole install folder is gone, including the user's notes.txt after the "Delete all"
  // answer.
  EXPECT_FALSE(Exists(install));
  EXPECT_FALSE(Exists(product.shell.appData + "Pelimo"));
  EXPECT_FALSE(Exists(root_.path() + "Windows\\win.hlp"));
  // The file put in the system folder stays after removal, while the one in the Windows folder is
  // deleted.
  EXPECT_TRUE(Exists(root_.path() + "Windows\\system32\\sys.dll"));
  for (const std::string& link : {product.shell.startup + "ペリモ.lnk",
                                  product.shell.desktop + "ペリモ.lnk",
                                  product.shell.programs + "ペリモ.lnk",
                                  product.shell.allUsersPrograms + "ペリモ.lnk"}) {
    EXPECT_FALSE(Exists(link)) << link;
  }
  EXPECT_EQ(Uninstall("UninstallString"), "<missing>");
}

// TSR=1 marks the product resident. The [Group] entries give a shortcut name, a target and
// optional arguments; the second points at a folder.
TEST_F(SetupWineTest, AResidentProductHasNoShortcutPageAndStartsWithTheComputer) {
  WriteInf("TSR=1\r\n1=Pelimo.exe\r\n[Group]\r\n1=ペリモ 起動,Pelimo.exe,/min\r\n2=データ,sub\r\n");
  SetupProduct product = Load();
  std::vector<int> pages;
  RunWizard(product, [&](HWND sheet) {
    pages.push_back(PageId(CurrentPage(sheet)));
    EnterFolder(sheet, root_.path() + "Program Files\\Resident");
    // Waits for any page other than 100 rather than for 103, so a wrong page is recorded instead
    // of ending in a timeout.
    ASSERT_TRUE(WaitUntil([&] { return PageId(CurrentPage(sheet)) != 100; }));
    pages.push_back(PageId(CurrentPage(sheet)));
    WaitForFinish(sheet);
    PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_FINISH, 0);
  });
  // The resident product goes straight from the folder page to the copying page; shortcut page 107
  // never appears.
  EXPECT_EQ(pages, (std::vector<int>{100, 103}));
  const std::string install = root_.path() + "Program Files\\Resident\\";
  EXPECT_EQ(ReadLink(product.shell.startup + "ペリモ.lnk")->target, install + "Pelimo.exe");
  EXPECT_FALSE(Exists(product.shell.desktop + "ペリモ.lnk"));
  // The menu group: a folder named after the title with one shortcut per entry.
  const auto started = ReadLink(product.shell.programs + "ペリモ\\ペリモ 起動.lnk");
  ASSERT_TRUE(started);
  EXPECT_EQ(started->target, install + "Pelimo.exe");
  EXPECT_EQ(started->arguments, "/min");
  EXPECT_TRUE(ReadLink(product.shell.programs + "ペリモ\\データ.lnk"));
}

// 104857600 bytes is exactly 100 MiB. One byte less triggers the question, and its text names 99
// megabytes.
TEST_F(SetupWineTest, FreeSpaceQuestionBelowOneHundredMebibytes) {
  WriteInf("1=Pelimo.exe\r\n");
  struct Case {
    std::uint64_t free;
    bool answer;
    int asked;
    int pageAfterNext;
  };
  // At exactly 100 MiB nothing is asked and Next reaches page 107. One byte less asks once: "no"
  // keeps page 100, "yes" goes on to 107.
  for (const Case& c : {Case{104857600, false, 0, 107}, Case{104857599, false, 1, 100},
                        Case{104857599, true, 1, 107}}) {
    files_.free = c.free;
    // Each case starts with fresh prompts, so `asked` counts only that case's questions.
    prompts_ = {};
    prompts_.answer = c.answer;
    SetupProduct product = Load();
    int page = 0;
    RunWizard(product, [&](HWND sheet) {
      EnterFolder(sheet, root_.path() + "Program Files\\Space");
      // A fixed pause instead of a wait, because in the "no" case the page must stay unchanged.
      Sleep(300);
      page = PageId(CurrentPage(sheet));
      PostMessageW(sheet, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(static_cast<int>(prompts_.asked.size()), c.asked) << c.free;
    EXPECT_EQ(page, c.pageAfterNext) << c.free;
  }
  // `prompts_` still holds the last case, which asked exactly once.
  EXPECT_EQ(prompts_.asked.at(0),
            "指定されたドライブの残り容量が 99メガバイトしかありません。かまわずにインストールしますか？");
  // Only the folder test was made; cancelling left the parent alone.
  EXPECT_FALSE(Exists(root_.path() + "Program Files\\Space"));
}

TEST_F(SetupWineTest, AnEntryLeavingTheInstallFolderCopiesNothing) {
  // From "Program Files\Pelimo\", "..\.." climbs to the temporary root, so entry 2 would overwrite
  // the root's Windows\win.ini.
  WriteInf("1=Pelimo.exe\r\n2=data.txt,..\\..\\Windows\\win.ini\r\n");
  // An existing file that a wrong copy would replace.
  WriteFile(root_.path() + "Windows\\win.ini", "precious");
  SetupProduct product = Load();
  std::string finalText;
  RunWizard(product, [&](HWND sheet) {
    EnterFolder(sheet, root_.path() + "Program Files\\Pelimo");
    ASSERT_TRUE(WaitUntil([&] { return PageId(CurrentPage(sheet)) == 107; }));
    PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_NEXT, 0);
    WaitForFinish(sheet);
    finalText = ControlText(CurrentPage(sheet), 1008);
    PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_FINISH, 0);
  });
  EXPECT_EQ(ReadFile(root_.path() + "Windows\\win.ini"), "precious");
  // Entry 1 is not copied either, although it comes first in the list.
  EXPECT_FALSE(Exists(root_.path() + "Program Files\\Pelimo\\Pelimo.exe"));
  EXPECT_EQ(prompts_.shown, std::vector<std::string>{
                                "data.txt,..\\..\\Windows\\win.ini - コピー先が正しくないため、"
                                "インストールを中止しました。"});
  EXPECT_TRUE(finalText.starts_with("インストール中にエラーが発生しました。")) << finalText;
  EXPECT_TRUE(started_.empty());
  // No uninstall entry is written when installation stops on an error.
  EXPECT_EQ(Uninstall("UninstallString"), "<missing>");
}

// Entries 1 and 2 name the product's own key in two letter cases, 3 a key outside it, and 4 a bare
// hive. "Other" must vanish while the Wine probe stays.
TEST_F(SetupWineTest, RegKeysAreDeletedOnlyUnderTheProductsOwnKeys) {
  const std::string own = "Software\\" + folder_;
  registry_.WriteString(RegRoot::kCurrentUser, own + "\\Window\\Deep", "v", "1");
  registry_.WriteString(RegRoot::kCurrentUser, own + "\\Other", "v", "1");
  registry_.WriteString(RegRoot::kCurrentUser, "Software\\Wine\\" + folder_ + "Probe", "v", "1");
  WriteInf("1=Pelimo.exe\r\n[Reg]\r\n1=HKEY_CURRENT_USER\\" + own +
           "\r\n2=hkey_current_user\\" + own + "\r\n3=HKEY_CURRENT_USER\\Software\\Wine\r\n"
           "4=HKEY_CURRENT_USER\r\n");
  SetupProduct product = Load();
  // A folder that does not exist, so only the registry part of removal has anything to do.
  product.place.installFolder = root_.path() + "Program Files\\Nothing\\";
  pelimo::setup::test::RecordingPrompts prompts;
  // Answers "no" to any file question, so no file can be deleted on its own say-so.
  class AlwaysNo : public DeleteConfirmation {
    DeleteAnswer Ask(const std::string&) override { return DeleteAnswer::kNo; }
  } no;
  // Removal is driven directly here, without the uninstaller's dialogs.
  Removal removal(product.info, product.place, product.shell, files_, registry_, links_, prompts, no);
  removal.RemoveInstallation();
  EXPECT_EQ(registry_.ReadString(RegRoot::kCurrentUser, own + "\\Other", "v"), std::nullopt);
  EXPECT_EQ(registry_.ReadString(RegRoot::kCurrentUser, "Software\\Wine\\" + folder_ + "Probe", "v"),
            "1");
  // Three of the four [Reg] entries are rejected, each with the same message.
  EXPECT_EQ(prompts.shown, (std::vector<std::string>(3, "Regセクションがおかしいです。")));
  // The probe lies outside `Software\folder_`, which the fixture's destructor cleans, so it is
  // deleted here.
  DeleteKeyTree(registry_, RegRoot::kCurrentUser, "Software\\Wine\\" + folder_ + "Probe");
}

TEST_F(SetupWineTest, DeleteAtRebootIsRecordedBySystem) {
  const std::string file = root_.path() + "setup-copy.exe";
  WriteFile(file, "the uninstaller's copy");
  ASSERT_TRUE(pelimo::win32::DeleteAtReboot(file));
  // The file stays in place; only a request for deletion at restart is recorded.
  EXPECT_TRUE(Exists(file));
  // Where Windows keeps the request until it restarts.
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"System\\CurrentControlSet\\Control\\Session Manager",
                          0, KEY_QUERY_VALUE, &key),
            ERROR_SUCCESS);
  // 65536 wide characters, that is 131072 bytes, are offered for the multi-string value.
  std::vector<wchar_t> data(65536);
  DWORD bytes = static_cast<DWORD>(data.size() * sizeof(wchar_t));
  const LONG status = RegQueryValueExW(key, L"PendingFileRenameOperations", nullptr, nullptr,
                                       reinterpret_cast<BYTE*>(data.data()), &bytes);
  RegCloseKey(key);
  ASSERT_EQ(status, ERROR_SUCCESS);
  // `bytes` is a byte count, so halving it gives characters. Embedded nulls between the entries
  // stay in the string.
  std::wstring all(data.data(), bytes / sizeof(wchar_t));
  // Only the file name is searched, because the recorded path may be spelled differently from
  // `file`.
  EXPECT_NE(all.find(ToWide(NameOfPath(file))), std::wstring::npos);
}

}  // namespace
}  // namespace pelimo::setup::win32

namespace pelimo::setup::win32 {
namespace {

// Clicking browse on the folder page opens the picker. Confirming it without a choice writes its
// starting folder into the edit.
TEST_F(SetupWineTest, TheFolderPickerPutsTheChosenFolderIntoTheEdit) {
  WriteInf("1=Pelimo.exe\r\n");
  SetupProduct product = Load();
  // Set to a C: folder so the picker's starting drive is known.
  product.place.windowsFolder = "C:\\windows\\";
  std::string chosen;
  std::vector<std::string> labels;
  bool fileNameHidden = false;
  RunWizard(product, [&](HWND sheet) {
    ASSERT_TRUE(WaitUntil([&] { return PageId(CurrentPage(sheet)) == 100; }));
    HWND page = CurrentPage(sheet);
    Click(page, 1002);
    HWND picker = WaitFor([] { return TopWindow(L"インストール先の選択"); });
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(picker) != FALSE; }));
    // A short pause after the picker shows, so its children are in place before they are listed.
    Sleep(200);
    for (HWND child = GetWindow(picker, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
      wchar_t text[64] = {};
      GetWindowTextW(child, text, 64);
      // The captions shown; the folder line (stc1) and the drive list change with the folder.
      const bool shown = (GetWindowLongW(child, GWL_STYLE) & WS_VISIBLE) != 0;
      // Hidden controls and empty captions are skipped, as are the two controls whose text depends
      // on the folder.
      if (shown && text[0] != 0 && GetDlgCtrlID(child) != 0x0440 && GetDlgCtrlID(child) != 0x0471) {
        labels.push_back(ToUtf8(text));
      }
    }
    // The picker's file name control must be hidden; only a folder is chosen.
    fileNameHidden = (GetWindowLongW(GetDlgItem(picker, 0x0480), GWL_STYLE) & WS_VISIBLE) == 0;
    Sleep(300);
    Click(picker, IDOK);
    ASSERT_TRUE(WaitUntil([&] { return TopWindow(L"インストール先の選択") == nullptr; }));
    chosen = ControlText(page, 1001);
    // Cancelling after reading the edit ends the wizard without copying anything.
    PostMessageW(sheet, WM_COMMAND, IDCANCEL, 0);
  });
  EXPECT_EQ(labels, (std::vector<std::string>{"フォルダ(&D):", "ドライブ(&V):", "OK", "ｷｬﾝｾﾙ"}));
  EXPECT_TRUE(fileNameHidden);
  // The picker starts in the root of the Windows drive.
  EXPECT_TRUE(EqualsIgnoringAsciiCase(chosen, "C:\\")) << chosen;
}

}  // namespace
}  // namespace pelimo::setup::win32

namespace pelimo::setup::win32 {
namespace {

using pelimo::test::ControlFont;
using pelimo::test::FontFaceOf;

// A window standing in for a dialog, with one control, both in `font`; what font they have
// after setup's dialog font is applied, and whether that is the one they had.
TEST(SetupDialogFontTest, AFontWithKanaStaysAndOneWithoutIsReplaced) {
  // The Japanese face that the UI font code settles on from its default, used for the case whose
  // font has kana.
  const std::wstring japanese = pelimo::win32::ChooseJapaneseFace(pelimo::win32::kDefaultJapaneseFace);
  struct Case {
    const char* what;
    HFONT font;
    bool hasKana;
  };
  // Marlett: pictures for the window frames, no letters of any script.
  HFONT symbols = CreateFontW(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SYMBOL_CHARSET, OUT_DEFAULT_PRECIS,
                              CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Marlett");
  pelimo::win32::ScopedFont kana = pelimo::win32::CreateUiFont(japanese, 12);
  // A kana font must be kept as the very same handle. Marlett must be replaced, and the child must
  // end up in the dialog's font either way.
  for (const Case& c : {Case{"a Japanese face", kana.get(), true}, Case{"Marlett", symbols, false}}) {
    HWND dialog = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 200, 50, nullptr, nullptr, nullptr, nullptr);
    HWND text = CreateWindowExW(0, L"STATIC", L"あ", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, dialog, nullptr,
                                nullptr, nullptr);
    ASSERT_NE(text, nullptr);
    SendMessageW(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(c.font), FALSE);
    SendMessageW(text, WM_SETFONT, reinterpret_cast<WPARAM>(c.font), FALSE);
    // Checks the premise first, so a failure below cannot come from a fixture font that was
    // wrongly classified.
    ASSERT_EQ(FontFaceOf(text).hasKana, c.hasKana) << c.what << ": the fixture's font is not what it claims";

    UseJapaneseDialogFont(dialog);
    const auto dialogFont = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
    const auto textFont = reinterpret_cast<HFONT>(SendMessageW(text, WM_GETFONT, 0, 0));
    // The dialog's font handle stays the same exactly when the original had kana.
    EXPECT_EQ(dialogFont == c.font, c.hasKana) << c.what;
    EXPECT_EQ(textFont, dialogFont) << c.what;
    EXPECT_TRUE(FontFaceOf(text).hasKana) << c.what << " became " << FontFaceOf(text).face;
    // Destroying the popup also destroys its child.
    DestroyWindow(dialog);
  }
  // The symbol font is deleted only after the windows using it are gone. `kana` is released when
  // it goes out of scope.
  DeleteObject(symbols);
}

// setup.exe's dialogs come from templates in the shell's dialog font; where that font has no
// Japanese glyphs (a system without Japanese font linking) their texts were empty boxes.
TEST_F(SetupWineTest, EveryDialogWritesJapaneseInAFontWithKana) {
  WriteInf("1=Pelimo.exe\r\n");
  SetupProduct product = Load();
  struct Shown {
    std::string where;
    ControlFont font;
  };
  std::vector<Shown> shown;
  // ASSERT inside this lambda returns only from the lambda. A missing control fails the test but
  // the driving goes on.
  auto note = [&](const char* where, HWND control) {
    ASSERT_NE(control, nullptr) << where;
    shown.push_back({where, FontFaceOf(control)});
  };

  RunWizard(product, [&](HWND sheet) {
    // Also waits for the sheet to be visible, so fonts are read from a window that is fully set
    // up.
    ASSERT_TRUE(WaitUntil([&] { return PageId(CurrentPage(sheet)) == 100 && IsWindowVisible(sheet); }));
    HWND page = CurrentPage(sheet);
    note("the folder page's text", GetDlgItem(page, 1000));
    note("the folder page's browse button", GetDlgItem(page, 1002));
    note("the wizard's Next button", GetDlgItem(sheet, kNextButton));
    note("the wizard's Cancel button", GetDlgItem(sheet, IDCANCEL));
    pelimo::test::HoldForScreenshot("wizard");
    Click(page, 1002);
    HWND picker = WaitFor([] { return TopWindow(L"インストール先の選択"); });
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(picker) != FALSE; }));
    note("the folder picker's drive label", GetDlgItem(picker, 0x0443));
    note("the folder picker's cancel button", GetDlgItem(picker, IDCANCEL));
    pelimo::test::HoldForScreenshot("picker");
    // Cancelling the picker leaves the folder edit unchanged.
    Click(picker, IDCANCEL);
    ASSERT_TRUE(WaitUntil([&] { return TopWindow(L"インストール先の選択") == nullptr; }));
    EnterFolder(sheet, root_.path() + "Program Files\\Pelimo");
    ASSERT_TRUE(WaitUntil([&] { return PageId(CurrentPage(sheet)) == 107; }));
    page = CurrentPage(sheet);
    note("the shortcut page's check box", GetDlgItem(page, 1006));
    pelimo::test::HoldForScreenshot("shortcuts");
    PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_NEXT, 0);
    WaitForFinish(sheet);
    page = CurrentPage(sheet);
    note("the copying page's result", GetDlgItem(page, 1008));
    note("the copying page's removal hint", GetDlgItem(page, 1012));
    note("the wizard's Finish button", GetDlgItem(sheet, kFinishButton));
    pelimo::test::HoldForScreenshot("finished");
    PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_FINISH, 0);
  });

  // The removal of that installation with a file of the user's in it: the confirmation over
  // the progress dialog.
  WriteFile(product.place.installFolder + "notes.txt", "the user's");
  std::atomic<bool> done = false;
  std::thread removal([&] {
    RunUninstaller(GetModuleHandleW(nullptr), product, services_);
    done = true;
  });
  HWND confirm = WaitFor([] { return TopWindow(L"削除の確認"); });
  // Looked up right after the confirmation appears. It may be null, which the wait below allows
  // for.
  HWND progress = TopWindow(UninstallerCaption(product.info));
  // A missing or unfilled confirmation is recorded as a failure. The clean-up below still runs so
  // the removal thread can end.
  if (confirm != nullptr &&
      WaitUntil([&] { return IsWindowVisible(confirm) && !ControlText(confirm, 1018).empty(); })) {
    note("the confirmation's question", GetDlgItem(confirm, 1018));
    note("the confirmation's Delete All button", GetDlgItem(confirm, 1015));
    note("the progress dialog's text", GetDlgItem(progress, 1010));
    pelimo::test::HoldForScreenshot("removal");
  } else {
    ADD_FAILURE() << "no confirmation";
  }
  // "Delete all" lets removal end without more questions. Cancel is then clicked once it is
  // enabled.
  if (confirm != nullptr) Click(confirm, 1015);
  if (WaitUntil([&] { return progress != nullptr && IsWindowEnabled(GetDlgItem(progress, IDCANCEL)); })) {
    Click(progress, IDCANCEL);
  }
  ASSERT_TRUE(WaitUntil([&] { return done.load(); }));
  removal.join();

  // An empty list would let the loop below pass without checking any font.
  ASSERT_FALSE(shown.empty());
  for (const Shown& s : shown) EXPECT_TRUE(s.font.hasKana) << s.where << " draws in " << s.font.face;
}

}  // namespace
}  // namespace pelimo::setup::win32
