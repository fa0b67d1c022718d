/*
 * Holds the bodies of the shared test helpers. RunModal stores the steps in a file-level pointer
 * and sets a 50 ms thread timer, so the steps run inside the dialog's own modal loop once that
 * loop dispatches messages. Screenshot writes a ".ready" marker and pumps messages until a ".done"
 * marker appears or 20 seconds pass. HintOf searches this thread's tooltip windows for the tool
 * registered on a control. The host built by SetteiFixture points at the fixture's own members, so
 * it can only be used while the fixture lives.
 */
#include "tests/win32/settei/settei_fixture.h"

#include <commctrl.h>

#include <cstdlib>

#include "ui/win32/settings/open_settings.h"
#include "platform/win32/wide.h"

namespace pelimo::test {
namespace {

// There is one slot, so a second RunModal started before the timer fires replaces the steps that
// were waiting.
std::function<void()>* fixtureSteps = nullptr;

// With a null window, SetTimer chooses the id and passes it in here; killing the timer first makes
// it fire once instead of every 50 ms.
void CALLBACK RunSteps(HWND, UINT, UINT_PTR timer, DWORD) {
  ::KillTimer(nullptr, timer);
  if (fixtureSteps != nullptr) {
    // The steps are copied and the slot is cleared before they run, so the steps can start a
    // nested RunModal that stores its own steps, and a stray tick cannot run these steps twice.
    auto steps = *fixtureSteps;
    fixtureSteps = nullptr;
    steps();
  }
}

}  // namespace

Strings ScriptedPrompts::ShownTexts() const {
  Strings texts;
  for (const auto& [kind, text] : shown) texts.push_back(text);
  return texts;
}

int RunModal(win32::ModalDialog& dialog, std::function<void()> steps) {
  // The pointer stays valid while ShowModal runs, because steps lives in this frame until
  // ShowModal returns.
  fixtureSteps = &steps;
  ::SetTimer(nullptr, 0, 50, RunSteps);
  return dialog.ShowModal(nullptr);
}

void Screenshot(const std::string& name) {
  const char* folder = std::getenv("PELIMO_SETTEI_SHOTS");
  if (folder == nullptr) return;
  const std::string base = std::string(folder) + "\\" + name;
  WriteFile(base + ".ready", "");
  const ULONGLONG end = ::GetTickCount64() + 20000;
  while (!FileExists(base + ".done") && ::GetTickCount64() < end) Pump(50);
}

void Click(HWND parent, int id) { ::SendMessageW(::GetDlgItem(parent, id), BM_CLICK, 0, 0); }
void Type(HWND parent, int id, const std::string& text) { win32::SetControlText(parent, id, text); }
bool Enabled(HWND parent, int id) { return ::IsWindowEnabled(::GetDlgItem(parent, id)) != FALSE; }
bool Visible(HWND parent, int id) {
  return (::GetWindowLongW(::GetDlgItem(parent, id), GWL_STYLE) & WS_VISIBLE) != 0;
}

namespace {

struct HintSearch {
  HWND control;
  std::string text;
};

BOOL CALLBACK SearchHintWindow(HWND window, LPARAM context) {
  auto& search = *reinterpret_cast<HintSearch*>(context);
  wchar_t kind[32] = {};
  ::GetClassNameW(window, kind, 32);
  if (std::wstring(kind) != TOOLTIPS_CLASSW) return TRUE;
  const auto count = ::SendMessageW(window, TTM_GETTOOLCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    wchar_t text[256] = {};
    TTTOOLINFOW info{};
    info.cbSize = TTTOOLINFOW_V1_SIZE;
    info.lpszText = text;
    if (!::SendMessageW(window, TTM_ENUMTOOLSW, static_cast<WPARAM>(i),
                        reinterpret_cast<LPARAM>(&info))) {
      continue;
    }
    // A tool registered by window handle carries that handle in uId; on a match, returning FALSE
    // stops the enumeration and keeps the text.
    if (reinterpret_cast<HWND>(info.uId) == search.control) {
      search.text = win32::ToUtf8(text);
      return FALSE;
    }
  }
  return TRUE;
}

}  // namespace

std::string HintOf(HWND control) {
  HintSearch search{control, {}};
  ::EnumThreadWindows(::GetCurrentThreadId(), SearchHintWindow, reinterpret_cast<LPARAM>(&search));
  return search.text;
}

SetteiFixture::SetteiFixture(const std::string& name, const std::string& programFolder)
    : folder_(name) {
  folders_.DataFolder = folder_.path();
  folders_.ProgramFolder = folder_.path() + programFolder;
  // An empty programFolder leaves ProgramFolder equal to the data folder, so no folder is created.
  if (!programFolder.empty()) ::CreateDirectoryW(win32::ToWide(folders_.ProgramFolder).c_str(), nullptr);
}

SetteiHost SetteiFixture::Host() {
  SetteiHost host;
  host.settings = &settings_;
  host.folders = folders_;
  host.system = &system_;
  host.prompts = &prompts_;
  // This reads settings_ when it is called, so a Left changed after Host() is still seen.
  host.characterLeft = [this] { return settings_.app.Left; };
  host.fonts = Strings{"Arial", "MS UI Gothic", "ＭＳ ゴシック"};
  host.shortPath = ShortPathName;
  return host;
}

std::string SetteiFixture::Sound(const std::string& name) {
  // ShortPathName only works on an existing file, so a four-byte placeholder is written first.
  WriteFile(File(name), "RIFF");
  return ShortPathName(File(name));
}

void SetteiFixture::ClickOk(TFormSettei& dialog) {
  Click(dialog.hwnd(), TFormSettei::kBtnOK);
  ::PostMessageW(dialog.hwnd(), WM_COMMAND, IDCANCEL, 0);
}

}  // namespace pelimo::test
