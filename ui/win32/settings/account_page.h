// The page "Account": the tab control PageControl1 with one tab per account, the check
// interval and the button that lists an account's mail. Each tab is a page of its own over one
// AccountSettings of the draft, with the same controls told apart by the tab's number.
#pragma once

#include <array>
#include <functional>
#include <memory>

#include "ui/win32/settings/settings_page.h"

namespace pelimo {

// Control ids of an account tab (the same on every tab; the names carry the number).
enum AccountControl : int {
  kChkSiyou = 1201,
  kEdtID,
  kEdtPOP3,
  kEdtUserNM,
  kEdtPassWord,
  kBtnShow,
  kEdtMailSoft,
  kBtnSansyo,
  kCboDefaultMail,
  kBtnMail,
  kEdtMailParam,
  kEdtMailPort,
  kChkSSL,
  kCboSSL,
  kChkSSLVerify,
};

// Controls of the page around the tabs.
enum AccountPageControl : int {
  kPageControl1 = 1301,
  kSpinEdit,
  kSpinEditUpDown,
  kBtnDetail,
};

// What the account page needs from the dialog around it.
struct AccountPageServices {
  bool sslAvailable = true;
  // Asks for a password in the clear ("見ながら入力"); empty when nothing was entered.
  std::function<std::string(HWND owner)> askPlainPassword;
  // The file-open dialog of the browse button: a path, or empty when cancelled.
  std::function<std::string(HWND owner, const std::string& current)> chooseMailProgram;
  // btnDetail: the mail list of the account as its tab's fields stand.
  std::function<void(const AccountSettings& account)> showMailList;
  // The registered mail programs the six lists offer, and a program's file for the choice.
  std::vector<std::string> mailClients;
  std::function<std::string(const std::string& client)> mailClientPath;
};

class AccountTab;

class AccountPage final : public SettingsPage {
 public:
  AccountPage(SettingsDraft& draft, AccountPageServices services);
  ~AccountPage() override;

  void Fill() override;
  void Collect() override;
  bool FocusControl(std::string_view controlName) override;

  // The port fields show the draft's ports again (after the store step corrected them).
  void ShowStoredPorts();
  // Makes tab `account` (1-6) the active one, as a click on it would.
  void SelectTab(int account);
  int ActiveTab() const;
  AccountTab& Tab(int account) { return *tabs_.at(static_cast<std::size_t>(account - 1)); }
  // The tab's caption as the tab control shows it.
  std::string TabCaptionShown(int account) const;

  // A tab's suspend box changed: btnDetail follows the active tab.
  void SuspendChanged();
  // A tab's identifier changed: its caption follows.
  void IdentifierChanged(int account);

 protected:
  void OnInit() override;
  bool OnCommand(int id, int code) override;
  bool OnNotify(const NMHDR& header, LRESULT& result) override;

 private:
  void ShowActiveTab();

  AccountPageServices services_;
  std::array<std::unique_ptr<AccountTab>, kAccountCount> tabs_;
};

class AccountTab final : public win32::Page {
 public:
  AccountTab(int account, AccountSettings& model, AccountPage& owner,
             const AccountPageServices& services);

  void Fill();
  void Collect();
  // The account as the tab's fields stand, the draft untouched.
  AccountSettings AsTyped() const;
  bool Suspended() const;
  int account() const { return account_; }

 protected:
  std::span<const win32::ControlSpec> Controls() const override;
  void OnInit() override;
  bool OnCommand(int id, int code) override;
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  // The suspend handler: fields greyed and buttons disabled while the box is checked.
  void ApplySuspend();
  // The SSL handler: the usual port of the choice, and the level list with it.
  void SslClicked();
  // The mail program list's drop-down as wide as its widest name.
  void WidenDropDown();

  int account_;
  AccountSettings& model_;
  AccountPage& owner_;
  const AccountPageServices& services_;
  HBRUSH faceBrush_ = ::GetSysColorBrush(COLOR_BTNFACE);
};

}  // namespace pelimo
