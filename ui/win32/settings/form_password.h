// TFormPassWord "パスワード入力": one question for a password. The settings gate asks it
// masked; the account tabs' "見ながら入力" buttons ask it in the clear, so a password can be
// typed where it can be read.
//
//   TFormPassWord prompt(/*masked=*/true);
//   prompt.ShowModal(owner);
//   if (prompt.EnteredText() == expected) ...
#pragma once

#include <string>

#include "ui/win32/base/modal_dialog.h"

namespace pelimo {

class TFormPassWord final : public win32::ModalDialog {
 public:
  enum : int { kEditPassWord = 1101 };

  explicit TFormPassWord(bool masked);

  // Empty until OK is pressed (Cancel and Escape leave it empty).
  const std::string& EnteredText() const { return EnteredText_; }

 protected:
  std::span<const win32::ControlSpec> Controls() const override;
  void OnInit() override;
  void OnOk() override;

 private:
  bool masked_;
  std::string EnteredText_;
};

}  // namespace pelimo
