/*
 * Builds the password prompt from one of two control tables that differ only in the edit's kind,
 * picked by the masked flag. OnInit sets the mask character and removes the system menu. OnOk
 * copies the edit's text before ending the dialog with IDOK.
 */
#include "ui/win32/settings/form_password.h"

namespace pelimo {
namespace {

using win32::ControlKind;
using win32::ControlSpec;

// The prompt has no title-bar buttons: Escape or キャンセル answer it.
constexpr ControlSpec kMaskedControls[] = {
    {ControlKind::kLabel, 0, "パスワード", {16, 18, 96, 36}},
    {ControlKind::kPassword, TFormPassWord::kEditPassWord, "", {100, 14, 292, 38}},
    {ControlKind::kDefaultButton, IDOK, "OK", {112, 54, 196, 82}},
    {ControlKind::kButton, IDCANCEL, "キャンセル", {204, 54, 292, 82}},
};
// Same layout as the masked table, but with a plain edit so the typed password stays readable.
constexpr ControlSpec kPlainControls[] = {
    {ControlKind::kLabel, 0, "パスワード", {16, 18, 96, 36}},
    {ControlKind::kEdit, TFormPassWord::kEditPassWord, "", {100, 14, 292, 38}},
    {ControlKind::kDefaultButton, IDOK, "OK", {112, 54, 196, 82}},
    {ControlKind::kButton, IDCANCEL, "キャンセル", {204, 54, 292, 82}},
};

}  // namespace

TFormPassWord::TFormPassWord(bool masked)
    : ModalDialog(L"パスワード入力", {308, 96}, win32::DialogPlacement::kCentreOnScreen),
      masked_(masked) {}

std::span<const win32::ControlSpec> TFormPassWord::Controls() const {
  if (masked_) return kMaskedControls;
  return kPlainControls;
}

void TFormPassWord::OnInit() {
  // The masked edit is also given '*' explicitly as its password character.
  if (masked_) ::SendDlgItemMessageW(hwnd(), kEditPassWord, EM_SETPASSWORDCHAR, L'*', 0);
  // No close box, no system menu: the two buttons are the only ways out.
  const LONG_PTR style = ::GetWindowLongPtrW(hwnd(), GWL_STYLE);
  ::SetWindowLongPtrW(hwnd(), GWL_STYLE, style & ~WS_SYSMENU);
  ::SetWindowPos(hwnd(), nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
}

// Only this path fills EnteredText_, so a cancelled prompt reports the empty string it started
// with.
void TFormPassWord::OnOk() {
  EnteredText_ = win32::ControlText(hwnd(), kEditPassWord);
  EndModal(IDOK);
}

}  // namespace pelimo
