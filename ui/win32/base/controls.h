// A page's or dialog's child controls as a table: kind, control id, caption, rectangle (in
// pixels of the client area). CreateControls makes them all in the program's Japanese font.
//
//   enum : int { kEdtID = 1001, kChkSiyou, kBtnSansyo };
//   constexpr win32::ControlSpec kAccountControls[] = {
//       {win32::ControlKind::kLabel, 0, "識別名（なんでもOK）", {8, 8, 160, 24}},
//       {win32::ControlKind::kEdit, kEdtID, "", {168, 6, 360, 28}},
//       {win32::ControlKind::kCheckBox, kChkSiyou, "このアカウントを一時的停止する", {8, 36, 300, 56}},
//       {win32::ControlKind::kButton, kBtnSansyo, "参照", {368, 6, 420, 28}},
//   };
//   win32::CreateControls(hwnd(), kAccountControls);
//
// Radio buttons of one group follow each other in the table; the first of a group is
// RadioFirst (it starts a new tab-stop group). Captions are UTF-8.
#pragma once

#include <windows.h>

#include <span>
#include <string>
#include <string_view>

namespace pelimo::win32 {

enum class ControlKind {
  kLabel,
  kEdit,
  kPassword,      // an edit that shows "*"
  kMultiLineEdit,
  kNumber,        // an edit that takes digits only
  kButton,
  kDefaultButton,
  kCheckBox,
  kRadioFirst,
  kRadio,
  kGroupBox,
  kComboList,     // drop-down list, choose only
  kComboEdit,     // drop-down with an edit
  kListBox,
  kTrackBar,
  kUpDown,        // attaches to the control created just before it
};

struct ControlSpec {
  ControlKind kind;
  int id;
  const char* caption;
  RECT rect;
  DWORD extraStyle = 0;
};

// Creates every control of `table` as a child of `parent` and gives each the UI font.
// Returns false if one could not be made (the others are still there).
bool CreateControls(HWND parent, std::span<const ControlSpec> table);

// Thin helpers over controls by id; logic-free so pages stay readable.
std::string ControlText(HWND parent, int id);
void SetControlText(HWND parent, int id, std::string_view utf8);
bool IsChecked(HWND parent, int id);
void SetChecked(HWND parent, int id, bool checked);
int ComboIndex(HWND parent, int id);  // -1: nothing chosen
void SetComboIndex(HWND parent, int id, int index);
void AddComboItem(HWND parent, int id, std::string_view utf8);
int TrackBarPosition(HWND parent, int id);
void SetTrackBarPosition(HWND parent, int id, int position);
void EnableControl(HWND parent, int id, bool enabled);

// A window's text (a control's, a caption), UTF-16 as the system keeps it.
std::wstring WindowText(HWND window);
// A child window's rectangle in its parent's client coordinates.
RECT ChildRect(HWND parent, HWND child);
// True when the window has WS_VISIBLE (whether or not its parent shows).
bool IsShown(HWND window);

}  // namespace pelimo::win32
