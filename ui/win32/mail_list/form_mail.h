// TFormMail "メールの内容": the read-only viewer of one message's text. A rich edit fills the
// window; addresses in the text are detected, and a left click opens one only when
// LinkToOpen allows it (web pages and mail, never programs or local files). It stays on top
// and is centred on its owner; modal.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "ui/win32/base/modal_dialog.h"

namespace pelimo {

// Hands an address to the shell ("open"). Replaceable so that tests see what would open.
using LinkOpener = std::function<void(const std::string& address)>;
void OpenWithShell(const std::string& address);

class TFormMail : public win32::ModalDialog {
 public:
  TFormMail(std::string text, LinkOpener openLink);

  // The rich edit, for tests.
  HWND MemoMail() const { return memo_; }

 protected:
  void OnInit() override;
  bool OnNotify(const NMHDR& header, LRESULT& result) override;
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  void Layout();

  std::string text_;
  LinkOpener openLink_;
  HWND memo_ = nullptr;
  HWND status_ = nullptr;
  HFONT font_ = nullptr;
};

}  // namespace pelimo
