/*
 * Creates child controls from a table of specs and wraps the Win32 calls that read and set their
 * text, checks, selections and positions, each addressed by parent window and control id,
 * converting between UTF-8 and wide strings. ClassOf maps each ControlKind to a window class and
 * styles; CreateControls adds WS_CHILD, WS_VISIBLE and the spec's extra style and hands every
 * control the shared UI font.
 */
#include "ui/win32/base/controls.h"

#include <commctrl.h>

#include "ui/win32/base/japanese_font.h"
#include "ui/win32/base/window.h"
#include "platform/win32/wide.h"

namespace pelimo::win32 {
namespace {

struct Made {
  const wchar_t* className;
  DWORD style;
  DWORD exStyle;
};

// Labels, group boxes, up-downs and plain radios take no tab stop; only kRadioFirst starts a
// group, so the kRadio buttons after it join that group.
Made ClassOf(ControlKind kind) {
  constexpr DWORD kEdit = WS_TABSTOP | ES_AUTOHSCROLL;
  switch (kind) {
    case ControlKind::kLabel: return {L"STATIC", SS_LEFT | SS_NOPREFIX, 0};
    case ControlKind::kEdit: return {L"EDIT", kEdit, WS_EX_CLIENTEDGE};
    case ControlKind::kPassword: return {L"EDIT", kEdit | ES_PASSWORD, WS_EX_CLIENTEDGE};
    case ControlKind::kMultiLineEdit:
      return {L"EDIT", WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL, WS_EX_CLIENTEDGE};
    case ControlKind::kNumber: return {L"EDIT", kEdit | ES_NUMBER, WS_EX_CLIENTEDGE};
    case ControlKind::kButton: return {L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, 0};
    case ControlKind::kDefaultButton: return {L"BUTTON", WS_TABSTOP | BS_DEFPUSHBUTTON, 0};
    case ControlKind::kCheckBox: return {L"BUTTON", WS_TABSTOP | BS_AUTOCHECKBOX, 0};
    case ControlKind::kRadioFirst: return {L"BUTTON", WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 0};
    case ControlKind::kRadio: return {L"BUTTON", BS_AUTORADIOBUTTON, 0};
    case ControlKind::kGroupBox: return {L"BUTTON", BS_GROUPBOX, 0};
    case ControlKind::kComboList: return {L"COMBOBOX", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0};
    case ControlKind::kComboEdit: return {L"COMBOBOX", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL, 0};
    case ControlKind::kListBox:
      return {L"LISTBOX", WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, WS_EX_CLIENTEDGE};
    case ControlKind::kTrackBar: return {TRACKBAR_CLASSW, WS_TABSTOP | TBS_HORZ | TBS_AUTOTICKS, 0};
    case ControlKind::kUpDown:
      return {UPDOWN_CLASSW, UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS | UDS_NOTHOUSANDS, 0};
  }
  // An unknown kind makes a plain STATIC with no styles.
  return {L"STATIC", 0, 0};
}

}  // namespace

bool CreateControls(HWND parent, std::span<const ControlSpec> table) {
  // The common control classes are registered once per process, on the first call; the result is
  // not used.
  static const bool commonControls = [] {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_BAR_CLASSES | ICC_UPDOWN_CLASS};
    return ::InitCommonControlsEx(&controls) != FALSE;
  }();
  (void)commonControls;
  bool all = true;
  const HFONT font = UiFont();
  for (const ControlSpec& spec : table) {
    const Made made = ClassOf(spec.kind);
    const RECT& r = spec.rect;
    // A drop-down's height is that of its open list.
    const int height = (spec.kind == ControlKind::kComboList || spec.kind == ControlKind::kComboEdit)
                           ? (r.bottom - r.top) * 8
                           : r.bottom - r.top;
    const HWND control = ::CreateWindowExW(
        made.exStyle, made.className, win32::ToWide(spec.caption != nullptr ? spec.caption : "").c_str(),
        WS_CHILD | WS_VISIBLE | made.style | spec.extraStyle, r.left, r.top, r.right - r.left, height, parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(spec.id)), ModuleInstance(), nullptr);
    if (control == nullptr) {
      // A failed control is skipped and the rest are still made; false only says at least one is
      // missing.
      all = false;
      continue;
    }
    ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  }
  return all;
}

std::string ControlText(HWND parent, int id) {
  const HWND control = ::GetDlgItem(parent, id);
  // A missing control reads as empty text, the same as an empty one.
  if (control == nullptr) return {};
  return win32::ToUtf8(WindowText(control));
}

void SetControlText(HWND parent, int id, std::string_view utf8) {
  ::SetDlgItemTextW(parent, id, win32::ToWide(utf8).c_str());
}

// An indeterminate check box counts as unchecked.
bool IsChecked(HWND parent, int id) { return ::IsDlgButtonChecked(parent, id) == BST_CHECKED; }

void SetChecked(HWND parent, int id, bool checked) {
  ::CheckDlgButton(parent, id, checked ? BST_CHECKED : BST_UNCHECKED);
}

int ComboIndex(HWND parent, int id) {
  const LRESULT index = ::SendDlgItemMessageW(parent, id, CB_GETCURSEL, 0, 0);
  // No selection becomes -1, which StoreControl takes as leaving the field alone.
  return index == CB_ERR ? -1 : static_cast<int>(index);
}

void SetComboIndex(HWND parent, int id, int index) {
  ::SendDlgItemMessageW(parent, id, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void AddComboItem(HWND parent, int id, std::string_view utf8) {
  const std::wstring text = win32::ToWide(utf8);
  ::SendDlgItemMessageW(parent, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

int TrackBarPosition(HWND parent, int id) {
  return static_cast<int>(::SendDlgItemMessageW(parent, id, TBM_GETPOS, 0, 0));
}

// TRUE redraws the track bar at its new position.
void SetTrackBarPosition(HWND parent, int id, int position) {
  ::SendDlgItemMessageW(parent, id, TBM_SETPOS, TRUE, position);
}

void EnableControl(HWND parent, int id, bool enabled) {
  ::EnableWindow(::GetDlgItem(parent, id), enabled ? TRUE : FALSE);
}

std::wstring WindowText(HWND window) {
  const int length = ::GetWindowTextLengthW(window);
  // One extra character for the terminator GetWindowTextW writes: a length of 5 makes a
  // 6-character buffer.
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const int got = ::GetWindowTextW(window, text.data(), length + 1);
  // Trimmed to the characters actually copied, so the terminator drops off and a failed read (0)
  // gives empty text.
  text.resize(static_cast<std::size_t>(got > 0 ? got : 0));
  return text;
}

RECT ChildRect(HWND parent, HWND child) {
  RECT r{};
  ::GetWindowRect(child, &r);
  ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// Reads the style bit alone, so a control counts as shown even while its parent is hidden.
bool IsShown(HWND window) { return (::GetWindowLongW(window, GWL_STYLE) & WS_VISIBLE) != 0; }

}  // namespace pelimo::win32
