/*
 * Shows the removal progress dialog and starts the removal from a one-shot timer once the dialog
 * is up, then keeps the dialog open until the user closes it after removal has finished. The
 * removal's per-file questions go to dialog 111 unless the services supply a confirmation, and its
 * messages go to the services' prompts or to message boxes owned by the progress dialog. The
 * Uninstaller object lives on RunUninstaller's stack and is reached from the dialog procedure
 * through DWLP_USER.
 */
#include "setup/win32/uninstaller.h"

#include <memory>
#include <optional>

#include "platform/win32/wide.h"
#include "setup/removal.h"
#include "ui/win32/base/app_error.h"
#include "setup/win32/dialog_font.h"
#include "setup/win32/message_boxes.h"
#include "setup/win32/resource.h"

namespace pelimo::setup::win32 {
namespace {

using pelimo::win32::ToWide;

// The one-shot timer that starts the removal 300 ms after the progress dialog opens.
constexpr UINT_PTR kStartTimer = 1;

// Carries the question text to ConfirmProc as the dialog's creation parameter; it lives on Ask's
// stack for as long as the dialog is open.
struct ConfirmState {
  std::wstring text;
};

INT_PTR CALLBACK ConfirmProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  return pelimo::win32::GuardHandler([&]() -> INT_PTR {
    switch (message) {
      case WM_INITDIALOG: {
        UseJapaneseDialogFont(dialog);
        // lparam is the ConfirmState that Ask passed to DialogBoxParamW.
        const auto* state = reinterpret_cast<const ConfirmState*>(lparam);
        ::SendDlgItemMessageW(dialog, IDC_CONFIRM_ICON, STM_SETICON,
                              reinterpret_cast<WPARAM>(::LoadIconW(nullptr, IDI_QUESTION)), 0);
        ::SetDlgItemTextW(dialog, IDC_CONFIRM_TEXT, state->text.c_str());
        ::SetFocus(::GetDlgItem(dialog, IDNO));
        return FALSE;  // the focus is set
      }
      case WM_COMMAND:
        switch (LOWORD(wparam)) {
          case IDYES:
          case IDNO:
          case IDCANCEL:
          // The pressed button's ID becomes the dialog's result, which Ask maps to an answer;
          // closing the box arrives as IDCANCEL.
          case IDC_DELETE_ALL:
            ::EndDialog(dialog, LOWORD(wparam));
            return TRUE;
          default:
            return FALSE;
        }
      default:
        return FALSE;
    }
  }, INT_PTR{FALSE});
}

class Uninstaller {
 public:
  Uninstaller(HINSTANCE instance, const SetupProduct& product, const SetupServices& services)
      : instance_(instance), product_(product), services_(services), boxes_(product.info.Title) {}

  // Blocks in the dialog's own message loop until EndDialog, which Proc calls only after the
  // removal is done.
  bool Run() {
    ::DialogBoxParamW(instance_, MAKEINTRESOURCEW(IDD_UNINSTALL_PROGRESS), nullptr, &Proc,
                      reinterpret_cast<LPARAM>(this));
    return removed_;
  }

