// TFormDetail "メールの接続確認（メール一覧）": the window of the mail list dialog
// (check/mail_list/dialog.h makes every decision). A report list with check boxes and two
// icons, three buttons, a status panel, a pop-up menu; sizeable down to 585 × 410.
//
// The settings dialog opens it with ShowMailListDialog (below): the account values as they
// are typed on the page, not the saved settings.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/win32/handles.h"
#include "check/mail_list/dialog.h"
#include "ui/win32/base/modal_dialog.h"
#include "ui/win32/mail_list/form_mail.h"
#include "ui/win32/message_prompts.h"
#include "ui/win32/system_ports.h"

namespace pelimo {

// Shows the mail list dialog for these account values, modally, and returns when it has
// closed. For btnDetail ("設定内容の確認") of the settings dialog's account pages: give it
// the active tab's values as typed (SetteiHost::showMailList fits the second form).
void ShowMailListDialog(HWND owner, const MailListAccount& account);
void ShowMailListDialog(HWND owner, const AccountSettings& account);

// Tests only: what the window talks to instead of the real system. Every member may stay
// empty, which means the real thing.
struct MailListTestHooks {
  Prompts* prompts = nullptr;  // message boxes answered by the test
  LinkOpener openLink;         // the shell, for the viewer's links
  std::string caFile;          // trust exactly this CA for TLS
  // Runs once the dialog stands on the screen, inside its message loop.
  std::function<void(class TFormDetail&)> onShown;
};

class TFormDetail : public win32::ModalDialog, private MailListView {
 public:
  enum : int {
    kListView1 = 200,
    kBtnNewMail,
    kBtnDelete,
    kBtnCancel,
    kStatusBar,
    kLabel,
    kPopupShow = 300,
    kPopupRead,
  };

  explicit TFormDetail(const MailListAccount& account, MailListTestHooks hooks = {});
  ~TFormDetail() override;

  MailListDialog& model() { return *model_; }
  HWND ListView1() const { return list_; }
  HWND StatusBar() const { return status_; }

 protected:
  void OnInit() override;
  void OnCancel() override;
  bool OnCommand(int id, int code) override;
  bool OnNotify(const NMHDR& header, LRESULT& result) override;
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  // MailListView
  void ShowRows(const std::vector<MailRow>& rows) override;
  std::vector<int> TickedRows() const override;
  std::optional<int> SelectedRow() const override;
  void SetStatusText(std::string_view text) override;
  void EnableNewMail(bool enabled) override;
  void EnableDelete(bool enabled) override;
  void SetWaitCursor(bool wait) override;
  void ShowMailText(std::string_view text) override;
  void PopUpMenu() override;
  void Close() override;

  void Layout();
  void FillDisplayInfo(NMLVDISPINFOW& info);

  MailListAccount account_;
  MailListTestHooks hooks_;
  std::unique_ptr<pop3::Connector> connector_;
  MessagePumpingWait wait_;
  MessageBoxPrompts boxes_;
  std::unique_ptr<MailListDialog> model_;
  std::vector<MailRow> rows_;
  std::wstring cell_;  // the text handed to the list view for the cell it asked for
  HWND list_ = nullptr;
  HWND status_ = nullptr;
  win32::ScopedImageList images_;
  bool waitCursor_ = false;
};

}  // namespace pelimo
