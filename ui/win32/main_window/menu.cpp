/*
 * Builds the character's popup menu from one table of commands and sends each chosen command id
 * back through that same table. Each entry holds an id, a caption, a picture index, a separator
 * flag and a handler. BuildCharacterMenu turns the table into an HMENU, OpenMenu shows it at a
 * screen point, and RunMenuCommand finds an entry by id and runs its handler. The update-check and
 * version handlers let only one dialog open at a time through state.OpenDialogName and keep the
 * window disabled while their dialog is up. MenuCommandScope sets full opacity and disables for
 * the life of a command, then puts both back.
 */
#include "ui/win32/main_window/menu.h"

#include <algorithm>
#include <string>

#include "core/app/folders.h"
#include "core/files.h"
#include "core/settings/derived.h"
#include "net/notice.h"
#include "net/update_download.h"
#include "platform/system_services.h"
#include "platform/win32/wide.h"
#include "ui/win32/desktop.h"
#include "ui/win32/main_window/form_main.h"
#include "ui/win32/main_window/menu_pictures.h"
#include "ui/win32/main_window/character_window.h"
#include "ui/win32/settings/open_settings.h"
#include "ui/win32/update/form_update.h"
#include "ui/win32/version/form_version.h"

namespace pelimo {

namespace {

void OpenHelp(TFormMain& form) {
  const std::string readme = form.folders.ProgramFolder + "Readme.txt";
  // A failed shell open is reported with the full path it tried.
  if (!platform::OpenWithShell(readme)) form.prompts()->Show(MessageKind::kError, "ヘルプを開けません: " + readme);
}

// Exiting is set first so that waits watching it stop at once. WM_CLOSE is posted rather than
// sent, so the current handler returns before the window starts closing.
void Exit(TFormMain& form) {
  form.Exiting = true;
  PostMessageW(form.hwnd(), WM_CLOSE, 0, 0);
}

// Starting the downloaded setup: the shell opens it, then the program closes so that the
// setup can replace it.
class MainWindowSetupStarter final : public net::SetupStarter {
 public:
  explicit MainWindowSetupStarter(TFormMain& form) : form_(form) {}
  void OpenFile(const std::string& path) override { form_.OpenWithShell(path); }
  void CloseMainWindow() override { Exit(form_); }

