// The browse dialog on Wine's real common dialog: where it starts, what it presets and what
// it gives back, read from the dialog itself while it shows.
#include <windows.h>
#include <commdlg.h>
#include <dlgs.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/win32/wide.h"
#include "tests/support/win32_files.h"
#include "ui/win32/base/file_chooser.h"

namespace pelimo::win32 {
namespace {

// The dialog as it shows: its folder, the preset name and the type list's first entry.
struct Shown {
  std::string folder;
  std::string name;
  std::string filter;
};

// Stops the enumeration at the first visible window of the standard dialog class and stores it
// through the pointer passed in.
BOOL CALLBACK FindOpenDialog(HWND window, LPARAM found) {
  wchar_t cls[16] = {};
  ::GetClassNameW(window, cls, 16);
  if (std::wstring(cls) == L"#32770" && ::IsWindowVisible(window)) {
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
  }
  return TRUE;
}

// Set just before ChooseFile and cleared right after, so the timer never runs the lambda of a case
// that has finished.
std::function<void(HWND)>* onDialog = nullptr;
// Runs on a thread timer inside ChooseFile's modal loop: until a dialog shows it does nothing,
// then it kills its own timer and runs the action once, copied first because onDialog is cleared
// before the call.
void CALLBACK WatchForDialog(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND dialog = nullptr;
  ::EnumThreadWindows(::GetCurrentThreadId(), FindOpenDialog, reinterpret_cast<LPARAM>(&dialog));
  if (dialog == nullptr || onDialog == nullptr) return;
  ::KillTimer(nullptr, timer);
  auto act = *onDialog;
  onDialog = nullptr;
  act(dialog);
}

// CDM_GETFOLDERPATH and CDM_GETSPEC both take the buffer size in characters and the buffer itself,
// filled here as UTF-16 and returned as UTF-8.
std::string DialogText(HWND dialog, UINT message) {
  wchar_t text[MAX_PATH * 2] = {};
  ::SendMessageW(dialog, message, MAX_PATH * 2, reinterpret_cast<LPARAM>(text));
  return ToUtf8(text);
}

TEST(ChooseFile, StartsAtTheCurrentFileAndGivesBackTheChoice) {
  test::TempFolder folder("chooser");
  test::WriteFile(folder.path() + "メール.exe", "MZ");
  test::WriteFile(folder.path() + "other.exe", "MZ");
  // The folder as the dialog reports it, without the trailing separator that path() ends with.
  const std::string here = folder.path().substr(0, folder.path().size() - 1);
  const struct {
    const char* what;
    std::string current;
    const char* typed;  // nullptr: cancel
    std::string folder;
    std::string name;
    std::string result;
  } cases[] = {
      {"the current file, taken as it is", folder.path() + "メール.exe", "", here, "メール.exe",
       folder.path() + "メール.exe"},
      {"a sibling typed in its place", folder.path() + "メール.exe", "other.exe", here,
       "メール.exe", folder.path() + "other.exe"},
      {"cancelled", folder.path() + "メール.exe", nullptr, here, "メール.exe", ""},
      {"nothing yet: no name preset", "", nullptr, "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Shown shown;
    std::function<void(HWND)> act = [&](HWND dialog) {
      shown.folder = DialogText(dialog, CDM_GETFOLDERPATH);
      shown.name = DialogText(dialog, CDM_GETSPEC);
      if (c.typed == nullptr) {
        ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        return;
      }
      // The name goes into both file name controls, the plain edit and the combo box, so it lands
      // in whichever this dialog style shows.
      if (*c.typed != '\0') {
        ::SendMessageW(dialog, CDM_SETCONTROLTEXT, edt1, reinterpret_cast<LPARAM>(ToWide(c.typed).c_str()));
        ::SendMessageW(dialog, CDM_SETCONTROLTEXT, cmb13, reinterpret_cast<LPARAM>(ToWide(c.typed).c_str()));
      }
      ::PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    };
    onDialog = &act;
    ::SetTimer(nullptr, 0, 100, WatchForDialog);
    const std::string chosen =
        ChooseFile(nullptr, c.current, {"実行ファイル", "*.exe;*.lnk"}, OFN_HIDEREADONLY);
    onDialog = nullptr;
    // With no current file the start folder is left to the dialog, so only the preset name and the
    // result are checked.
    if (!c.folder.empty()) {
      EXPECT_EQ(shown.folder, c.folder);
    }
    EXPECT_EQ(shown.name, c.name);
    EXPECT_EQ(chosen, c.result);
  }
}

}  // namespace
}  // namespace pelimo::win32
