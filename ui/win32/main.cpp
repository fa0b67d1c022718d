// Pelimo.exe: one character per user session. This is where the program's real services are
// made (RealServices) and handed to the main window.
//
// Test-only override, never set by users: PELIMO_DATA_DIR names a folder to use instead of
// the "Pelimo" folder under the user's application data, so that tests run against their own
// settings and error log.
#include <windows.h>

#include <cstdlib>
#include <optional>

#include "core/app/program_identity.h"
#include "platform/win32/wide.h"
#include "ui/win32/main_window/form_main.h"
#include "ui/win32/main_window/real_services.h"

namespace {

// A running character is brought forward instead of a second one starting.
bool BringRunningInstanceForward() {
  // The class too: an Explorer window showing a folder named "Pelimo" carries the same title.
  HWND found = FindWindowW(pelimo::kMainWindowClass, pelimo::kMainWindowTitle);
  if (found == nullptr) return false;
  // The character's own owner is hidden; an owner that shows is the one to bring forward.
  HWND owner = GetWindow(found, GW_OWNER);
  HWND target = owner != nullptr && IsWindowVisible(owner) ? owner : found;
  if (IsIconic(target)) ShowWindow(target, SW_RESTORE);
  SetForegroundWindow(target);
  return true;
}

std::string DataFolderOverride() {
  const wchar_t* value = _wgetenv(L"PELIMO_DATA_DIR");
  return value != nullptr ? pelimo::win32::ToUtf8(value) : std::string();
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  if (BringRunningInstanceForward()) return 0;

  pelimo::FormMainOptions options;
  options.dataFolder = DataFolderOverride();
  options.loadSpeech = pelimo::LoadSpeechLibrary;
  // Declared first so that the services outlive the window that uses them.
  std::optional<pelimo::RealServices> services;
  pelimo::TFormMain form(instance, std::move(options));
  services.emplace(form);
  if (form.Create() == nullptr) return 1;

  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}
