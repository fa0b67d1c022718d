/*
 * The dialog view for the update download, laid out from a fixed control table plus a progress
 * gauge created by hand. The buttons, Enter and Escape are handed to net::UpdateDownload. That
 * object calls back through the view methods to switch the dialog between asking, checking and
 * downloading, to report bytes received, and to pump messages between chunks. `started_` makes
 * sure Yes starts the download only once.
 */
#include "ui/win32/update/form_update.h"

#include <commctrl.h>

#include "ui/win32/base/controls.h"
#include "ui/win32/base/japanese_font.h"
#include "platform/win32/wide.h"

namespace pelimo {
namespace {

constexpr SIZE kClientSize{307, 129};

// The size label starts out empty and is hidden in OnInit until a download begins.
constexpr win32::ControlSpec kControls[] = {
    {win32::ControlKind::kLabel, TFormUpdate::kMemo, net::kUpdateQuestion, {8, 24, 299, 48}, SS_CENTER},
    {win32::ControlKind::kLabel, TFormUpdate::kLblSize, "", {12, 50, 295, 68}, SS_RIGHT},
    {win32::ControlKind::kDefaultButton, TFormUpdate::kBtnYes, net::kUpdateYesCaption, {52, 86, 148, 114}},
    {win32::ControlKind::kButton, TFormUpdate::kBtnNo, net::kUpdateNoCaption, {160, 86, 256, 114}},
};

}  // namespace

TFormUpdate::TFormUpdate(const net::NetContext& net, net::UpdateState& update, Prompts& prompts,
                         net::SetupStarter& starter)
    : ModalDialog(win32::ToWide(net::kUpdateCaption), kClientSize, win32::DialogPlacement::kCentreOnScreen),
      download_(*this, prompts, starter, net, update) {}

std::span<const win32::ControlSpec> TFormUpdate::Controls() const { return kControls; }

// The gauge is created without WS_VISIBLE and shares the question's spot. It only appears in
// ShowDownloading, after ShowChecking has hidden the question.
void TFormUpdate::OnInit() {
  // The gauge is a common control the table does not know; blue, as the program always drew it.
  const HWND gauge = ::CreateWindowExW(0, PROGRESS_CLASSW, nullptr, WS_CHILD | PBS_SMOOTH, 12, 24, 283, 20,
                                       hwnd(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(kGauge)),
                                       win32::ModuleInstance(), nullptr);
  ::SendMessageW(gauge, PBM_SETBARCOLOR, 0, RGB(0, 0, 255));
  Show(kLblSize, false);
}

void TFormUpdate::Show(int id, bool visible) {
  // Ids that have no control are ignored.
  if (const HWND control = ::GetDlgItem(hwnd(), id)) ::ShowWindow(control, visible ? SW_SHOW : SW_HIDE);
}

bool TFormUpdate::OnCommand(int id, int code) {
  // Only clicks count; any other notification goes back to the base dialog.
  if (code != BN_CLICKED) return false;
  if (id == kBtnYes) {
    OnOk();
    return true;
  }
  if (id == kBtnNo) {
    download_.btnNoClick();
    return true;
  }
  return false;
}

void TFormUpdate::OnOk() {
  // Enter starts the update once; later it means nothing.
  if (started_) return;
  // Set before the call, so an Enter pumped during the download finds it already true.
  started_ = true;
  download_.btnYESClick();
}

// Escape and the close box reach the download as an Escape key press, which leaves the download to
// decide what they mean.
void TFormUpdate::OnCancel() { download_.FormKeyDown(net::kKeyEscape); }

// Yes is disabled and hidden and No is disabled, so neither can be clicked while checking. The
// window is then repainted at once, since no message loop runs before the check.
void TFormUpdate::ShowChecking() {
  win32::EnableControl(hwnd(), kBtnYes, false);
  Show(kBtnYes, false);
  win32::EnableControl(hwnd(), kBtnNo, false);
  Show(kMemo, false);
  ::UpdateWindow(hwnd());
}

// Once the download starts, No becomes an enabled cancel button with the focus, and the gauge
// starts from empty.
void TFormUpdate::ShowDownloading() {
  Show(kGauge, true);
  Show(kLblSize, true);
  win32::EnableControl(hwnd(), kBtnNo, true);
  win32::SetControlText(hwnd(), kBtnNo, net::kUpdateCancelCaption);
  ::SetFocus(::GetDlgItem(hwnd(), kBtnNo));
  ShowProgress(0, 0);
}

void TFormUpdate::HideAnimation() {
  // The download shows its progress in the gauge and the caption; there is no animation.
}

// Example: total 3,000,000 and received 1,500,000 give a range of 2929 and a position of 1464.
void TFormUpdate::ShowProgress(std::uint64_t received, std::uint64_t total) {
  const HWND gauge = ::GetDlgItem(hwnd(), kGauge);
  // The gauge counts in 32-bit steps: kilobytes keep any package in range.
  ::SendMessageW(gauge, PBM_SETRANGE32, 0, static_cast<LPARAM>(total / 1024));
  ::SendMessageW(gauge, PBM_SETPOS, static_cast<WPARAM>(received / 1024), 0);
  ::UpdateWindow(gauge);
  // The size label and the window caption both show the same counts.
  win32::SetControlText(hwnd(), kLblSize, net::ProgressSizeText(received, total));
  ::SetWindowTextW(hwnd(), win32::ToWide(net::ProgressCaption(received, total)).c_str());
}

void TFormUpdate::PumpMessages() {
  MSG msg;
  // Drains every message that is waiting and returns when the queue is empty, so the download can
  // read its next chunk.
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // The program is ending: the outer loop must see it too.
      ::PostQuitMessage(static_cast<int>(msg.wParam));
      // Posting WM_QUIT again puts it back on the queue, and the caller's outer loop can then end
      // the program.
      return;
    }
    // Gives the dialog its keyboard handling (Tab, Enter, Escape) while it runs inside this loop.
    if (hwnd() != nullptr && ::IsDialogMessageW(hwnd(), &msg)) continue;
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
}

// Ends the modal loop with IDCANCEL, the result the dialog returns when the download closes it.
void TFormUpdate::Close() { EndModal(IDCANCEL); }

}  // namespace pelimo