 private:
  // WM_INITDIALOG stores the Uninstaller pointer in DWLP_USER before it is read; messages that
  // arrive before that find null and go unhandled.
  static INT_PTR CALLBACK Proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    return pelimo::win32::GuardHandler([&]() -> INT_PTR {
      if (message == WM_INITDIALOG) ::SetWindowLongPtrW(dialog, DWLP_USER, lparam);
      auto* self = reinterpret_cast<Uninstaller*>(::GetWindowLongPtrW(dialog, DWLP_USER));
      if (self == nullptr) return FALSE;
      switch (message) {
        case WM_INITDIALOG:
          UseJapaneseDialogFont(dialog);
          ::SetWindowTextW(dialog, UninstallerCaption(self->product_.info).c_str());
          ::SetTimer(dialog, kStartTimer, 300, nullptr);
          return TRUE;
        case WM_TIMER:
          if (wparam != kStartTimer) return FALSE;
          // Once only: the confirmations below run their own message loops, where this timer
          // would fire again.
          ::KillTimer(dialog, kStartTimer);
          self->Remove(dialog);
          return TRUE;
        case WM_COMMAND:
          // Until the removal is done, IDCANCEL and WM_CLOSE are swallowed by returning TRUE, so
          // the dialog cannot be closed in the middle of a removal.
          if (LOWORD(wparam) == IDCANCEL && self->done_) {
            ::EndDialog(dialog, IDCANCEL);
          }
          return TRUE;
        case WM_CLOSE:
          if (self->done_) ::EndDialog(dialog, IDCANCEL);
          return TRUE;
        default:
          return FALSE;
      }
    }, INT_PTR{FALSE});
  }

  // Runs the whole removal inside one timer message; the dialog's other messages are handled only
  // while a question or message box has its own loop running.
  void Remove(HWND dialog) {
    ::SetForegroundWindow(dialog);
    // Without prompts from the services, the message boxes are owned by this dialog so that they
    // come up in front of it.
    Prompts* prompts = services_.prompts;
    if (prompts == nullptr) {
      boxes_.SetOwner(dialog);
      prompts = &boxes_;
    }
    // Made on every run but used only when the services give no confirmation; it lives until
    // Remove returns, as long as the removal does.
    DeleteConfirmDialog dialogConfirm(instance_, dialog);
    DeleteConfirmation& confirm = services_.confirm != nullptr ? *services_.confirm : dialogConfirm;
    Removal removal(product_.info, product_.place, product_.shell, *services_.files,
                    *services_.registry, *services_.links, *prompts, confirm);
    // removed_ is what Run returns once the user has closed the dialog; FinalText also gets it to
    // choose the report shown.
    removed_ = removal.RemoveInstallation();
    ::SetDlgItemTextW(dialog, IDC_REMOVE_TEXT, ToWide(removal.FinalText(removed_)).c_str());
    // From here on, Close and the window's close box end the dialog.
    done_ = true;
    // Close is enabled and focused, and the dialog is brought to the front again, since questions
    // asked during removal may have taken the foreground.
    HWND close = ::GetDlgItem(dialog, IDCANCEL);
    ::EnableWindow(close, TRUE);
    ::SetFocus(close);
    ::SetForegroundWindow(dialog);
  }

  HINSTANCE instance_;
  // The product and services are held by reference, so they must outlive the Uninstaller;
  // RunUninstaller keeps both alive for the whole run.
  const SetupProduct& product_;
  const SetupServices& services_;
  SetupMessageBoxes boxes_;
  bool removed_ = false;
  bool done_ = false;
};

}  // namespace

// Shows dialog 111 modally over the owner and maps its result; closing the box, or any result not
// listed, counts as cancel.
DeleteAnswer DeleteConfirmDialog::Ask(const std::string& text) {
  ConfirmState state{ToWide(text)};
  switch (::DialogBoxParamW(instance_, MAKEINTRESOURCEW(IDD_DELETE_CONFIRM), owner_, &ConfirmProc,
                            reinterpret_cast<LPARAM>(&state))) {
    case IDYES: return DeleteAnswer::kYes;
    case IDC_DELETE_ALL: return DeleteAnswer::kAll;
    case IDNO: return DeleteAnswer::kNo;
    default: return DeleteAnswer::kCancel;
  }
}

// Example: the title Pelimo gives "Pelimoの削除".
std::wstring UninstallerCaption(const SetupInfo& info) { return ToWide(info.Title + "の削除"); }

bool RunUninstaller(HINSTANCE instance, const SetupProduct& product, const SetupServices& services) {
  Uninstaller uninstaller(instance, product, services);
  return uninstaller.Run();
}

}  // namespace pelimo::setup::win32
