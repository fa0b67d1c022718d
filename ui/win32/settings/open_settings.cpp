/*
 * Opens the settings dialog from the main window's menu and brings the main window in line with
 * what the dialog stored. mailAccountClick disables the main window and asks for the settings
 * password when the gate requires one. It then fills a SetteiHost whose callbacks reach back into
 * the main window, and runs TFormSettei modally. While the dialog is open, OpenDialogName holds
 * the dialog's name. Afterwards the reminder list is reloaded when its file exists, the
 * character's transparency and window order are applied again, and the main window is enabled.
 */
#include "ui/win32/settings/open_settings.h"

#include "core/files.h"
#include "core/lists/list_file.h"
#include "core/settings/password_gate.h"
#include "ui/win32/main_window/form_main.h"
#include "ui/win32/mail_list/form_detail.h"
#include "ui/win32/settings/form_password.h"
#include "ui/win32/settings/form_settei.h"
#include "platform/win32/aques_talk.h"
#include "platform/win32/wide.h"

#include <commdlg.h>

namespace pelimo {
namespace {

// The export's file dialogs: "設定ファイル.pelm" preset, no starting folder.
std::string ChooseExportPath(HWND owner, bool save) {
  // Past the preset name the buffer is all zeros, so the name is terminated and the dialog can
  // write a path of up to MAX_PATH * 4 - 1 characters.
  std::wstring file(MAX_PATH * 4, L'\0');
  const std::wstring preset = L"設定ファイル.pelm";
  std::copy(preset.begin(), preset.end(), file.begin());
  // The literal's own terminator supplies the second zero that ends the filter list.
  const wchar_t filter[] = L"設定ファイル\0*.pelm\0";
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = filter;
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = static_cast<DWORD>(file.size());
  dialog.lpstrDefExt = L"pelm";
  dialog.Flags = OFN_HIDEREADONLY | (save ? OFN_OVERWRITEPROMPT : 0);
  const BOOL chosen = save ? ::GetSaveFileNameW(&dialog) : ::GetOpenFileNameW(&dialog);
  // c_str stops at the first zero, so the unused rest of the buffer is not converted.
  return chosen ? win32::ToUtf8(file.c_str()) : std::string();
}

}  // namespace

std::string ShortPathName(const std::string& path) {
  if (path.empty()) return {};
  const std::wstring wide = win32::ToWide(path);
  // The sizing call counts the terminator, while the second call returns the length without it. A
  // result of needed or more therefore means the buffer was too small, and the function returns
  // empty.
  const DWORD needed = ::GetShortPathNameW(wide.c_str(), nullptr, 0);
  if (needed == 0) return {};  // no such file
  std::wstring shortName(needed, L'\0');
  const DWORD got = ::GetShortPathNameW(wide.c_str(), shortName.data(), needed);
  if (got == 0 || got >= needed) return {};
  shortName.resize(got);
  return win32::ToUtf8(shortName);
}

void mailAccountClick(TFormMain& form) {
  form.Disable();
  const AppSettings& app = form.settings.app;
  // On a wrong or cancelled password the main window is enabled again and nothing opens.
  if (SettingsGateAsks(app)) {
    TFormPassWord prompt(/*masked=*/true);
    prompt.ShowModal(form.hwnd());
    if (!SettingsGateOpens(form.settings.app, prompt.EnteredText())) {
      form.Enable();
      return;
    }
  }

  // Cleared on every way out, an error included, so the error handler re-arms the timer.
  struct OpenDialogScope {
    explicit OpenDialogScope(std::string& name) : name_(name) { name_ = kSettingsDialogName; }
    ~OpenDialogScope() { name_.clear(); }
    std::string& name_;
  };
  {
    OpenDialogScope open(form.state.OpenDialogName);
    // The settings system, the host's pointer to it and every lambda capturing form live only
    // inside this block, so none of them outlives the dialog.
    const std::unique_ptr<SettingsSystem> system = CreatePlatformSettingsSystem();
    SetteiHost host;
    host.settings = &form.settings;
    host.folders = form.folders;
    host.system = system.get();
    host.prompts = form.prompts();
    host.sslAvailable = form.SslAvailable;
    host.checkLog = form.state.CheckLog;
    host.characterLeft = [&form] {
      RECT r{};
      ::GetWindowRect(form.hwnd(), &r);
      return static_cast<int>(r.left);
    };
    host.settingsApplied = [&form](const SettingsLoadResult& applied) {
      form.SetIntervalMs(applied.mailTimerIntervalMs);
      form.SetOpacity(applied.opacity);
    };
    host.previewOpacity = [&form](int opacity) { form.SetOpacity(opacity); };
    host.chooseExportFile = [](HWND owner) { return ChooseExportPath(owner, true); };
    host.chooseImportFile = [](HWND owner) { return ChooseExportPath(owner, false); };
    host.shortPath = ShortPathName;
    host.showMailList = [](HWND owner, const AccountSettings& account) {
      ShowMailListDialog(owner, account);
    };
    // speakSync and speechErrorText are set only for this speech engine. Left empty, they tell the
    // dialog that speech is unavailable.
    if (auto* speech = dynamic_cast<TAquesTalk*>(form.Speech())) {
      host.speakSync = [speech](const std::string& phrase) { return speech->SpeakSync(phrase); };
      host.speechErrorText = [](int code) { return TAquesTalk::ErrorText(code); };
    }
    host.setClockNow = [&form] { form.SetPCTimer(); };
    TFormSettei dialog(std::move(host));
    dialog.ShowModal(form.hwnd());
  }

  if (FileExists(form.folders.DataFolder + kScheduleListFile)) {
    form.ScheduleList = LoadListFile(form.folders.DataFolder, kScheduleListFile);
  }
  // This runs after the dialog has closed, so it also replaces any opacity the slider preview left
  // on the character.
  const CharacterAfterSettings after = CharacterStateAfterSettings(form.settings.app);
  form.SetOpacity(after.opacity);
  form.ApplyWindowOrder(/*focus=*/after.topmost);
  form.Enable();
}

}  // namespace pelimo
