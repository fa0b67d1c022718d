// Pelimo.exe itself: started from a program folder of its own, with its data folder pointed
// at a test folder (PELIMO_DATA_DIR).
#include <gtest/gtest.h>

#include <string>

#include <cstdlib>
#include <fstream>
#include <map>

#include "core/files.h"
#include "core/text/cp932.h"
#include "test_support.h"
#include "platform/win32/wide.h"

namespace pelimo {
namespace {

using test::ReadFile;
using test::WriteFile;

// Turns a file of the build's bin folder into a Windows path: drive Z: is put before the build
// folder's Unix path and every '/' becomes '\'. For a build folder "/b" and the name "Pelimo.exe"
// the result is "Z:\b\bin\Pelimo.exe".
std::string BuiltFile(const std::string& name) {
  std::string path = std::string("Z:") + PELIMO_BINARY_DIR + "/bin/" + name;
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

// State of one EnumWindows pass. process is the id to match, and 0 matches every process. count is
// how many TFormMain windows matched, and found is the last one seen.
struct WindowSearch {
  DWORD process;
  int count = 0;
  HWND found = nullptr;
};

// Counts the top-level windows of class TFormMain that belong to search->process, or to any
// process when it is 0. It returns TRUE every time, so the walk covers all windows. A class name
// longer than 63 characters is cut off and so never matches.
BOOL CALLBACK CollectMainWindow(HWND hwnd, LPARAM lparam) {
  auto* search = reinterpret_cast<WindowSearch*>(lparam);
  wchar_t cls[64] = {};
  GetClassNameW(hwnd, cls, 64);
  if (std::wstring(cls) != L"TFormMain") return TRUE;
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  if (search->process == 0 || pid == search->process) {
    ++search->count;
    search->found = hwnd;
  }
  return TRUE;
}

// One walk over the top-level windows. FindMainWindows(0).count tells how many characters are
// running on the desktop, whatever program folder they came from.
WindowSearch FindMainWindows(DWORD process) {
  WindowSearch search{process};
  EnumWindows(CollectMainWindow, reinterpret_cast<LPARAM>(&search));
  return search;
}

// Starts Pelimo.exe from a given program folder with PELIMO_DATA_DIR set to a data folder. Its
// destructor makes sure the process has ended before the handles are closed.
class ProgramRun {
 public:
  ProgramRun(const std::string& programFolder, const std::string& dataFolder) {
    const std::wstring exe = win32::ToWide(programFolder + "Pelimo.exe");
    // The variable is set in this test process only for CreateProcessW, which hands on the current
    // environment because its environment argument is null. It is cleared again right after, so
    // later runs and the tests themselves do not inherit it.
    SetEnvironmentVariableW(L"PELIMO_DATA_DIR", win32::ToWide(dataFolder).c_str());
    STARTUPINFOW si{};
    si.cb = sizeof si;
    // CreateProcessW may write into its command-line buffer, so a modifiable string is passed. The
    // path is quoted because test folders may contain spaces.
    std::wstring commandLine = L"\"" + exe + L"\"";
    started_ = CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                              nullptr, &si, &pi_) != FALSE;
    SetEnvironmentVariableW(L"PELIMO_DATA_DIR", nullptr);
  }
  // A process that is still running is first asked to close by a WM_CLOSE to its main window. It
  // gets 10 seconds, and is then terminated with exit code 1. Both handles are closed whenever the
  // start succeeded.
  ~ProgramRun() {
    if (!started_) return;
    if (WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT) {
      if (HWND w = FindMainWindows(pi_.dwProcessId).found) PostMessageW(w, WM_CLOSE, 0, 0);
      if (WaitForSingleObject(pi_.hProcess, 10000) == WAIT_TIMEOUT) TerminateProcess(pi_.hProcess, 1);
    }
    CloseHandle(pi_.hThread);
    CloseHandle(pi_.hProcess);
  }
  bool started() const { return started_; }

  // The process's main window once it is up (null after `ms` without one).
  HWND WaitForWindow(int ms = 20000) const {
    // Polls until the deadline and returns only a TFormMain window of this process that is
    // visible. The 50 ms wait on the process handle paces the loop and also returns null at once
    // if the process has exited.
    const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(ms);
    while (GetTickCount64() < end) {
      if (HWND w = FindMainWindows(pi_.dwProcessId).found) {
        if (IsWindowVisible(w)) return w;
      }
      if (WaitForSingleObject(pi_.hProcess, 50) == WAIT_OBJECT_0) return nullptr;
    }
    return nullptr;
  }

  // The exit code once the process ended within `ms`; nullopt while it still runs.
  std::optional<DWORD> WaitForExit(int ms) const {
    // With ms 0 this is a plain check. A process that has not ended in time gives nullopt even if
    // it ends a moment later.
    if (WaitForSingleObject(pi_.hProcess, static_cast<DWORD>(ms)) != WAIT_OBJECT_0) return std::nullopt;
    DWORD code = 0;
    GetExitCodeProcess(pi_.hProcess, &code);
    return code;
  }

 private:
  PROCESS_INFORMATION pi_{};
  bool started_ = false;
};

// Each test gets a temp folder named after the test. Its prog folder holds copies of the built
// Pelimo.exe, Katanuki.dll and Gazou.bmp. The data folder is only a path, and tests create it
// themselves when they need it to exist before the start.
class ProgramTest : public ::testing::Test {
 protected:
  ProgramTest() : root_(::testing::UnitTest::GetInstance()->current_test_info()->name()) {
    program_ = root_.path() + "prog\\";
    data_ = root_.path() + "data\\";
    CreateDirectoryW(win32::ToWide(program_).c_str(), nullptr);
    for (const char* file : {"Pelimo.exe", "Katanuki.dll", "Gazou.bmp"}) {
      // EXPECT rather than ASSERT, since a constructor cannot return early. A failed copy is
      // reported and the test then fails further on.
      EXPECT_TRUE(CopyFileNoOverwrite(BuiltFile(file), program_ + file)) << file;
    }
  }
  void SetUp() override {
    // The tests count TFormMain windows across all processes, so a character that is already
    // running would spoil the counts. The test stops before anything is started.
    ASSERT_EQ(FindMainWindows(0).count, 0) << "a character from elsewhere is running";
  }

