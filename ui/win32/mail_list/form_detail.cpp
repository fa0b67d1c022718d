/*
 * Runs the window of the mail list check as the view of MailListDialog, which makes the decisions.
 * The constructor builds the model with ports to the connector, wait_, the prompts and this
 * window. OnInit then creates the controls, lays them out and calls the model's FormCreate. Button
 * and menu commands and list view clicks are passed to the model, which answers through the
 * MailListView methods. The list view keeps no text of its own: rows_ matches its items index for
 * index and is read on LVN_GETDISPINFOW.
 */
#include "ui/win32/mail_list/form_detail.h"

#include <commctrl.h>

#include "platform/socket_connector.h"
#include "platform/win32/handles.h"
#include "ui/win32/base/controls.h"
#include "ui/win32/base/japanese_font.h"
#include "ui/win32/desktop.h"
#include "platform/win32/wide.h"

namespace pelimo {
namespace {

// OnInit gives the window this outer size. The constructor hands ModalDialog this size less 16 ×
// 39, that is 624 × 411.
constexpr SIZE kStartSize{640, 450};
constexpr int kMargin = 8;
constexpr int kButtonHeight = 28;
// The band above the list: the list starts at kMargin + kLabelHeight = 40, and the label is 28
// high.
constexpr int kLabelHeight = 32;

struct Column {
  const wchar_t* caption;
  int width;
};
// The order is the subitem order that FillDisplayInfo reads. The message ID column has width 0, so
// it takes no room.
constexpr Column kColumns[] = {
    {L"件名", 200}, {L"送信者", 250}, {L"未読/既読", 70}, {L"メッセージID", 0}};

// Layout moves and sizes all four of these after creation.
constexpr win32::ControlSpec kControls[] = {
    {win32::ControlKind::kLabel, TFormDetail::kLabel,
     "新しくアカウントの設定をした後に、自分自身宛にメールを送り設定内容が正しいか確認する事が"
     "出来ます。",
     {kMargin, kMargin, 600, kMargin + kLabelHeight}},
    {win32::ControlKind::kButton, TFormDetail::kBtnNewMail, "最新のメールを取得する",
     {0, 0, 180, kButtonHeight}},
    {win32::ControlKind::kButton, TFormDetail::kBtnDelete, "選択したメールを削除する",
     {0, 0, 180, kButtonHeight}},
    {win32::ControlKind::kButton, TFormDetail::kBtnCancel, "キャンセル",
     {0, 0, 100, kButtonHeight}},
};

// The two row icons, drawn here: a sheet with lines (plain text) and a sheet with a blue
// globe (HTML).
win32::ScopedImageList MakeImages() {
  // Image 0 is for plain text and image 1 for HTML; a row's icon value picks one of them.
  win32::ScopedImageList list(ImageList_Create(16, 16, ILC_COLOR24 | ILC_MASK, 2, 0));
  const win32::ScopedWindowDC screen(nullptr);
  const win32::ScopedDC dc(::CreateCompatibleDC(screen.get()));
  if (!list || !dc) return list;
  for (int kind = 0; kind < 2; ++kind) {
    const win32::ScopedBitmap bitmap(::CreateCompatibleBitmap(screen.get(), 16, 16));
    {
      // The inner block releases these selections, so the bitmap is no longer selected into dc
      // when it goes to the image list.
      const win32::ScopedSelectObject picture(dc.get(), bitmap.get());
      RECT all{0, 0, 16, 16};
      // Magenta fills whatever is not drawn, and it is the colour masked out by
      // ImageList_AddMasked.
      const win32::ScopedBrush magenta(::CreateSolidBrush(RGB(255, 0, 255)));
      ::FillRect(dc.get(), &all, magenta.get());
      const win32::ScopedBrush paper(::CreateSolidBrush(RGB(255, 255, 255)));
      const win32::ScopedPen edge(::CreatePen(PS_SOLID, 1, RGB(96, 96, 96)));
      const win32::ScopedSelectObject paperSelected(dc.get(), paper.get());
      const win32::ScopedSelectObject edgeSelected(dc.get(), edge.get());
      ::Rectangle(dc.get(), 2, 1, 14, 15);
      // Lines are drawn at y = 4, 7 and 10. The HTML sheet's lines are short, leaving room for the
      // globe.
      for (int y = 4; y <= 11; y += 3) {
        ::MoveToEx(dc.get(), 4, y, nullptr);
        ::LineTo(dc.get(), kind == 0 ? 12 : 7, y);
      }
      if (kind == 1) {
        const win32::ScopedBrush blue(::CreateSolidBrush(RGB(30, 110, 220)));
        const win32::ScopedSelectObject blueSelected(dc.get(), blue.get());
        ::Ellipse(dc.get(), 6, 6, 15, 15);
      }
    }
    ImageList_AddMasked(list.get(), bitmap.get(), RGB(255, 0, 255));
  }
  return list;
}

}  // namespace

void ShowMailListDialog(HWND owner, const MailListAccount& account) {
  // Lives on the stack; ShowModal returns only after the dialog has closed.
  TFormDetail form(account);
  form.ShowModal(owner);
}

void ShowMailListDialog(HWND owner, const AccountSettings& account) {
  ShowMailListDialog(owner, MailListAccountOf(account));
}

// connector_, wait_ and boxes_ are declared before model_, so they exist while the model is built
// and outlive it.
TFormDetail::TFormDetail(const MailListAccount& account, MailListTestHooks hooks)
    : ModalDialog(L"メールの接続確認（メール一覧）", {kStartSize.cx - 16, kStartSize.cy - 39}),
      account_(account),
      hooks_(std::move(hooks)),
      connector_(platform::MakeSocketConnector()) {
  MailListOptions options;
  options.windowsGeneration = WindowsGeneration();
  options.caFile = hooks_.caFile;
  // A test's prompts replace the message boxes.
  Prompts& prompts = hooks_.prompts != nullptr ? *hooks_.prompts : boxes_;
  model_ = std::make_unique<MailListDialog>(
      account_, MailListPorts{*connector_, wait_, prompts, *this}, options);
  // Filled in after the model is built; only ShowMailText reads it.
  if (!hooks_.openLink) hooks_.openLink = OpenWithShell;
}

TFormDetail::~TFormDetail() = default;


void TFormDetail::OnInit() {
  // Message boxes are owned by the dialog. The frame then becomes sizeable, and SWP_FRAMECHANGED
  // applies the new style at the starting outer size.
  boxes_.SetOwner(hwnd());
  ::SetWindowLongPtrW(hwnd(), GWL_STYLE,
                      ::GetWindowLongPtrW(hwnd(), GWL_STYLE) | WS_THICKFRAME | WS_MAXIMIZEBOX);
  ::SetWindowPos(hwnd(), nullptr, 0, 0, kStartSize.cx, kStartSize.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED | SWP_NOACTIVATE);
  win32::CreateControls(hwnd(), kControls);
  // Created at 10 × 10; Layout gives it its real place.
  list_ = ::CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
                            WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS |
                                LVS_SINGLESEL | LVS_NOSORTHEADER,
                            0, 0, 10, 10, hwnd(), reinterpret_cast<HMENU>(kListView1),
                            win32::ModuleInstance(), nullptr);
  // The check boxes are what TickedRows reads. Full-row selection lets a click anywhere in the row
  // select it.
  ListView_SetExtendedListViewStyle(list_, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
  ::SendMessageW(list_, WM_SETFONT, reinterpret_cast<WPARAM>(win32::UiFont()), FALSE);
  // The header is not clickable: no sorting, whose order would break row = position.
  if (HWND header = ListView_GetHeader(list_)) {
    ::SetWindowLongPtrW(header, GWL_STYLE, ::GetWindowLongPtrW(header, GWL_STYLE) & ~HDS_BUTTONS);
  }
  // A column's position and its subitem are the same number.
  int index = 0;
  for (const Column& c : kColumns) {
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    column.pszText = const_cast<wchar_t*>(c.caption);
    column.cx = c.width;
    column.iSubItem = index;
    ListView_InsertColumn(list_, index++, &column);
  }
  // images_ holds the image list that the list view draws its row icons from.
  images_ = MakeImages();
  ListView_SetImageList(list_, images_.get(), LVSIL_SMALL);
  status_ = ::CreateWindowExW(0, STATUSCLASSNAMEW, L"", WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP,
                              0, 0, 0, 0, hwnd(), reinterpret_cast<HMENU>(kStatusBar),
                              win32::ModuleInstance(), nullptr);
  ::SendMessageW(status_, WM_SETFONT, reinterpret_cast<WPARAM>(win32::UiFont()), FALSE);
  // A single part whose right edge is 80 pixels from the left; it holds SetStatusText's text.
  int parts[] = {80};
  ::SendMessageW(status_, SB_SETPARTS, 1, reinterpret_cast<LPARAM>(parts));
  // The controls are in place and sized before the model's FormCreate runs.
  Layout();
  model_->FormCreate();
  if (hooks_.onShown) {
    // After the window is shown and the loop runs: a posted message reaches us there.
    ::PostMessageW(hwnd(), WM_APP, 0, 0);
  }
}

void TFormDetail::Layout() {
  // OnInit's SetWindowPos sends WM_SIZE before these controls exist.
  if (list_ == nullptr || status_ == nullptr) return;
  ::SendMessageW(status_, WM_SIZE, 0, 0);
  // The status bar has just placed itself on its WM_SIZE. Example: with a client height of 400 and
  // a bar of 22, buttonsTop is 342, the list runs from 40 to 334, and Delete sits at x = 196, 8
  // past the New Mail button.
  RECT client{};
  ::GetClientRect(hwnd(), &client);
  RECT bar{};
  ::GetWindowRect(status_, &bar);
  const int barHeight = bar.bottom - bar.top;
  const int buttonsTop = client.bottom - barHeight - kMargin - kButtonHeight;
  const int listTop = kMargin + kLabelHeight;
  ::MoveWindow(::GetDlgItem(hwnd(), kLabel), kMargin, kMargin, client.right - 2 * kMargin,
               kLabelHeight - 4, TRUE);
  ::MoveWindow(list_, kMargin, listTop, client.right - 2 * kMargin,
               buttonsTop - kMargin - listTop, TRUE);
  ::MoveWindow(::GetDlgItem(hwnd(), kBtnNewMail), kMargin, buttonsTop, 180, kButtonHeight, TRUE);
  ::MoveWindow(::GetDlgItem(hwnd(), kBtnDelete), kMargin + 188, buttonsTop, 180, kButtonHeight,
               TRUE);
  ::MoveWindow(::GetDlgItem(hwnd(), kBtnCancel), client.right - kMargin - 100, buttonsTop, 100,
               kButtonHeight, TRUE);
}

// Closing is the model's decision; it ends the dialog through Close().
void TFormDetail::OnCancel() { model_->btnCancelClick(); }

bool TFormDetail::OnCommand(int id, int code) {
  // Other notification codes are left to the base class.
  if (code != BN_CLICKED && code != 0) return false;
  switch (id) {
    case kBtnNewMail: model_->btnNewMailClick(); return true;
    case kBtnDelete: model_->btnDeleteClick(); return true;
    case kBtnCancel: model_->btnCancelClick(); return true;
    case kPopupShow: model_->POPUP_SHOWClick(); return true;
    case kPopupRead: model_->POPUP_READClick(); return true;
    default: return false;
  }
}

void TFormDetail::FillDisplayInfo(NMLVDISPINFOW& info) {
  LVITEMW& item = info.item;
  // An item number outside rows_ is left unanswered.
  if (item.iItem < 0 || item.iItem >= static_cast<int>(rows_.size())) return;
  const MailRow& row = rows_[static_cast<std::size_t>(item.iItem)];
  if ((item.mask & LVIF_TEXT) != 0 && item.pszText != nullptr && item.cchTextMax > 0) {
    const std::string* text = nullptr;
    switch (item.iSubItem) {
      case 0: text = &row.subject; break;
      case 1: text = &row.sender; break;
      case 2: text = &row.readState; break;
      // Subitem 3, and any subitem beyond it, shows the message ID.
      default: text = &row.messageId; break;
    }
    // cell_ holds the wide text, which is copied into the list view's buffer, cut to cchTextMax -
    // 1 characters plus the terminator. Example: with cchTextMax 260, 259 characters of a
    // 300-character subject are shown.
    cell_ = win32::ToWide(*text);
    const std::size_t n = std::min<std::size_t>(cell_.size(), static_cast<std::size_t>(item.cchTextMax - 1));
    cell_.copy(item.pszText, n);
    item.pszText[n] = L'\0';
  }
  if ((item.mask & LVIF_IMAGE) != 0) item.iImage = row.icon;
}

bool TFormDetail::OnNotify(const NMHDR& header, LRESULT& result) {
  if (header.hwndFrom != list_) return false;
  switch (header.code) {
    case LVN_GETDISPINFOW:
      // The list view reads back the item filled in here, so the notification is written through
      // the const reference.
      FillDisplayInfo(*reinterpret_cast<NMLVDISPINFOW*>(const_cast<NMHDR*>(&header)));
      result = 0;
      return true;
    case NM_RCLICK:
      // A right click on the list reaches the model as a mouse-down.
      model_->ListView1MouseDown(true);
      result = 0;
      return true;
    case NM_DBLCLK:
      model_->ListView1DblClick();
      result = 0;
      return true;
    default:
      return false;
  }
}

LRESULT TFormDetail::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_GETMINMAXINFO: {
      auto* info = reinterpret_cast<MINMAXINFO*>(lparam);
      // The window cannot be dragged smaller than kMinimumWidth × kMinimumHeight.
      info->ptMinTrackSize = {kMinimumWidth, kMinimumHeight};
      return 0;
    }
    case WM_SIZE:
      Layout();
      // This is a break and not a return, so the base class still sees WM_SIZE.
      break;
    case WM_SETCURSOR:
      // While the wait flag is set, the hourglass shows over the client area and every control.
      if (waitCursor_) {
        ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
        return TRUE;
      }
      break;
    case WM_APP:
      if (hooks_.onShown) {
        // Moved out and cleared before it runs, so a second WM_APP, even one sent from inside the
        // hook, finds nothing to run.
        auto run = std::move(hooks_.onShown);
        hooks_.onShown = nullptr;
        run(*this);
      }
      return 0;
    default:
      break;
  }
  return ModalDialog::HandleMessage(message, wparam, lparam);
}

