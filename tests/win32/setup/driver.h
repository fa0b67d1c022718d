// Driving setup's windows from the test's own thread while the wizard or the uninstaller
// runs modally on another: finding them, reading their controls, pressing their buttons.
#pragma once

#include <windows.h>
#include <commctrl.h>
#include <prsht.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "core/app/prompts.h"
#include "platform/win32/wide.h"

namespace pelimo::setup::test {

// Waits up to `ms` for `found` to give a window.
inline HWND WaitFor(const std::function<HWND()>& found, int ms = 15000) {
  const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(ms);
  do {
    if (HWND w = found()) return w;
    Sleep(20);
  } while (GetTickCount64() < end);
  return nullptr;
}

inline bool WaitUntil(const std::function<bool()>& done, int ms = 15000) {
  return WaitFor([&] { return done() ? HWND(1) : HWND(nullptr); }, ms) != nullptr;
}

inline HWND TopWindow(const std::wstring& title) {
  return FindWindowW(nullptr, title.c_str());
}

inline std::string ControlText(HWND dialog, int id) {
  wchar_t text[1024] = {};
  GetDlgItemTextW(dialog, id, text, 1024);
  return pelimo::win32::ToUtf8(text);
}

inline HWND CurrentPage(HWND sheet) {
  return reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
}

// Which page shows: 100, 107 or 103, by the controls it has.
inline int PageId(HWND page) {
  if (page == nullptr) return 0;
  if (GetDlgItem(page, 1001) != nullptr) return 100;
  if (GetDlgItem(page, 1006) != nullptr) return 107;
  if (GetDlgItem(page, 1008) != nullptr) return 103;
  return -1;
}

constexpr int kNextButton = 0x3024;
constexpr int kFinishButton = 0x3025;

inline bool ButtonUsable(HWND sheet, int id) {
  HWND b = GetDlgItem(sheet, id);
  return b != nullptr && IsWindowVisible(b) && IsWindowEnabled(b);
}

inline void Click(HWND dialog, int id) {
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// Questions answered from the test, and what would have been shown. Written by the window's
// thread, read by the test after that thread has ended or while it waits.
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

}  // namespace pelimo::setup::test
