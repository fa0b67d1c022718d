// The menu's help command opens Readme.txt with the shell; that needs the machine to know
// what opens a text document, as every Windows installation does.
#include "platform/system_services.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>

namespace pelimo::platform {
namespace {

struct Found {
  HWND window = nullptr;
};

// The text editor the shell started: a visible window of the system's editor.
BOOL CALLBACK FindNewEditor(HWND window, LPARAM param) {
  auto* found = reinterpret_cast<Found*>(param);
  wchar_t className[64] = {};
  ::GetClassNameW(window, className, 64);
  if (::IsWindowVisible(window) && std::wstring(className) == L"Notepad") {
    found->window = window;
    return FALSE;
  }
  return TRUE;
}

TEST(ShellOpen, OpensATextDocumentWithTheSystemsEditor) {
  wchar_t folder[MAX_PATH] = {};
  ASSERT_NE(::GetTempPathW(MAX_PATH, folder), 0u);
  const std::wstring path = std::wstring(folder) + L"pelimo_shell_open.txt";
  FILE* file = _wfopen(path.c_str(), L"wb");
  ASSERT_NE(file, nullptr);
  std::fputs("Pelimo\r\n", file);
  std::fclose(file);

  std::string narrow(MAX_PATH * 3, '\0');
  narrow.resize(::WideCharToMultiByte(CP_UTF8, 0, path.c_str(), -1, narrow.data(),
                                      static_cast<int>(narrow.size()), nullptr, nullptr) - 1);
  EXPECT_TRUE(OpenWithShell(narrow));

  Found found;
  const ULONGLONG end = ::GetTickCount64() + 20000;
  while (found.window == nullptr && ::GetTickCount64() < end) {
    ::Sleep(100);
    ::EnumWindows(FindNewEditor, reinterpret_cast<LPARAM>(&found));
  }
  EXPECT_NE(found.window, nullptr) << "no editor window for the opened text document";
  if (found.window != nullptr) ::PostMessageW(found.window, WM_CLOSE, 0, 0);
  ::Sleep(300);
  ::DeleteFileW(path.c_str());
}

}  // namespace
}  // namespace pelimo::platform