void TFormDetail::ShowRows(const std::vector<MailRow>& rows) {
  // rows_ must match the items index for index, because the list view asks for texts and icons by
  // item number.
  rows_ = rows;
  // One update however many rows: no repaint until all are in, texts asked for on demand.
  ::SendMessageW(list_, WM_SETREDRAW, FALSE, 0);
  ListView_DeleteAllItems(list_);
  // Reserves room for all the items before they are inserted.
  ListView_SetItemCount(list_, static_cast<int>(rows_.size()));
  LVITEMW item{};
  item.mask = LVIF_TEXT | LVIF_IMAGE;
  // Both text and icon are callbacks, answered from rows_ in FillDisplayInfo.
  item.pszText = LPSTR_TEXTCALLBACKW;
  item.iImage = I_IMAGECALLBACK;
  for (int i = 0; i < static_cast<int>(rows_.size()); ++i) {
    item.iItem = i;
    ListView_InsertItem(list_, &item);
  }
  ::SendMessageW(list_, WM_SETREDRAW, TRUE, 0);
  ::InvalidateRect(list_, nullptr, TRUE);
  ::UpdateWindow(hwnd());
}

std::vector<int> TFormDetail::TickedRows() const {
  std::vector<int> ticked;
  const int count = ListView_GetItemCount(list_);
  for (int i = 0; i < count; ++i) {
    // Item numbers equal positions in rows_, so these are indices of the rows that ShowRows was
    // given.
    if (ListView_GetCheckState(list_, i)) ticked.push_back(i);
  }
  return ticked;
}

