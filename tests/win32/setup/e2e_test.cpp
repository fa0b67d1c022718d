// The release folder's setup.exe in a fresh Wine prefix, driven like a user would: install
// Pelimo through the three pages, see it start and stand on the taskbar, then remove it the
// way the program list does ("/r"). e2e.sh prepares the prefix, the copy of the release
// folder and the screenshots; run plainly, the test is skipped.
#include <gtest/gtest.h>

#include <shlobj.h>

#include <cstdlib>

#include "driver.h"
#include "platform/win32/wide.h"
#include "tests/support/win32_files.h"

namespace pelimo::setup::test {
namespace {

using pelimo::win32::ToUtf8;
using pelimo::win32::ToWide;

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  // An unset variable gives an empty string, which callers treat as "not configured".
  return value == nullptr ? std::string() : value;
}

bool Exists(const std::string& path) {
  // Any attributes count, so this is true for folders as well as files.
  return GetFileAttributesW(ToWide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string ShellFolder(int csidl) {
  wchar_t path[MAX_PATH] = {};
  // If the query fails, path stays empty and the result is a lone "\\".
  SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path);
  return ToUtf8(path) + "\\";
}

// Asks e2e.sh for a screenshot of the desktop and waits until it is taken.
void Screenshot(const std::string& name) {
  const std::string base = Env("PELIMO_E2E_SHOTS");
  // Without PELIMO_E2E_SHOTS the step neither writes nor waits.
  if (base.empty()) return;
  Sleep(500);  // let the page finish painting
  // The handshake with e2e.sh writes name.ready, then waits up to 20 s for name.done. A timeout is
  // ignored, and the test carries on.
  pelimo::test::WriteFile(base + name + ".ready", "");
  WaitUntil([&] { return Exists(base + name + ".done"); }, 20000);
}

HANDLE Start(const std::string& program, const std::string& arguments) {
  const std::wstring exe = ToWide(program);
  // The program path is quoted so that a folder with spaces, such as Program Files, stays one
  // argument. The buffer is a writable wstring because CreateProcessW may modify lpCommandLine.
  std::wstring commandLine = L"\"" + exe + L"\"" + (arguments.empty() ? L"" : L" " + ToWide(arguments));
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      nullptr, &si, &pi)) {
    return nullptr;
  }
  // Only the process handle is returned; the caller must close it. On failure the result is
  // nullptr.
  CloseHandle(pi.hThread);
  return pi.hProcess;
}

// A message box of setup (captioned with the product's title) answered with its first
// button, Yes or OK; its text is kept for the report.
bool AnswerMessageBox(std::vector<std::string>& seen) {
  // A standard dialog (class #32770) whose caption is exactly "Pelimo".
  HWND box = FindWindowW(L"#32770", L"Pelimo");
  if (box == nullptr) return false;
  HWND text = GetDlgItem(box, 0xFFFF);
  wchar_t buffer[1024] = {};
  if (text != nullptr) GetWindowTextW(text, buffer, 1024);
  seen.push_back(ToUtf8(buffer));
  // Yes when the box has it, otherwise OK.
  Click(box, GetDlgItem(box, IDYES) != nullptr ? IDYES : IDOK);
  // Gives the box time to close before the next poll looks for it again.
  Sleep(200);
  return true;
}

