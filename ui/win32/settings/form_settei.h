// TFormSettei "各種設定": the topic tree on the left, the notebook of pages on the right, and
// OK / キャンセル / export / import below. The controls edit a draft (core/settings/
// settings_draft.h); OK runs the checks and the store step (ApplySettings) and closes only
// when both succeed. Escape, the close box and キャンセル close without storing anything.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32/handles.h"
#include "core/app/prompts.h"
#include "core/settings/apply_checks.h"
#include "core/settings/settings_file.h"
#include "ui/win32/base/modal_dialog.h"
#include "ui/win32/settings/account_page.h"
#include "ui/win32/settings/settings_pages.h"

namespace pelimo {

// What the dialog works on and answers to: the main window's live settings and services.
struct SetteiHost {
  Settings* settings = nullptr;  // the live model; changed only by OK, export and import
  SystemFolders folders;
  SettingsSystem* system = nullptr;  // for the load after an import
  Prompts* prompts = nullptr;
  bool sslAvailable = true;
  std::string checkLog;
  // The character window's position now, which a save writes as "Left".
  std::function<int()> characterLeft;
  // After the settings changed (OK, export, import): the mail timer's interval and the
  // character's transparency follow at once.
  std::function<void(const SettingsLoadResult&)> settingsApplied;
  // The transparency slider, shown on the character while it moves.
  std::function<void(int opacity)> previewOpacity;
  // File dialogs of the export and import buttons: a path, or empty when cancelled.
  std::function<std::string(HWND owner)> chooseExportFile;
  std::function<std::string(HWND owner)> chooseImportFile;
  // The mail list of one account (btnDetail); empty: not available in this build.
  std::function<void(HWND owner, const AccountSettings& account)> showMailList;
  // The short (8.3) form of a path, empty when no file has that name.
  std::function<std::string(const std::string&)> shortPath;
  // Installed screen fonts; empty: asks the system.
  std::optional<std::vector<std::string>> fonts;
  // The speech test: speaks and waits, and the library's words for a failure code. Empty:
  // no speech library.
  std::function<int(const std::string& phrase)> speakSync;
  std::function<std::string(int code)> speechErrorText;
  // btnNowTime: the clock synchronisation, now.
  std::function<void()> setClockNow;
  // Where the sound test buttons play; empty: the system's wave and media players.
  AudioOutput* audio = nullptr;
};

class TFormSettei final : public win32::ModalDialog {
 public:
  enum : int {
    kTreeView = 1001,
    kBtnOK,
    kBtnSave,
    kBtnLoad,
  };

  explicit TFormSettei(SetteiHost host);
  ~TFormSettei() override;

  // The check-and-store procedure behind OK: false when a check failed (its message shown,
  // its page, tab and control brought forward) or a file could not be written.
  bool ApplySettings();

  // The page now shown, by its notebook name.
  std::string ActivePageName() const;
  // The page of the tree's highlighted node.
  std::string SelectedNodePage() const;
  // Shows the page of that name (letter case ignored); false when there is none.
  bool ShowPage(const std::string& name);
  SettingsPage* FindPage(const std::string& name);
  AccountPage& accountPage() { return *account_; }
  const SettingsDraft& draft() const { return draft_; }

 protected:
  std::span<const win32::ControlSpec> Controls() const override;
  void OnInit() override;
  void OnOk() override {}  // Enter in a field does not confirm the dialog
  bool OnCommand(int id, int code) override;
  bool OnNotify(const NMHDR& header, LRESULT& result) override;

 private:
  void BuildTree();
  void CollectAll();
  void FillAll();
  void SelectFirstNode();
  void SelectNodeOf(const std::string& pageName);
  const char* PageOfNode(HTREEITEM item) const;
  void SaveExport();
  void LoadExport();
  bool ShowFailure(const CheckFailure& failure);

  SetteiHost host_;
  SettingsDraft draft_;
  PageServices pageServices_;
  std::unique_ptr<AudioOutput> audio_;
  std::unique_ptr<DataFileSystem> files_;
  std::unique_ptr<RegistryReader> registry_;
  std::unique_ptr<AccountPage> account_;
  std::vector<std::unique_ptr<SettingsPage>> pages_;  // account page not included
  SettingsPage* active_ = nullptr;
  win32::ScopedImageList images_;
  win32::ScopedFont boldFont_;
};

// The installed screen fonts, sorted, without the vertical-writing ("@") faces.
std::vector<std::string> InstalledScreenFonts();

}  // namespace pelimo
