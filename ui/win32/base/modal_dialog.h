// A modal dialog window of the program's own class: controls from a table, Escape and the
// close box cancel, Enter is OK, centred on its owner (or the screen), the owner disabled
// while it runs and enabled again before the dialog goes away, and its own message loop.
//
//   class TFormPassWord : public win32::ModalDialog {
//    public:
//     TFormPassWord() : ModalDialog(L"パスワード", {280, 120}) {}
//    protected:
//     std::span<const win32::ControlSpec> Controls() const override { return kControls; }
//     void OnInit() override { ... }          // controls exist, fill them
//     void OnOk() override { if (valid) EndModal(IDOK); }
//     bool OnCommand(int id, int code) override { ... }
//   };
//   TFormPassWord dialog;
//   if (dialog.ShowModal(owner) == IDOK) ...
//
// The loop is a nested message loop: timers and clicks of other windows run inside it, and
// so may another modal dialog. Each dialog ends only its own loop; a WM_QUIT that arrives
// meanwhile ends the dialog and is posted again for the outer loop. Code that must not start
// while any dialog runs asks OpenModalCount().
#pragma once

#include <windows.h>

#include <span>
#include <string>

#include "ui/win32/base/controls.h"
#include "ui/win32/base/window.h"

namespace pelimo::win32 {

enum class DialogPlacement { kCentreOnOwner, kCentreOnScreen };

class ModalDialog : public Window {
 public:
  // Runs the dialog; returns what EndModal was given (IDCANCEL for Escape and the close box),
  // or -1 when the window could not be made or the dialog is already running.
  int ShowModal(HWND owner);
  void EndModal(int result);
  bool Running() const { return running_; }

  // Modal dialogs of this class running in the thread right now, nested ones included.
  static int OpenModalCount();

 protected:
  ModalDialog(std::wstring caption, SIZE clientSize,
              DialogPlacement placement = DialogPlacement::kCentreOnOwner);

  virtual std::span<const ControlSpec> Controls() const { return {}; }
  virtual void OnInit() {}
  virtual void OnOk() { EndModal(IDOK); }
  virtual void OnCancel() { EndModal(IDCANCEL); }
  // Button clicks and other control notifications; true when handled.
  virtual bool OnCommand(int id, int code);
  virtual bool OnNotify(const NMHDR& header, LRESULT& result);

  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
  void OnWindowGone() override;

 private:
  void Centre(HWND owner);

  std::wstring caption_;
  SIZE clientSize_;
  DialogPlacement placement_;
  bool running_ = false;
  bool ended_ = false;
  int result_ = IDCANCEL;
};

// Centres `window` on `reference` (the screen's work area when null or hidden), kept inside
// the work area of the monitor it lands on.
void CentreWindow(HWND window, HWND reference);

}  // namespace pelimo::win32
