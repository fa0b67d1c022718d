// TFormUpdate, "最新バージョンチェック": the window of the update download. Every decision is
// net::UpdateDownload's; this class draws the question, the gauge and the byte counts, and
// pumps messages between chunks so that the window stays alive and the cancel button works.
//
// The pump is a nested message loop. Nothing may start a check inside it: the caller
// (autoupdateClick) stops MailTimer and names the dialog in OpenDialogName before it opens
// it, and the character, the dialog's owner, takes no clicks while it runs.
#pragma once

#include <windows.h>

#include "core/app/prompts.h"
#include "net/update_download.h"
#include "ui/win32/base/modal_dialog.h"

namespace pelimo {

class TFormUpdate final : public win32::ModalDialog, private net::UpdateDialogView {
 public:
  enum : int { kMemo = 1101, kBtnYes, kBtnNo, kGauge, kLblSize };

  TFormUpdate(const net::NetContext& net, net::UpdateState& update, Prompts& prompts,
              net::SetupStarter& starter);

  const net::UpdateDownload& download() const { return download_; }

 protected:
  std::span<const win32::ControlSpec> Controls() const override;
  void OnInit() override;
  void OnOk() override;
  void OnCancel() override;
  bool OnCommand(int id, int code) override;

 private:
  // net::UpdateDialogView
  void ShowChecking() override;
  void ShowDownloading() override;
  void HideAnimation() override;
  void ShowProgress(std::uint64_t received, std::uint64_t total) override;
  void PumpMessages() override;
  void Close() override;

  void Show(int id, bool visible);

  net::UpdateDownload download_;
  bool started_ = false;
};

}  // namespace pelimo