  test::TempFolder root_;
  std::string program_;
  std::string data_;
};

RECT WindowRect(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  return r;
}

// The taskbar's buttons are its child windows, captioned like the windows they stand for.
BOOL CALLBACK CountPelimoButtons(HWND child, LPARAM lparam) {
  wchar_t text[64] = {};
  GetWindowTextW(child, text, 64);
  // Counts every child whose caption is exactly "Pelimo". Captions longer than 63 characters are
  // cut off and do not match.
  if (std::wstring(text) == L"Pelimo") ++*reinterpret_cast<int*>(lparam);
  return TRUE;
}

// The empty region exists only because GetWindowRgn copies into a region the caller supplies.
// ERROR means no window region is set, and any other kind means the window is shaped.
bool HasRegion(HWND hwnd) {
  HRGN rgn = CreateRectRgn(0, 0, 0, 0);
  const int kind = GetWindowRgn(hwnd, rgn);
  DeleteObject(rgn);
  return kind != ERROR;
}

// Settings as they would lie in the program folder before the first start. Left=333 later shows up
// as the window's left edge, which proves the moved file was loaded.
const char kOldSettings[] = "[UserData]\r\nLeft=333\r\nStartMailCheck=1\r\nVersion=178\r\n";

TEST_F(ProgramTest, FirstStartMovesTheUserFilesAndLoadsThem) {
  // Pelm.ini ends up only as Pelm.bak in the program folder. Schedule.lst is copied to the data
  // folder and kept as Schedule.bak.
  WriteFile(program_ + "Pelm.ini", kOldSettings);
  WriteFile(program_ + "Schedule.lst", "07:05C    a\r\n");
  ProgramRun run(program_, data_);
  ASSERT_TRUE(run.started());
  HWND w = run.WaitForWindow();
  ASSERT_NE(w, nullptr);

  EXPECT_EQ(ReadFile(program_ + "Pelm.bak"), kOldSettings);
  EXPECT_FALSE(FileExists(program_ + "Pelm.ini"));
  EXPECT_EQ(ReadFile(data_ + "Schedule.lst"), "07:05C    a\r\n");
  EXPECT_TRUE(FileExists(program_ + "Schedule.bak"));
  EXPECT_NE(ReadFile(data_ + "Pelm.ini").find("Left=333"), std::string::npos);

  const RECT r = WindowRect(w);
  EXPECT_EQ(r.left, 333);
  EXPECT_EQ(r.right - r.left, 118 + 2);
  EXPECT_EQ(r.bottom - r.top, 125);
  EXPECT_TRUE(HasRegion(w));
  HWND tray = FindWindowW(L"Shell_TrayWnd", nullptr);
  ASSERT_NE(tray, nullptr) << "the test desktop has a taskbar";
  // The window's bottom edge lies one pixel below the taskbar's top, so the character overlaps the
  // taskbar by a pixel.
  EXPECT_EQ(r.bottom, WindowRect(tray).top + 1);
  int buttons = 0;
  // Any taskbar child captioned "Pelimo" counts as a button for the character, and there must be
  // none.
  EnumChildWindows(tray, CountPelimoButtons, reinterpret_cast<LPARAM>(&buttons));
  EXPECT_EQ(buttons, 0) << "the character has a taskbar button";
}

// An existing Pelm.ini in the data folder is used, as its Left=444 shows. The program folder's
// copy stays unchanged and no backup is made.
TEST_F(ProgramTest, DataFolderFileWinsAndNothingMoves) {
  WriteFile(program_ + "Pelm.ini", kOldSettings);
  CreateDirectoryW(win32::ToWide(data_).c_str(), nullptr);
  WriteFile(data_ + "Pelm.ini", "[UserData]\r\nLeft=444\r\nStartMailCheck=1\r\nVersion=178\r\n");
  ProgramRun run(program_, data_);
  HWND w = run.WaitForWindow();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(WindowRect(w).left, 444);
  EXPECT_EQ(ReadFile(program_ + "Pelm.ini"), kOldSettings);
  EXPECT_FALSE(FileExists(program_ + "Pelm.bak"));
}

TEST_F(ProgramTest, SecondStartEndsWithoutAWindow) {
  WriteFile(program_ + "Pelm.ini", kOldSettings);
  ProgramRun first(program_, data_);
  HWND w = first.WaitForWindow();
  ASSERT_NE(w, nullptr);

  // The second start uses the same folders while the first window is up. It must exit on its own
  // with code 0.
  ProgramRun second(program_, data_);
  ASSERT_TRUE(second.started());
  const auto code = second.WaitForExit(20000);
  ASSERT_TRUE(code.has_value()) << "the second start is still running";
  EXPECT_EQ(*code, 0u);
  // Counts across all processes, so a window from the second start would make this 2.
  EXPECT_EQ(FindMainWindows(0).count, 1);
  EXPECT_TRUE(IsWindow(w));
}

// A visible window titled "Pelimo" but of another class must not be taken for a running character,
// so the start still shows its own window.
TEST_F(ProgramTest, AnotherProgramsWindowTitledPelimoDoesNotStopTheStart) {
  WriteFile(program_ + "Pelm.ini", kOldSettings);
  // What Explorer shows for a folder named Pelimo: a top-level window of its own class.
  WNDCLASSW folderClass{};
  folderClass.lpfnWndProc = DefWindowProcW;
  folderClass.hInstance = GetModuleHandleW(nullptr);
  folderClass.lpszClassName = L"PelimoTestFolderView";
  RegisterClassW(&folderClass);
  HWND folder = CreateWindowExW(0, folderClass.lpszClassName, L"Pelimo", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                200, 100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(folder, nullptr);
  ProgramRun run(program_, data_);
  EXPECT_NE(run.WaitForWindow(), nullptr) << "the start took the folder window for a running character";
  DestroyWindow(folder);
}

// The user's temp folder as UTF-8. GetTempPathW ends it with a backslash, so file names can be
// appended directly.
std::string UserTempFolder() {
  wchar_t buffer[MAX_PATH + 1] = {};
  GetTempPathW(MAX_PATH + 1, buffer);
  return win32::ToUtf8(buffer);
}

// Update leftovers in the temp folder, Download.exe and Pelu.ini, are deleted at start-up. A
// Pelu.ini written while the program runs is deleted again when the window closes.
TEST_F(ProgramTest, UpdateLeftoversGoAtStartAndAtClose) {
  const std::string temp = UserTempFolder();
  WriteFile(temp + "Download.exe", "MZ");
  WriteFile(temp + "Pelu.ini", "[Pelimo]\r\n");
  WriteFile(program_ + "Pelm.ini", kOldSettings);
  ProgramRun run(program_, data_);
  HWND w = run.WaitForWindow();
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(FileExists(temp + "Download.exe"));
  EXPECT_FALSE(FileExists(temp + "Pelu.ini"));

  WriteFile(temp + "Pelu.ini", "[Pelimo]\r\n");
  // WM_CLOSE takes the program's normal shutdown path. Exit code 0 tells it apart from the
  // destructor's forced termination, which uses code 1.
  PostMessageW(w, WM_CLOSE, 0, 0);
  const auto code = run.WaitForExit(20000);
  ASSERT_TRUE(code.has_value());
  EXPECT_EQ(*code, 0u);
  EXPECT_FALSE(FileExists(temp + "Pelu.ini"));
}

// "key=value" lines of the Dovecot fixture's ports file.
std::map<std::string, std::string> ReadFacts(const std::string& path) {
  std::map<std::string, std::string> facts;
  for (const std::string& line : test::FileLines(path)) {
    const std::size_t eq = line.find('=');
    if (eq != std::string::npos) facts[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return facts;
}

// Search state for a visible top-level window of process other than the main window.
struct OtherWindowSearch {
  DWORD process;
  HWND main;
  HWND found = nullptr;
};

// Stops the walk at the first visible top-level window of the process that is neither main nor a
// tooltip. Returning FALSE ends EnumWindows early.
BOOL CALLBACK FindOtherVisibleWindow(HWND hwnd, LPARAM lparam) {
  auto* search = reinterpret_cast<OtherWindowSearch*>(lparam);
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  wchar_t cls[64] = {};
  GetClassNameW(hwnd, cls, 64);
  if (pid == search->process && hwnd != search->main && IsWindowVisible(hwnd) &&
      std::wstring(cls) != L"tooltips_class32") {
    search->found = hwnd;
    return FALSE;
  }
  return TRUE;
}

// The whole road of one check: Pelimo.exe, a settings file whose account is a loopback
// Dovecot holding Japanese mail, the first check right after start-up, the balloon. Run by
// e2e.sh, which starts the server and takes a screenshot while the balloon shows.
TEST_F(ProgramTest, EndToEndFirstCheckShowsTheMail) {
  const char* portsFile = std::getenv("PELIMO_E2E_PORTS");
  // A missing ports file skips the test instead of failing it, so an ordinary run passes without
  // the server.
  if (portsFile == nullptr) GTEST_SKIP() << "needs the loopback Dovecot that e2e.sh starts";
  const auto facts = ReadFacts(portsFile);
  ASSERT_TRUE(facts.count("pop3")) << portsFile;

  CreateDirectoryW(win32::ToWide(data_).c_str(), nullptr);
  // Written in CP932 because the ID holds Japanese text. MailPort is the pop3 port read from the
  // fixture.
  WriteFile(data_ + "Pelm.ini", Utf8ToCp932("[UserData]\r\nID=テスト\r\nHost=127.0.0.1\r\nUserID=alice\r\n"
                                            "PassWord=alice-pass\r\nMailPort=" + facts.at("pop3") +
                                            "\r\nLeft=400\r\nWaitTime=0\r\nVersion=178\r\n"));
  ProgramRun run(program_, data_);
  HWND w = run.WaitForWindow();
  ASSERT_NE(w, nullptr);

  DWORD pid = 0;
  GetWindowThreadProcessId(w, &pid);
  OtherWindowSearch search{pid, w};
  const ULONGLONG end = GetTickCount64() + 30000;
  // Polls every 100 ms for up to 30 s, walking the windows again each time, because the balloon
  // appears only after the check.
  while (search.found == nullptr && GetTickCount64() < end) {
    Sleep(100);
    EnumWindows(FindOtherVisibleWindow, reinterpret_cast<LPARAM>(&search));
  }
  ASSERT_NE(search.found, nullptr) << "no balloon within 30 s of start-up";
  // Only the missing speech library may have been logged: no error left the check.
  for (const std::string& line : test::FileLines(data_ + "_Error.txt")) {
    EXPECT_NE(Cp932ToUtf8(line).find("音声合成DLLが不正です"), std::string::npos) << Cp932ToUtf8(line);
  }

  // Hold the balloon up until the screenshot is taken.
  if (const char* shot = std::getenv("PELIMO_E2E_SHOT")) {
    // "<shot>.ready" tells the script that the balloon is up. The test then waits up to 30 s for
    // the screenshot file itself, because the run's destructor closes the program once the test
    // ends.
    WriteFile(std::string(shot) + ".ready", "");
    const ULONGLONG shotEnd = GetTickCount64() + 30000;
    while (!FileExists(shot) && GetTickCount64() < shotEnd) Sleep(100);
  }
}

}  // namespace
}  // namespace pelimo
