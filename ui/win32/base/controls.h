// A page's or dialog's child controls as a table: kind, control id, caption, rectangle (in
// pixels of the client area). CreateControls makes them all in the program's Japanese font.
//
//   enum : int { kEdtID = 1001, kChkSiyou, kBtnSansyo };
//   constexpr win32::ControlSpec kAccountControls[] = {
//       {win32::ControlKind::Label, 0, "識別名（なんでもOK）", {8, 8, 160, 24}},
//       {win32::ControlKind::Edit, kEdtID, "", {168, 6, 360, 28}},
//       {win32::ControlKind::CheckBox, kChkSiyou, "このアカウントを一時的停止する", {8, 36, 300, 56}},
//       {win32::ControlKind::Button, kBtnSansyo, "参照", {368, 6, 420, 28}},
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
  Label,
  Edit,
  Password,      // an edit that shows "*"
  MultiLineEdit,
  Number,        // an edit that takes digits only
  Button,
  DefaultButton,
  CheckBox,
  RadioFirst,
  Radio,
  GroupBox,
  ComboList,     // drop-down list, choose only
  ComboEdit,     // drop-down with an edit
  ListBox,
  TrackBar,
  UpDown,        // attaches to the control created just before it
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

}  // namespace pelimo::win32
