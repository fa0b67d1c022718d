// TFormVersion, "バージョン情報": the banner, the version text, the maker's web-site address
// (a click opens it in the browser and closes the dialog), the copyright line and OK.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "platform/win32/handles.h"
#include "ui/win32/base/modal_dialog.h"

namespace pelimo {

class TFormVersion final : public win32::ModalDialog {
 public:
  enum : int { kMemoVer = 1201, kLblURL, kStatusBar1 };

  // `openAddress` opens a web address with the shell.
  explicit TFormVersion(std::function<void(const std::string&)> openAddress);

 protected:
  std::span<const win32::ControlSpec> Controls() const override;
  void OnInit() override;
  bool OnCommand(int id, int code) override;
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  void lblURLClick();
  void PaintBanner(HDC dc);

  std::function<void(const std::string&)> openAddress_;
  win32::ScopedFont memoFont_;
  win32::ScopedFont linkFont_;
  win32::ScopedFont bannerFont_;
  win32::ScopedBrush white_;
};

}  // namespace pelimo