TEST(SetupEndToEnd, InstallsStartsAndRemovesPelimo) {
  const std::string release = Env("PELIMO_SETUP_RELEASE");
  // The test runs only when e2e.sh sets the release folder, which must end in a backslash because
  // file names are appended to it.
  if (release.empty()) GTEST_SKIP() << "needs the fresh prefix and release folder of e2e.sh";
  std::vector<std::string> boxes;

  HANDLE setup = Start(release + "setup.exe", "");
  ASSERT_NE(setup, nullptr);
  HWND sheet = WaitFor([] { return TopWindow(L"Pelimoのインストール"); }, 30000);
  ASSERT_NE(sheet, nullptr);
  // Waiting for a non-empty folder field as well keeps the test from reading the page before its
  // text is filled in.
  ASSERT_TRUE(WaitUntil([&] {
    return PageId(CurrentPage(sheet)) == 100 && !ControlText(CurrentPage(sheet), 1001).empty();
  }));
  const std::string proposed = ControlText(CurrentPage(sheet), 1001);
  EXPECT_EQ(proposed, "C:\\Program Files\\Pelimo\\");
  Screenshot("page1");
  // The button press is posted, not sent, so the test thread does not block on setup's own thread.
  PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_NEXT, 0);
  // Each poll answers any setup message box so the wizard can continue. Every box is recorded, and
  // the check at the end fails if any appeared.
  ASSERT_TRUE(WaitUntil([&] {
    AnswerMessageBox(boxes);
    return PageId(CurrentPage(sheet)) == 107;
  }));
  Screenshot("page2");
  PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_NEXT, 0);
  // Finish becomes usable only when the last page's work is done, so this wait allows up to 60 s.
  ASSERT_TRUE(WaitUntil([&] {
    AnswerMessageBox(boxes);
    return ButtonUsable(sheet, kFinishButton);
  }, 60000));
  EXPECT_EQ(ControlText(CurrentPage(sheet), 1008),
            "インストールが完了しました。「完了」を押すと起動します。");
  Screenshot("page3");
  PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_FINISH, 0);
  EXPECT_EQ(WaitForSingleObject(setup, 20000), WAIT_OBJECT_0);
  CloseHandle(setup);

  const std::string install = "C:\\Program Files\\Pelimo\\";
  // Each installed file must match its copy in the release folder byte for byte.
  for (const char* name : {"setup.exe", "setup.INF", "Pelimo.exe", "Katanuki.dll", "Gazou.bmp",
                           "Readme.txt"}) {
    EXPECT_EQ(pelimo::test::ReadFile(install + name), pelimo::test::ReadFile(release + name)) << name;
  }
  const std::string startupLink = ShellFolder(CSIDL_STARTUP) + "Pelimo.lnk";
  const std::string menuLink = ShellFolder(CSIDL_PROGRAMS) + "Pelimo.lnk";
  EXPECT_TRUE(Exists(startupLink));
  EXPECT_TRUE(Exists(menuLink));
  EXPECT_FALSE(Exists(ShellFolder(CSIDL_DESKTOPDIRECTORY) + "Pelimo.lnk"));

  // The installed program started and stands on the taskbar.
  HWND pelimo = WaitFor([] { return FindWindowW(L"TFormMain", L"Pelimo"); }, 30000);
  ASSERT_NE(pelimo, nullptr);
  ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(pelimo) != FALSE; }));
  HWND tray = FindWindowW(L"Shell_TrayWnd", nullptr);
  ASSERT_NE(tray, nullptr);
  RECT character{}, taskbar{};
  GetWindowRect(pelimo, &character);
  GetWindowRect(tray, &taskbar);
  // RECT bottoms are exclusive, so a bottom of taskbar.top + 1 means the window's last row lies on
  // the taskbar's top row.
  EXPECT_EQ(character.bottom, taskbar.top + 1);
  Screenshot("started");

  // Removal as the program list starts it.
  HKEY key = nullptr;
  // The buffer length passed is in bytes, as RegQueryValueExW expects.
  wchar_t command[MAX_PATH * 2] = {};
  DWORD bytes = sizeof command;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE,
                          L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Pelimo", 0,
                          KEY_QUERY_VALUE, &key),
            ERROR_SUCCESS);
  RegQueryValueExW(key, L"UninstallString", nullptr, nullptr, reinterpret_cast<BYTE*>(command),
                   &bytes);
  wchar_t display[256] = {};
  bytes = sizeof display;
  RegQueryValueExW(key, L"DisplayName", nullptr, nullptr, reinterpret_cast<BYTE*>(display), &bytes);
  RegCloseKey(key);
  // The uninstall command is the quoted installed setup.exe followed by /r.
  EXPECT_EQ(ToUtf8(command), "\"" + install + "setup.exe\" /r");
  EXPECT_EQ(ToUtf8(display), "Pelimo");

  HANDLE launcher = Start(install + "setup.exe", "/r");
  ASSERT_NE(launcher, nullptr);
  // The launcher must exit within 30 s, and after that no Pelimo main window may remain.
  EXPECT_EQ(WaitForSingleObject(launcher, 30000), WAIT_OBJECT_0);
  CloseHandle(launcher);
  EXPECT_EQ(FindWindowW(L"TFormMain", L"Pelimo"), nullptr) << "the launcher closes Pelimo first";

  // Each poll answers stray boxes and presses 1015 on any confirmation window, taking a screenshot
  // only for the first one. Removal counts as finished once the progress window's Cancel is
  // enabled.
  int confirmations = 0;
  HWND progress = nullptr;
  ASSERT_TRUE(WaitUntil([&] {
    AnswerMessageBox(boxes);
    if (HWND confirm = TopWindow(L"削除の確認")) {
      if (confirmations++ == 0) Screenshot("confirm");
      Click(confirm, 1015);  // すべて削除(&A)
      Sleep(200);
    }
    progress = TopWindow(L"Pelimoの削除");
    return progress != nullptr && IsWindowEnabled(GetDlgItem(progress, IDCANCEL)) != FALSE;
  }, 60000));
  EXPECT_EQ(ControlText(progress, 1010), "Pelimoは正常に削除されました。");
  Screenshot("removed");
  // Cancel closes the finished progress window.
  Click(progress, IDCANCEL);
  EXPECT_TRUE(WaitUntil([] { return TopWindow(L"Pelimoの削除") == nullptr; }));

  // The streamed message is evaluated only when the check fails, when boxes has at least one entry
  // for front().
  EXPECT_TRUE(boxes.empty()) << boxes.front();
  EXPECT_FALSE(Exists(install));
  // Removing everything also takes the Pelimo folder under the user's application data.
  EXPECT_FALSE(Exists(ShellFolder(CSIDL_APPDATA) + "Pelimo"));
  EXPECT_FALSE(Exists(startupLink));
  EXPECT_FALSE(Exists(menuLink));
  EXPECT_NE(RegOpenKeyExW(HKEY_LOCAL_MACHINE,
                          L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Pelimo", 0,
                          KEY_QUERY_VALUE, &key),
            ERROR_SUCCESS);
}

}  // namespace
}  // namespace pelimo::setup::test