std::optional<int> TFormDetail::SelectedRow() const {
  // Searches from the start; with LVS_SINGLESEL, at most one item is selected.
  const int index = ListView_GetNextItem(list_, -1, LVNI_SELECTED);
  if (index < 0) return std::nullopt;
  return index;
}

// The temporary wide string lives until SendMessageW returns. UpdateWindow shows the text at once
// instead of at the next WM_PAINT.
void TFormDetail::SetStatusText(std::string_view text) {
  ::SendMessageW(status_, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(win32::ToWide(text).c_str()));
  ::UpdateWindow(status_);
}

void TFormDetail::EnableNewMail(bool enabled) {
  ::EnableWindow(::GetDlgItem(hwnd(), kBtnNewMail), enabled);
}

void TFormDetail::EnableDelete(bool enabled) {
  ::EnableWindow(::GetDlgItem(hwnd(), kBtnDelete), enabled);
}

void TFormDetail::SetWaitCursor(bool wait) {
  // The flag covers later WM_SETCURSOR messages, and SetCursor changes the pointer now.
  waitCursor_ = wait;
  ::SetCursor(::LoadCursorW(nullptr, wait ? IDC_WAIT : IDC_ARROW));
}

void TFormDetail::ShowMailText(std::string_view text) {
  // A nested modal viewer over this window; its links go to the test's opener or to the shell.
  TFormMail viewer{std::string(text), hooks_.openLink};
  viewer.ShowModal(hwnd());
}

void TFormDetail::PopUpMenu() {
  const win32::ScopedMenu menu(::CreatePopupMenu());
  if (!menu) return;
  ::AppendMenuW(menu.get(), MF_STRING, kPopupShow, L"本文を見る(&S)");
  ::AppendMenuW(menu.get(), MF_STRING, kPopupRead, L"既読にする(&R)");
  POINT at{};
  ::GetCursorPos(&at);
  // TPM_RETURNCMD makes TrackPopupMenu return the chosen id, or 0 for none, instead of posting
  // WM_COMMAND. The choice then goes through OnCommand like a button click.
  const int chosen = static_cast<int>(::TrackPopupMenu(
      menu.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, at.x, at.y, 0, hwnd(), nullptr));
  if (chosen != 0) OnCommand(chosen, BN_CLICKED);
}

// Ends the modal loop, after which ShowModal returns.
void TFormDetail::Close() { EndModal(IDCANCEL); }

}  // namespace pelimo