 private:
  TFormMain& form_;
};

}  // namespace

// The table is built once, on the first call. Menu order is table order, and picture indices
// follow their own order: the update check uses picture 4 and the version entry picture 3, which
// is drawn as no picture. Separators come after settings, character change, notices and help.
const std::vector<MenuEntry>& CharacterMenuEntries() {
  static const std::vector<MenuEntry> kEntries = {
      {kCmdSettings, "各種設定", 0, true, [](TFormMain& form) { mailAccountClick(form); }},
      {kCmdChangeCharacter, "キャラクター変更", 1, true, [](TFormMain& form) { form.ChangeCharacter(); }},
      {kCmdNotices, "作者からのお知らせ", 2, true, [](TFormMain& form) { form.osiraseClick(); }},
      {kCmdUpdateCheck, "最新バージョンチェック", 4, false, [](TFormMain& form) { form.autoupdateClick(); }},
      {kCmdVersion, "バージョン情報", 3, false, [](TFormMain& form) { form.versionClick(); }},
      {kCmdHelp, "ヘルプ", 6, true, OpenHelp},
      {kCmdExit, "終了", 5, false, Exit},
  };
  return kEntries;
}

// Inserting at the current item count appends each item, and the separators count toward it. A
// picture index past the vector's end, or a null bitmap such as index 3, leaves the item without a
// picture. Returns nullptr when the menu cannot be created.
HMENU BuildCharacterMenu(const std::vector<win32::ScopedBitmap>& pictures) {
  HMENU menu = CreatePopupMenu();
  if (menu == nullptr) return nullptr;
  for (const MenuEntry& entry : CharacterMenuEntries()) {
    std::wstring caption = win32::ToWide(entry.caption);
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_ID | MIIM_STRING | MIIM_BITMAP;
    info.wID = entry.id;
    info.dwTypeData = caption.data();
    const auto index = static_cast<std::size_t>(entry.picture);
    info.hbmpItem = index < pictures.size() ? pictures[index].get() : nullptr;
    InsertMenuItemW(menu, static_cast<UINT>(GetMenuItemCount(menu)), TRUE, &info);
    if (entry.separatorAfter) AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  }
  return menu;
}

// A linear search of seven entries; an id not in the table runs nothing.
void RunMenuCommand(TFormMain& form, UINT id) {
  const std::vector<MenuEntry>& entries = CharacterMenuEntries();
  const auto entry = std::find_if(entries.begin(), entries.end(), [id](const MenuEntry& e) { return e.id == id; });
  if (entry != entries.end()) entry->run(form);
}

// Pictures are drawn once and kept in menuPictures_ for later openings, but the menu itself is
// rebuilt each time and destroyed by ScopedMenu when this returns.
void TFormMain::OpenMenu(POINT screen) {
  if (menuPictures_.empty()) {
    for (int i = 0; i < kMenuPictureCount; ++i) menuPictures_.push_back(DrawMenuPicture(i));
  }
  const win32::ScopedMenu owned(BuildCharacterMenu(menuPictures_));
  const HMENU menu = owned.get();
  if (menu == nullptr) return;
  // Older systems get the plain menu, lifted, as the character stands at the bottom of the
  // screen; the others the side-bar menu at the pointer.
  const int generation = WindowsGeneration();
  UINT flags = TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON;
  // Generation 4 or -1 lifts the plain menu 130 pixels above the pointer.
  if (generation == 4 || generation == -1) {
    screen.y -= 130;
  } else {
    sideBar_.Attach(menu);
    flags |= TPM_VERPOSANIMATION;
  }
  // Making the window foreground first and posting WM_NULL afterwards is the usual Win32 pattern
  // that lets a popup close when the user clicks elsewhere. No TPM_RETURNCMD is given, so the
  // choice arrives as WM_COMMAND to this window.
  SetForegroundWindow(hwnd());
  TrackPopupMenu(menu, flags, screen.x, screen.y, 0, hwnd(), nullptr);
  PostMessageW(hwnd(), WM_NULL, 0, 0);
}

// Enabled() is read before Disable(), so the destructor re-enables only when the command found the
// timer on.
MenuCommandScope::MenuCommandScope(TFormMain& form) : form_(form), timerWasOn_(form.Enabled()) {
  form_.Disable();
  form_.SetOpacity(kFullOpacity);
}

MenuCommandScope::~MenuCommandScope() {
  form_.SetOpacity(CharacterOpacity(form_.settings.app));
  if (timerWasOn_) form_.Enable();
}

void TFormMain::osiraseClick() {
  // A notice balloon never opens inside a running check (whose balloon may be standing).
  if (cycle_->Busy() || state.CheckRunning || !state.OpenDialogName.empty()) return;
  net::PrepareNotice(state, update, NetContext());
  Disable();
  cycle_->ShowDialog();
  Enable();
}

void TFormMain::autoupdateClick() {
  // One dialog at a time (the balloon's link and the menu both lead here).
  if (!state.OpenDialogName.empty()) return;
  Disable();
  // The name is set before the modal loop, so a second request made while the dialog is open
  // returns at the guard above.
  state.OpenDialogName = "FormUpdate";
  bool setupStarted = false;
  {
    const net::NetContext net = NetContext();
    MainWindowSetupStarter starter(*this);
    TFormUpdate dialog(net, update, *options_.prompts, starter);
    dialog.ShowModal(hwnd());
    setupStarted = dialog.download().SetupStarted();
  }
  state.OpenDialogName.clear();
  // The setup just started runs from Download.exe; the next start deletes it with the other
  // leftovers of an update.
  if (!setupStarted) RemoveFile(folders.TempFolder + net::kDownloadFileName);
  Enable();
}

void TFormMain::versionClick() {
  // Follows the same one-dialog guard and disable/enable frame as the update check.
  if (!state.OpenDialogName.empty()) return;
  Disable();
  state.OpenDialogName = "FormVersion";
  {
    TFormVersion dialog([this](const std::string& address) { OpenWithShell(address); });
    dialog.ShowModal(hwnd());
  }
  state.OpenDialogName.clear();
  Enable();
}

}  // namespace pelimo
