/*
 * Settings pages built from a PageTable, plus list-box and hint helpers shared by the pages.
 * OnInit frames the page in a group box, sets each up-down's range, then calls Fill. Fill copies
 * the draft into the controls through the two binding tables and the up-down fields. Collect reads
 * the controls back into the same draft. A number field that is not a whole number in its range is
 * stored as its fallback, and the field is reset to show it. ControlId and FocusControl look a
 * control up by its given name in the table's name list.
 */
#include "ui/win32/settings/settings_page.h"

#include <commctrl.h>

#include <algorithm>
#include <charconv>

#include "ui/win32/base/controls.h"
#include "ui/win32/base/japanese_font.h"
#include "platform/win32/wide.h"

namespace pelimo {
namespace {

// A whole number in [low, high] from a field's text, or nothing.
std::optional<int> NumberInRange(const std::string& text, int low, int high) {
  // Returns nothing for text that is not a whole number or lies outside the range. With low 1 and
  // high 60, "12" gives 12 and "90" gives nothing.
  if (!IsWholeNumber(text)) return std::nullopt;
  int value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  if (value < low || value > high) return std::nullopt;
  return value;
}

}  // namespace

void SettingsPage::OnInit() {
  // Every page sits in a group box with its caption, drawn behind the controls.
  RECT area{};
  ::GetClientRect(hwnd(), &area);
  // The box covers the whole client area so that it frames every control, and it uses the table's
  // caption.
  const HWND group = ::CreateWindowExW(
      0, L"BUTTON", win32::ToWide(table_.group).c_str(), WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 0, 0,
      area.right, area.bottom, hwnd(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(kPageGroupBox)),
      win32::ModuleInstance(), nullptr);
  ::SendMessageW(group, WM_SETFONT, reinterpret_cast<WPARAM>(win32::UiFont()), FALSE);
  ::SetWindowPos(group, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // The ranges are set before Fill, so the positions Fill sets fall within a known range.
  for (const auto& u : table_.upDowns) {
    ::SendDlgItemMessageW(hwnd(), u.upDown, UDM_SETRANGE32, static_cast<WPARAM>(u.low),
                          static_cast<LPARAM>(u.high));
  }
  // The first showing of the draft happens here, once the controls exist.
  Fill();
}

void SettingsPage::Fill() {
  // Application-record fields first, then the draft's own fields; both tables read from the same
  // draft.
  win32::LoadBindings(hwnd(), draft_.values.app, table_.app);
  win32::LoadBindings(hwnd(), draft_, table_.draft);
  // Each up-down and its edit show the same AppSettings member, reached through the pointer to
  // member.
  for (const auto& u : table_.upDowns) {
    ::SendDlgItemMessageW(hwnd(), u.upDown, UDM_SETPOS32, 0,
                          static_cast<LPARAM>(draft_.values.app.*u.field));
    win32::SetControlText(hwnd(), u.edit, std::to_string(draft_.values.app.*u.field));
  }
}

void SettingsPage::Collect() {
  // Text, check and list bindings always hold a value; the number fields are read below.
  win32::StoreBindings(hwnd(), draft_.values.app, table_.app);
  // Writes into the same draft that Fill read from, so an unchanged page stores back the values it
  // showed.
  win32::StoreBindings(hwnd(), draft_, table_.draft);
  for (const auto& u : table_.upDowns) {
    // Example: with low 1, high 60 and fallback 5, the text "abc" stores 5 and rewrites the edit
    // to "5", while "30" stores 30 and leaves the edit as it is.
    const auto value = NumberInRange(win32::ControlText(hwnd(), u.edit), u.low, u.high);
    draft_.values.app.*u.field = value.value_or(u.fallback);
    if (!value) win32::SetControlText(hwnd(), u.edit, std::to_string(u.fallback));
  }
}

// A linear search of the table's names in which the first match wins.
int SettingsPage::ControlId(std::string_view controlName) const {
  for (const auto& named : table_.names) {
    if (controlName == named.name) return named.id;
  }
  // 0 means "not on this page", so no named control may have id 0.
  return 0;
}

bool SettingsPage::FocusControl(std::string_view controlName) {
  const int id = ControlId(controlName);
  // An unknown name leaves the focus where it is and tells the caller to try another page.
  if (id == 0) return false;
  const HWND control = ::GetDlgItem(hwnd(), id);
  ::SetFocus(control);
  ::SendMessageW(control, EM_SETSEL, 0, -1);
  return true;
}

void AddHints(HWND parent, std::span<const Hint> hints) {
  // The tooltip window is owned by `parent` and is shared by all of the hints.
  const HWND tooltip = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                         WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT,
                                         CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, parent,
                                         nullptr, win32::ModuleInstance(), nullptr);
  // If the tooltip cannot be created, the page simply gets no hints.
  if (tooltip == nullptr) return;
  ::SendMessageW(tooltip, WM_SETFONT, reinterpret_cast<WPARAM>(win32::UiFont()), FALSE);
  for (const Hint& hint : hints) {
    std::wstring text = win32::ToWide(hint.text);
    TTTOOLINFOW info{};
    // The version-1 size is accepted by every common-controls version.
    info.cbSize = TTTOOLINFOW_V1_SIZE;
    // uId holds the control's own window handle, and subclassing lets the tooltip see the
    // pointer's moves over the control without extra code.
    info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    info.hwnd = parent;
    info.uId = reinterpret_cast<UINT_PTR>(::GetDlgItem(parent, hint.control));
    info.lpszText = text.data();
    ::SendMessageW(tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
  }
}

// Clears the list before adding the rows, so refilling after an import never duplicates entries.
void FillListBox(HWND page, int id, const std::vector<std::string>& rows) {
  ::SendDlgItemMessageW(page, id, LB_RESETCONTENT, 0, 0);
  for (const auto& row : rows) {
    const std::wstring text = win32::ToWide(row);
    ::SendDlgItemMessageW(page, id, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
}

std::vector<std::string> ListBoxRows(HWND page, int id) {
  std::vector<std::string> rows;
  const auto count = ::SendDlgItemMessageW(page, id, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    const auto length = ::SendDlgItemMessageW(page, id, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
    // The extra character leaves room for the terminator that LB_GETTEXT writes. A negative
    // length, which signals an error, is treated as an empty row.
    std::wstring text(static_cast<std::size_t>(std::max<LRESULT>(length, 0)) + 1, L'\0');
    ::SendDlgItemMessageW(page, id, LB_GETTEXT, static_cast<WPARAM>(i),
                          reinterpret_cast<LPARAM>(text.data()));
    // Cuts the string back to the text itself, which drops the terminator.
    text.resize(static_cast<std::size_t>(std::max<LRESULT>(length, 0)));
    rows.push_back(win32::ToUtf8(text));
  }
  return rows;
}

}  // namespace pelimo
