/*
 * Builds the account settings page: a tab control with one sheet per account, plus page-wide
 * controls for the check interval and a details button. Each AccountTab is a child sheet laid over
 * the tab control's display area. Its controls are bound to one AccountSettings inside the shared
 * draft; Fill loads them into the controls and Collect writes them back. The page creates the tab
 * control and sheets in OnInit before the base page initialises, shows only the selected tab's
 * sheet, and enables the details button from that sheet's suspend box. Tabs report changes to
 * their identifier or suspend state so that captions and buttons follow.
 */
#include "ui/win32/settings/account_page.h"

#include "core/settings/pages/mail_programs.h"
#include "core/settings/pages/page_rules.h"

#include <commctrl.h>

#include "core/settings/apply_checks.h"
#include "ui/win32/base/controls.h"
#include "ui/win32/base/japanese_font.h"
#include "platform/win32/wide.h"

namespace pelimo {
namespace {

using win32::ControlKind;
using win32::ControlSpec;

// One tab's controls; every tab has the same, at the same places.
constexpr ControlSpec kTabControls[] = {
    {ControlKind::kCheckBox, kChkSiyou, "このアカウントを一時的停止する", {8, 6, 300, 26}},
    {ControlKind::kLabel, 0, "識別名（なんでもOK）", {8, 36, 172, 54}},
    {ControlKind::kEdit, kEdtID, "", {176, 32, 330, 56}},
    {ControlKind::kLabel, 0, "メールサーバー(POP3)", {8, 66, 172, 84}},
    {ControlKind::kEdit, kEdtPOP3, "", {176, 62, 400, 86}},
    {ControlKind::kLabel, 0, "ユーザーアカウント", {8, 96, 172, 114}},
    {ControlKind::kEdit, kEdtUserNM, "", {176, 92, 400, 116}},
    {ControlKind::kLabel, 0, "パスワード", {8, 126, 172, 144}},
    {ControlKind::kPassword, kEdtPassWord, "", {176, 122, 300, 146}},
    {ControlKind::kButton, kBtnShow, "見ながら入力", {306, 122, 400, 146}},
    {ControlKind::kLabel, 0, "メールソフトのパス名", {8, 156, 172, 174}},
    {ControlKind::kEdit, kEdtMailSoft, "", {176, 152, 348, 176}},
    {ControlKind::kButton, kBtnSansyo, "参照", {352, 152, 400, 176}},
    {ControlKind::kComboList, kCboDefaultMail, "", {176, 180, 372, 204}},
    {ControlKind::kButton, kBtnMail, "▼", {376, 180, 400, 204}},
    {ControlKind::kLabel, 0, "↑にパラメーターが必要な時", {8, 214, 172, 232}},
    {ControlKind::kEdit, kEdtMailParam, "", {176, 210, 400, 234}},
    {ControlKind::kLabel, 0, "POP3ポート番号", {8, 244, 172, 262}},
    {ControlKind::kEdit, kEdtMailPort, "", {176, 240, 232, 264}},
    {ControlKind::kCheckBox, kChkSSL, "SSLを使う", {240, 242, 318, 262}},
    {ControlKind::kComboList, kCboSSL, "", {322, 240, 400, 264}},
    {ControlKind::kLabel, 0, "通常は110ですが、変更が必要な場合のみ変更してください。",
     {8, 270, 400, 288}},
    {ControlKind::kCheckBox, kChkSSLVerify, "サーバーの証明書を確認する（SSL）", {8, 292, 400, 312}},
};

// Each entry ties one control to one field. Fill, Collect and AsTyped all walk this same table, so
// a control left out here is neither loaded nor stored.
constexpr win32::Binding<AccountSettings> kTabBindings[] = {
    win32::BindText(kEdtID, &AccountSettings::ID),
    win32::BindCheck(kChkSiyou, &AccountSettings::Siyou),
    win32::BindText(kEdtPOP3, &AccountSettings::Host),
    win32::BindText(kEdtUserNM, &AccountSettings::UserID),
    win32::BindText(kEdtPassWord, &AccountSettings::PassWord),
    win32::BindText(kEdtMailSoft, &AccountSettings::MailerPath),
    win32::BindText(kEdtMailParam, &AccountSettings::MailParam),
    win32::BindCheck(kChkSSL, &AccountSettings::SSL),
    win32::BindComboIndex(kCboSSL, &AccountSettings::SSL_LV),
    win32::BindText(kEdtMailPort, &AccountSettings::MailPort),
    win32::BindCheck(kChkSSLVerify, &AccountSettings::SSLVerify),
};

// Tab 1's names of the tab controls; AccountControlName gives the other tabs'.
constexpr NamedControl kTabNames[] = {
    {"chkSiyou", kChkSiyou},         {"edtID", kEdtID},
    {"edtPOP3", kEdtPOP3},           {"edtUserNM", kEdtUserNM},
    {"edtPassWord", kEdtPassWord},   {"btnShow", kBtnShow},
    {"edtMailSoft", kEdtMailSoft},   {"btnSansyo", kBtnSansyo},
    {"cboDefaultMail", kCboDefaultMail}, {"btnMail", kBtnMail},
    {"edtMailParam", kEdtMailParam}, {"edtMailPort1", kEdtMailPort},
    {"chkSSL1", kChkSSL},            {"cboSSL1", kCboSSL},
    {"chkSSLVerify1", kChkSSLVerify},
};

// Fields that are greyed (button face) while the account is suspended.
constexpr int kGreyedFields[] = {kEdtID,       kEdtPOP3,      kEdtUserNM,  kEdtPassWord,
                                 kEdtMailSoft, kEdtMailParam, kEdtMailPort};
// These are disabled along with the greyed fields while the account is suspended, but
// HandleMessage recolours only kGreyedFields.
constexpr int kDisabledButtons[] = {kBtnSansyo, kChkSSL,  kBtnShow,
                                    kCboDefaultMail, kBtnMail, kChkSSLVerify};

constexpr ControlSpec kPageControls[] = {
    {ControlKind::kLabel, 0, "全ｱｶｳﾝﾄのﾒｰﾙﾁｪｯｸ間隔", {16, 376, 170, 394}},
    {ControlKind::kNumber, kSpinEdit, "", {172, 372, 222, 396}},
    {ControlKind::kUpDown, kSpinEditUpDown, "", {0, 0, 0, 0}},
    {ControlKind::kLabel, 0, "分", {228, 376, 250, 394}},
    {ControlKind::kButton, kBtnDetail, "設定内容の確認", {300, 370, 424, 398}},
};

constexpr NamedControl kPageNames[] = {
    {"SpinEdit", kSpinEdit}, {"SpinEditUpDown", kSpinEditUpDown}, {"btnDetail", kBtnDetail},
    {"PageControl1", kPageControl1},
};

// Ties the interval field and its up-down to AppSettings::Kankaku, which all accounts share.
constexpr UpDownField kPageUpDowns[] = {
    {kSpinEdit, kSpinEditUpDown, &AppSettings::Kankaku, 1, 99, 1},
};

constexpr PageTable kAccountPageTable{
    kPageAccount, "アカウントの設定", kPageControls, {}, {}, kPageNames, kPageUpDowns};

// Posted by the list button "▼" to its own tab.
constexpr UINT kOpenMailListMessage = WM_APP + 1;

// The tab control's display area, in the page's client coordinates.
constexpr RECT kTabArea{8, 22, 428, 364};

}  // namespace

AccountPage::AccountPage(SettingsDraft& draft, AccountPageServices services)
    : SettingsPage(kAccountPageTable, draft), services_(std::move(services)) {
  // Accounts are numbered from 1 and stored at k - 1. Each tab keeps a reference into the draft,
  // so the draft must outlive the page.
  for (int k = 1; k <= kAccountCount; ++k) {
    tabs_[static_cast<std::size_t>(k - 1)] =
        std::make_unique<AccountTab>(k, draft.values.Account(k), *this, services_);
  }
}

AccountPage::~AccountPage() = default;

void AccountPage::OnInit() {
  // Created with kPageControl1 as its ID so that SelectTab, ActiveTab and the caption calls can
  // reach it through the page.
  const HWND tabs = ::CreateWindowExW(
      0, WC_TABCONTROLW, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS, kTabArea.left,
      kTabArea.top, kTabArea.right - kTabArea.left, kTabArea.bottom - kTabArea.top, hwnd(),
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(kPageControl1)), win32::ModuleInstance(),
      nullptr);
  ::SendMessageW(tabs, WM_SETFONT, reinterpret_cast<WPARAM>(win32::UiFont()), FALSE);
  for (int k = 1; k <= kAccountCount; ++k) {
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    // Blank placeholders; Fill sets each caption from the tab's identifier through
    // IdentifierChanged.
    std::wstring text = L"        ";
    item.pszText = text.data();
    ::SendMessageW(tabs, TCM_INSERTITEMW, static_cast<WPARAM>(k - 1),
                   reinterpret_cast<LPARAM>(&item));
  }
  // TabCtrl_AdjustRect with FALSE turns the control's size into its display area. The offset then
  // moves that area into page coordinates, where the sheets go.
  RECT inner{0, 0, kTabArea.right - kTabArea.left, kTabArea.bottom - kTabArea.top};
  TabCtrl_AdjustRect(tabs, FALSE, &inner);
  ::OffsetRect(&inner, kTabArea.left, kTabArea.top);
  for (auto& tab : tabs_) {
    tab->CreateIn(hwnd(), inner);
    // Above the tab control, so the sheet is drawn over its display area.
    ::SetWindowPos(tab->hwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  // Runs only after the tab control and the sheets exist.
  SettingsPage::OnInit();
}

void AccountPage::Fill() {
  // Tabs first (caption, fields, suspend and SSL state), then the first tab is the active one.
  for (auto& tab : tabs_) tab->Fill();
  // Runs after every tab is filled, so the sheet shown and the details button follow the loaded
  // suspend boxes.
  SelectTab(1);
  SettingsPage::Fill();
}

void AccountPage::Collect() {
  for (auto& tab : tabs_) tab->Collect();
  SettingsPage::Collect();
}

bool AccountPage::FocusControl(std::string_view controlName) {
  if (SettingsPage::FocusControl(controlName)) return true;
  for (int k = 1; k <= kAccountCount; ++k) {
    for (const auto& named : kTabNames) {
      // The same control name is tried for each account in turn. The first match selects that tab
      // and focuses the control with its text selected.
      if (AccountControlName(named.name, k) != controlName) continue;
      SelectTab(k);
      const HWND control = ::GetDlgItem(Tab(k).hwnd(), named.id);
      ::SetFocus(control);
      ::SendMessageW(control, EM_SETSEL, 0, -1);
      return true;
    }
  }
  return false;
}

// Overwrites each tab's port field with the port stored in the draft, discarding any typed value.
void AccountPage::ShowStoredPorts() {
  for (auto& tab : tabs_) {
    win32::SetControlText(tab->hwnd(), kEdtMailPort,
                          draft().values.Account(tab->account()).MailPort);
  }
}

// Tab indices start at 0 while accounts count from 1; ActiveTab adds the 1 back.
void AccountPage::SelectTab(int account) {
  ::SendDlgItemMessageW(hwnd(), kPageControl1, TCM_SETCURSEL, static_cast<WPARAM>(account - 1), 0);
  ShowActiveTab();
}

int AccountPage::ActiveTab() const {
  return static_cast<int>(::SendDlgItemMessageW(hwnd(), kPageControl1, TCM_GETCURSEL, 0, 0)) + 1;
}

std::string AccountPage::TabCaptionShown(int account) const {
  wchar_t buffer[64] = {};
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = buffer;
  // One character is kept for the terminator.
  item.cchTextMax = 63;
  ::SendDlgItemMessageW(hwnd(), kPageControl1, TCM_GETITEMW, static_cast<WPARAM>(account - 1),
                        reinterpret_cast<LPARAM>(&item));
  return win32::ToUtf8(buffer);
}

void AccountPage::ShowActiveTab() {
  const int active = ActiveTab();
  // Only the selected account's sheet is visible; the details button then follows that sheet's
  // suspend box.
  for (auto& tab : tabs_) tab->Show(tab->account() == active);
  SuspendChanged();
}

void AccountPage::SuspendChanged() {
  win32::EnableControl(hwnd(), kBtnDetail, !Tab(ActiveTab()).Suspended());
}

// Reads the ID field as typed, not the model, so the caption follows each keystroke.
void AccountPage::IdentifierChanged(int account) {
  // The tab shows "&" as itself, not as the mark of a keyboard shortcut.
  std::wstring text =
      win32::ToWide(WithoutAccelerators(AccountTabCaption(win32::ControlText(Tab(account).hwnd(), kEdtID))));
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = text.data();
  ::SendDlgItemMessageW(hwnd(), kPageControl1, TCM_SETITEMW, static_cast<WPARAM>(account - 1),
                        reinterpret_cast<LPARAM>(&item));
}

bool AccountPage::OnCommand(int id, int code) {
  if (id == kSpinEdit && code == EN_KILLFOCUS) {
    // A value comes back only when the typed interval is replaced; otherwise the field is left as
    // typed.
    if (const auto reset = GuardCheckInterval(win32::ControlText(hwnd(), kSpinEdit))) {
      win32::SetControlText(hwnd(), kSpinEdit, *reset);
      // Back to the field, unless the focus left the page (Cancel, another page).
      const HWND next = ::GetFocus();
      if (next != nullptr && ::IsChild(hwnd(), next)) ::SetFocus(::GetDlgItem(hwnd(), kSpinEdit));
    }
    return true;
  }
  if (id == kBtnDetail && code == BN_CLICKED) {
    // The mail list gets the tab's fields as they stand, not what is stored.
    if (services_.showMailList) services_.showMailList(Tab(ActiveTab()).AsTyped());
    return true;
  }
  return false;
}

bool AccountPage::OnNotify(const NMHDR& header, LRESULT& result) {
  if (header.idFrom == kPageControl1 && header.code == TCN_SELCHANGE) {
    ShowActiveTab();
    result = 0;
    return true;
  }
  return false;
}

// Holds references to its model in the draft, its owning page, and the page's own services member,
// which lives as long as the tabs.
AccountTab::AccountTab(int account, AccountSettings& model, AccountPage& owner,
                       const AccountPageServices& services)
    : account_(account), model_(model), owner_(owner), services_(services) {}

std::span<const ControlSpec> AccountTab::Controls() const { return kTabControls; }

void AccountTab::OnInit() {
  // "*" whatever the visual style's own mask character is.
  ::SendDlgItemMessageW(hwnd(), kEdtPassWord, EM_SETPASSWORDCHAR, L'*', 0);
  // Items are added in mailClients order, so a combo index picks the same entry back in OnCommand.
  for (const std::string& client : services_.mailClients) {
    win32::AddComboItem(hwnd(), kCboDefaultMail, client);
  }
  // SSL_LV is bound to the combo's index: 0 for the first entry, 1 for the second.
  win32::AddComboItem(hwnd(), kCboSSL, "SSL2.0");
  win32::AddComboItem(hwnd(), kCboSSL, "SSL3.0");
  if (!services_.sslAvailable) {
    // The SSL controls are only hidden, not removed, so the bindings still load and store their
    // values.
    for (int id : {kChkSSL, kCboSSL, kChkSSLVerify}) ::ShowWindow(::GetDlgItem(hwnd(), id), SW_HIDE);
  }
}

void AccountTab::Fill() {
  win32::LoadBindings(hwnd(), model_, std::span<const win32::Binding<AccountSettings>>(kTabBindings));
  // Runs after loading, so the caption and the enabled state match the loaded identifier and
  // suspend box.
  owner_.IdentifierChanged(account_);
  ApplySuspend();
}

void AccountTab::Collect() {
  win32::StoreBindings(hwnd(), model_, std::span<const win32::Binding<AccountSettings>>(kTabBindings));
}

AccountSettings AccountTab::AsTyped() const {
  // Starts from the stored values so that fields without a binding keep them. The controls then
  // overwrite the rest, and the draft stays as it was.
  AccountSettings typed = model_;
  win32::StoreBindings(hwnd(), typed, std::span<const win32::Binding<AccountSettings>>(kTabBindings));
  return typed;
}

bool AccountTab::Suspended() const { return win32::IsChecked(hwnd(), kChkSiyou); }

void AccountTab::ApplySuspend() {
  const bool suspended = Suspended();
  for (int id : kGreyedFields) win32::EnableControl(hwnd(), id, !suspended);
  for (int id : kDisabledButtons) win32::EnableControl(hwnd(), id, !suspended);
  // The SSL level combo needs both an active account and SSL ticked. The repaint that follows lets
  // HandleMessage's colours show.
  win32::EnableControl(hwnd(), kCboSSL, !suspended && win32::IsChecked(hwnd(), kChkSSL));
  ::InvalidateRect(hwnd(), nullptr, TRUE);
  owner_.SuspendChanged();
}

void AccountTab::SslClicked() {
  const bool ssl = win32::IsChecked(hwnd(), kChkSSL);
  // Ticking or unticking SSL replaces any typed port with the usual one for that mode.
  win32::SetControlText(hwnd(), kEdtMailPort, ssl ? "995" : "110");
  win32::EnableControl(hwnd(), kCboSSL, ssl && !Suspended());
}

bool AccountTab::OnCommand(int id, int code) {
  switch (id) {
    case kChkSiyou:
      // Each case returns true for its control, even for other notification codes.
      if (code == BN_CLICKED) ApplySuspend();
      return true;
    case kChkSSL:
      if (code == BN_CLICKED) SslClicked();
      return true;
    case kEdtID:
      if (code == EN_CHANGE) owner_.IdentifierChanged(account_);
      return true;
    case kBtnShow:
      if (code == BN_CLICKED && services_.askPlainPassword) {
        const std::string entered = services_.askPlainPassword(hwnd());
        if (!entered.empty()) win32::SetControlText(hwnd(), kEdtPassWord, entered);
      }
      return true;
    case kCboDefaultMail:
      if (code == CBN_SELCHANGE && services_.mailClientPath) {
        const int index = win32::ComboIndex(hwnd(), kCboDefaultMail);
        // Only indices within mailClients fill in the path.
        if (index >= 0 && static_cast<std::size_t>(index) < services_.mailClients.size()) {
          win32::SetControlText(hwnd(), kEdtMailSoft,
                                services_.mailClientPath(services_.mailClients[index]));
        }
      } else if (code == CBN_DROPDOWN) {
        WidenDropDown();
      }
      return true;
    case kBtnMail:
      // Opened once the click is over: opened while the button still handles its mouse-up,
      // the list came up behind the dialog.
      if (code == BN_CLICKED) ::PostMessageW(hwnd(), kOpenMailListMessage, 0, 0);
      return true;
    case kBtnSansyo:
      if (code == BN_CLICKED && services_.chooseMailProgram) {
        const std::string chosen =
            services_.chooseMailProgram(hwnd(), win32::ControlText(hwnd(), kEdtMailSoft));
        if (!chosen.empty()) win32::SetControlText(hwnd(), kEdtMailSoft, chosen);
      }
      return true;
    default:
      return false;
  }
}

void AccountTab::WidenDropDown() {
  const HWND list = ::GetDlgItem(hwnd(), kCboDefaultMail);
  // Measures the widest client name in the combo's own font.
  int widest = 0;
  {
    // The block is scoped so the DC is released before the width is sent to the combo.
    const win32::ScopedWindowDC dc(list);
    const win32::ScopedSelectObject font(
        dc.get(), reinterpret_cast<HFONT>(::SendMessageW(list, WM_GETFONT, 0, 0)));
    for (const std::string& client : services_.mailClients) {
      const std::wstring text = win32::ToWide(client);
      SIZE size{};
      ::GetTextExtentPoint32W(dc.get(), text.c_str(), static_cast<int>(text.size()), &size);
      widest = std::max(widest, static_cast<int>(size.cx));
    }
  }
  // A count of zero or less falls back to 30 visible rows.
  const auto visible = ::SendMessageW(list, CB_GETMINVISIBLE, 0, 0);
  const int width = MailListDropDownWidth(widest, services_.mailClients.size(),
                                          static_cast<std::size_t>(visible > 0 ? visible : 30),
                                          ::GetSystemMetrics(SM_CXVSCROLL));
  ::SendMessageW(list, CB_SETDROPPEDWIDTH, static_cast<WPARAM>(width), 0);
}

LRESULT AccountTab::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  // Arrives from the message the list button posts. Focus moves first, then the drop-down opens.
  if (message == kOpenMailListMessage) {
    ::SetFocus(::GetDlgItem(hwnd(), kCboDefaultMail));
    ::SendDlgItemMessageW(hwnd(), kCboDefaultMail, CB_SHOWDROPDOWN, TRUE, 0);
    return 0;
  }
  // Disabled edits ask for colours through WM_CTLCOLORSTATIC and enabled ones through
  // WM_CTLCOLOREDIT. Both are answered, so the colour tracks the enabled state.
  if (message == WM_CTLCOLOREDIT || message == WM_CTLCOLORSTATIC) {
    // Fields of a suspended account are drawn in the button face colour, like disabled ones.
    const HWND control = reinterpret_cast<HWND>(lparam);
    const int id = ::GetDlgCtrlID(control);
    for (int greyed : kGreyedFields) {
      if (id != greyed) continue;
      const HDC dc = reinterpret_cast<HDC>(wparam);
      const bool enabled = ::IsWindowEnabled(control) != FALSE;
      const int colour = enabled ? COLOR_WINDOW : COLOR_BTNFACE;
      ::SetBkColor(dc, ::GetSysColor(colour));
      ::SetTextColor(dc, ::GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
      // Brushes from GetSysColorBrush are shared system objects and are not freed.
      return reinterpret_cast<LRESULT>(::GetSysColorBrush(colour));
    }
  }
  // Other messages, and controls outside kGreyedFields, get the base page's handling.
  return win32::Page::HandleMessage(message, wparam, lparam);
}

}  // namespace pelimo
