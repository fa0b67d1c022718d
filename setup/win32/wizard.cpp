/*
 * Runs the install wizard as a property sheet of up to three pages: the install folder, the
 * shortcut choices (left out for a resident program) and the copying page. One Wizard object,
 * reached from each page through DWLP_USER, holds the product whose install folder the folder page
 * updates, the shortcut choices, and the InstallRun that the copying page makes on its first
 * activation. The copying page drives the run one step per posted message behind a progress bar,
 * and Finish starts installed entry 1 and opens the Open file. Every page allows only Next, with
 * Back hidden.
 */
#include "setup/win32/wizard.h"

#include <commctrl.h>
#include <commdlg.h>
#include <prsht.h>

#include <memory>
#include <optional>

#include "platform/win32/wide.h"
#include "ui/win32/base/app_error.h"
#include "ui/win32/base/modal_dialog.h"
#include "setup/win32/dialog_font.h"
#include "setup/win32/message_boxes.h"
#include "setup/win32/resource.h"

namespace pelimo::setup::win32 {
namespace {

using pelimo::win32::ToUtf8;
using pelimo::win32::ToWide;

// Posted to the copying page to run one step of the install; wParam carries the step's index,
// starting at 0.
constexpr UINT kRunStep = WM_APP + 1;  // wParam: the step to run
// One-shot timer: the copying page posts its first step 300 ms after it becomes active.
constexpr UINT_PTR kStartTimer = 1;
// The sheet's own buttons.
constexpr int kBackButton = 0x3023;
// With 0x3023 for Back, these are the control IDs of the sheet's own buttons, whose texts
// OnlyForward replaces.
constexpr int kNextButton = 0x3024;
constexpr int kFinishButton = 0x3025;

class Wizard {
 public:
  Wizard(SetupProduct& product, const SetupServices& services)
      : product_(product), services_(services), boxes_(product.info.Title) {}

  bool Run(HINSTANCE instance) {
    const std::wstring caption = WizardCaption(product_.info);
    PROPSHEETPAGEW pages[3] = {};
    // The three arrays line up by index; pages[] is filled without gaps, so count ends at 3, or at
    // 2 for a resident program, and the sheet gets only those pages.
    const int templates[3] = {IDD_PAGE_FOLDER, IDD_PAGE_SHORTCUTS, IDD_PAGE_COPYING};
    const DLGPROC procedures[3] = {&FolderPage, &ShortcutPage, &CopyingPage};
    int count = 0;
    for (int i = 0; i < 3; ++i) {
      if (product_.info.resident && templates[i] == IDD_PAGE_SHORTCUTS) continue;
      PROPSHEETPAGEW& page = pages[count++];
      page.dwSize = sizeof page;
      page.dwFlags = PSP_USETITLE;
      page.hInstance = instance;
      page.pszTemplate = MAKEINTRESOURCEW(templates[i]);
      page.pfnDlgProc = procedures[i];
      // Every page carries the wizard caption as its title; caption is a local of Run, so it
      // outlives PropertySheetW.
      page.pszTitle = caption.c_str();
      // Each page's lParam carries the Wizard, which Of stores in the page at WM_INITDIALOG.
      page.lParam = reinterpret_cast<LPARAM>(this);
    }
    PROPSHEETHEADERW header = {};
    header.dwSize = sizeof header;
    // PSH_USECALLBACK gets SheetMade called while the sheet is made, so that its font can be
    // fixed.
    header.dwFlags = PSH_PROPSHEETPAGE | PSH_WIZARD | PSH_NOAPPLYNOW | PSH_USEICONID | PSH_USECALLBACK;
    header.pfnCallback = &SheetMade;
    header.hInstance = instance;
    header.pszIcon = MAKEINTRESOURCEW(IDI_SETUP);
    header.pszCaption = caption.c_str();
    header.nPages = static_cast<UINT>(count);
    header.ppsp = pages;
    return ::PropertySheetW(&header) > 0;
  }

 private:
  // The sheet's own buttons carry Japanese texts too (see OnlyForward).
  static int CALLBACK SheetMade(HWND sheet, UINT message, LPARAM) {
    // PSCB_INITIALIZED comes once the sheet window and its buttons exist.
    if (message == PSCB_INITIALIZED) UseJapaneseDialogFont(sheet);
    return 0;
  }

  // At WM_INITDIALOG, lparam is the page's PROPSHEETPAGEW, whose lParam holds the Wizard; it is
  // stored in DWLP_USER, where later messages find it. Messages that arrive before WM_INITDIALOG
  // get null and go unhandled.
  static Wizard* Of(HWND page, UINT message, LPARAM lparam) {
    if (message == WM_INITDIALOG) {
      auto* sheetPage = reinterpret_cast<PROPSHEETPAGEW*>(lparam);
      ::SetWindowLongPtrW(page, DWLP_USER, sheetPage->lParam);
      UseJapaneseDialogFont(page);
    }
    return reinterpret_cast<Wizard*>(::GetWindowLongPtrW(page, DWLP_USER));
  }

  // Prompts from the services come first; otherwise the message boxes are given this page as their
  // owner on each call, so that they sit in front of the wizard.
  Prompts& PromptsFor(HWND owner) {
    if (services_.prompts != nullptr) return *services_.prompts;
    boxes_.SetOwner(owner);
    return boxes_;
  }

  // Each page allows only going on; there is no way back to a page already done.
  // The buttons speak Japanese whatever the system's language: the pages' texts name them.
  static void OnlyForward(HWND page, DWORD buttons) {
    // The page's parent is the property sheet, which owns the buttons.
    HWND sheet = ::GetParent(page);
    ::PropSheet_SetWizButtons(sheet, buttons);
    // Hiding Back, and not only disabling it, leaves no way to return to an earlier page.
    if (HWND back = ::GetDlgItem(sheet, kBackButton)) ::ShowWindow(back, SW_HIDE);
    ::SetDlgItemTextW(sheet, kNextButton, L"次へ(&N) >");
    ::SetDlgItemTextW(sheet, kFinishButton, L"完了");
    ::SetDlgItemTextW(sheet, IDCANCEL, L"キャンセル");
  }

  // In a dialog procedure a notification's result goes into DWLP_MSGRESULT while the procedure
  // returns TRUE; for PSN_WIZNEXT, 0 goes to the next page, -1 stays on this one, and a dialog ID
  // jumps to that page.
  static void Result(HWND page, LONG_PTR value) { ::SetWindowLongPtrW(page, DWLP_MSGRESULT, value); }

  // --- page 100: the install folder ---
  static INT_PTR CALLBACK FolderPage(HWND page, UINT message, WPARAM wparam, LPARAM lparam) {
    return pelimo::win32::GuardHandler([&]() -> INT_PTR {
      Wizard* self = Of(page, message, lparam);
      if (self == nullptr) return FALSE;
      switch (message) {
        case WM_INITDIALOG: {
          // A running main program is asked to close as soon as the first page is made, before any
          // file is touched.
          if (self->services_.closeRunningProgram) self->services_.closeRunningProgram();
          // The sheet is centred, and the edit holds at most 259 characters, so the text and its
          // terminating null fit the 260-character buffer read at PSN_WIZNEXT.
          pelimo::win32::CentreWindow(::GetParent(page), nullptr);
          ::SendDlgItemMessageW(page, IDC_FOLDER_EDIT, EM_LIMITTEXT, 259, 0);
          const std::string text = self->product_.info.Title +
                                   "のインストール先を指定してください。\r\n"
                                   "なるべくインストール先は、変更しないでください。";
          ::SetDlgItemTextW(page, IDC_FOLDER_TEXT, ToWide(text).c_str());
          return TRUE;
        }
        case WM_COMMAND:
          // Only a click on the browse button opens the folder picker.
          if (LOWORD(wparam) == IDC_FOLDER_BROWSE && HIWORD(wparam) == BN_CLICKED) {
            self->BrowseForFolder(page);
            return TRUE;
          }
          return FALSE;
        case WM_NOTIFY: {
          const auto* notify = reinterpret_cast<const NMHDR*>(lparam);
          // On each activation the edit is refilled from installFolder, which holds the proposed
          // folder at first and the accepted folder afterwards.
          if (notify->code == PSN_SETACTIVE) {
            OnlyForward(page, PSWIZB_NEXT);
            ::SetDlgItemTextW(page, IDC_FOLDER_EDIT,
                              ToWide(self->product_.place.installFolder).c_str());
            Result(page, 0);
            return TRUE;
          }
          if (notify->code == PSN_WIZNEXT) {
            wchar_t text[260] = {};
            ::GetDlgItemTextW(page, IDC_FOLDER_EDIT, text, 260);
            const std::optional<std::string> folder =
                AcceptInstallFolder(ToUtf8(text), *self->services_.files, self->PromptsFor(page));
            // When AcceptInstallFolder gives nullopt, the result -1 keeps the user on this page to
            // correct the folder.
            if (!folder) {
              Result(page, -1);
              return TRUE;
            }
            self->product_.place.installFolder = *folder;
            // A resident program has no shortcut page, so the jump goes straight to the copying
            // page; otherwise 0 moves on to the next page.
            Result(page, self->product_.info.resident ? IDD_PAGE_COPYING : 0);
            return TRUE;
          }
          return FALSE;
        }
        default:
          return FALSE;
      }
    }, INT_PTR{FALSE});
  }

  // The older file dialog moves the current folder as the user goes; at OK that is the answer
  // (it is put back afterwards).
  static UINT_PTR CALLBACK PickerHook(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    // lCustData of the OPENFILENAMEW passed at WM_INITDIALOG points to BrowseForFolder's `current`
    // string, which is kept in GWLP_USERDATA.
    if (message == WM_INITDIALOG) {
      ::SetWindowLongPtrW(dialog, GWLP_USERDATA,
                          static_cast<LONG_PTR>(reinterpret_cast<OPENFILENAMEW*>(lparam)->lCustData));
      UseJapaneseDialogFont(dialog);
    } else if (message == WM_COMMAND && LOWORD(wparam) == IDOK) {
      auto* folder = reinterpret_cast<std::wstring*>(::GetWindowLongPtrW(dialog, GWLP_USERDATA));
      wchar_t current[MAX_PATH] = {};
      // At OK, the dialog's current folder is copied into that string; a failed query leaves the
      // string as it was.
      if (folder != nullptr && ::GetCurrentDirectoryW(MAX_PATH, current) != 0) *folder = current;
    }
    // Returning 0 lets the dialog process every message itself, OK included.
    return 0;
  }

  // The older save-file dialog with template 105 shows folders and drives only; the folder
  // it ends in is the answer.
  void BrowseForFolder(HWND page) {
    // The file box starts with a placeholder name; the folder part of the path that comes back is
    // the answer.
    wchar_t file[MAX_PATH] = L"dummy";
    // The picker opens at the root of the Windows folder's drive: "C:\Windows" gives "C:\".
    std::wstring start = ToWide(product_.place.windowsFolder.substr(0, 3));
    OPENFILENAMEW ofn = {};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = page;
    ofn.hInstance = reinterpret_cast<HINSTANCE>(::GetWindowLongPtrW(page, GWLP_HINSTANCE));
    // A double-null-terminated filter list holding a single filter that shows every file.
    ofn.lpstrFilter = L"*.*\0*.*\0";
    ofn.lpstrFile = file;
    ofn.nMaxFile = MAX_PATH;
    ofn.lpstrInitialDir = start.c_str();
    ofn.lpTemplateName = MAKEINTRESOURCEW(IDD_FOLDER_PICKER);
    // Given here too: the dialog replaces its template's caption with its own.
    ofn.lpstrTitle = L"インストール先の選択";
    std::wstring current;
    ofn.Flags = OFN_ENABLETEMPLATE | OFN_ENABLEHOOK | OFN_NOCHANGEDIR | OFN_HIDEREADONLY |
                OFN_NOVALIDATE;
    ofn.lpfnHook = &PickerHook;
    ofn.lCustData = reinterpret_cast<LPARAM>(&current);
    // On cancel or failure the edit keeps its text; either way, the current folder is then set
    // back to the setup folder.
    if (::GetSaveFileNameW(&ofn)) {
      // The folder part of the returned path, or where the dialog stood at OK when the path
      // came back without one.
      std::string chosen = FolderOfPath(ToUtf8(file));
      // Example: "D:\Apps\dummy" gives "D:\Apps\"; a bare "dummy" gives nothing, so the hook's
      // "D:\Apps" is used with a backslash added.
      if (chosen.empty() && !current.empty()) {
        chosen = ToUtf8(current);
        if (!chosen.ends_with('\\')) chosen += '\\';
      }
      if (!chosen.empty()) ::SetDlgItemTextW(page, IDC_FOLDER_EDIT, ToWide(chosen).c_str());
    }
    ::SetCurrentDirectoryW(ToWide(product_.place.setupFolder).c_str());
  }

  // --- page 107: shortcuts ---
  static INT_PTR CALLBACK ShortcutPage(HWND page, UINT message, WPARAM, LPARAM lparam) {
    return pelimo::win32::GuardHandler([&]() -> INT_PTR {
      Wizard* self = Of(page, message, lparam);
      if (self == nullptr) return FALSE;
      switch (message) {
        // By default the startup shortcut is on and the desktop shortcut is off.
        case WM_INITDIALOG:
          ::CheckDlgButton(page, IDC_STARTUP_SHORTCUT, BST_CHECKED);
          ::CheckDlgButton(page, IDC_DESKTOP_SHORTCUT, BST_UNCHECKED);
          return TRUE;
        case WM_NOTIFY: {
          const auto* notify = reinterpret_cast<const NMHDR*>(lparam);
          if (notify->code == PSN_SETACTIVE) {
            OnlyForward(page, PSWIZB_NEXT);
            Result(page, 0);
            return TRUE;
          }
          if (notify->code == PSN_WIZNEXT) {
            // The choices are read on leaving the page; for a resident program this page is never
            // made, so they keep the defaults of InstallRun::Choices.
            self->choices_.startup = ::IsDlgButtonChecked(page, IDC_STARTUP_SHORTCUT) == BST_CHECKED;
            self->choices_.desktop = ::IsDlgButtonChecked(page, IDC_DESKTOP_SHORTCUT) == BST_CHECKED;
            Result(page, 0);
            return TRUE;
          }
          return FALSE;
        }
        default:
          return FALSE;
      }
    }, INT_PTR{FALSE});
  }

  // --- page 103: copying, one step per posted message so the window stays alive ---
  static INT_PTR CALLBACK CopyingPage(HWND page, UINT message, WPARAM wparam, LPARAM lparam) {
    return pelimo::win32::GuardHandler([&]() -> INT_PTR {
      Wizard* self = Of(page, message, lparam);
      if (self == nullptr) return FALSE;
      switch (message) {
        case WM_INITDIALOG:
          return TRUE;
        // The timer posts the first step instead of running it, so every step, the first included,
        // arrives as its own kRunStep message.
        case WM_TIMER:
          if (wparam == kStartTimer) {
            ::KillTimer(page, kStartTimer);
            ::PostMessageW(page, kRunStep, 0, 0);
          }
          return TRUE;
        case kRunStep:
          self->RunStep(page, static_cast<int>(wparam));
          return TRUE;
        case WM_NOTIFY: {
          const auto* notify = reinterpret_cast<const NMHDR*>(lparam);
          if (notify->code == PSN_SETACTIVE) {
            // No button is enabled on this page until the run finishes.
            OnlyForward(page, 0);
            // Half a copy cannot be undone; the run is not to be cancelled.
            ::EnableWindow(::GetDlgItem(::GetParent(page), IDCANCEL), FALSE);
            // The run is made only on the first activation; a later PSN_SETACTIVE neither remakes
            // it nor restarts the steps.
            if (!self->run_) {
              self->run_ = std::make_unique<InstallRun>(
                  self->product_.info, self->product_.place, self->product_.shell, self->choices_,
                  *self->services_.files, *self->services_.registry, *self->services_.links,
                  self->PromptsFor(page));
              ::SetTimer(page, kStartTimer, 300, nullptr);
            }
            Result(page, 0);
            return TRUE;
          }
          if (notify->code == PSN_QUERYCANCEL) {
            // Before the last step has run, cancelling or closing the sheet is refused; after it,
            // the wizard may close.
            Result(page, self->finished_ ? FALSE : TRUE);  // TRUE keeps the wizard open
            return TRUE;
          }
          if (notify->code == PSN_WIZFINISH) {
            // Finish starts the installed program and opens the Open file before the sheet closes.
            self->Finish();
            Result(page, 0);
            return TRUE;
          }
          return FALSE;
        }
        default:
          return FALSE;
      }
    }, INT_PTR{FALSE});
  }

  void RunStep(HWND page, int step) {
    HWND bar = ::GetDlgItem(page, IDC_COPY_PROGRESS);
    // The progress range, 0 to StepCount, is set only before the first step.
    if (step == 0) ::SendMessageW(bar, PBM_SETRANGE32, 0, run_->StepCount());
    // RunStep reports whether to go on; false ends the run before its last step.
    const bool more = run_->RunStep(step);
    ::SendMessageW(bar, PBM_SETPOS, step + 1, 0);
    // Example with StepCount 4: steps 0 to 3 run, each posting the next, and step 3 ends the run
    // because 4 is not below 4. Posting instead of looping lets the page repaint and handle input
    // between steps.
    if (more && step + 1 < run_->StepCount()) {
      ::PostMessageW(page, kRunStep, static_cast<WPARAM>(step + 1), 0);
      return;
    }
    ::ShowWindow(bar, SW_HIDE);
    ::SetDlgItemTextW(page, IDC_COPY_TEXT, ToWide(run_->FinalText()).c_str());
    ::ShowWindow(::GetDlgItem(page, IDC_REMOVE_HINT), SW_SHOW);
    // From now on cancelling is allowed (see PSN_QUERYCANCEL), and Finish is the only button
    // enabled.
    finished_ = true;
    OnlyForward(page, PSWIZB_FINISH);
  }

  void Finish() {
    // Entry 1 is the program that gets started: only when it resolved to a destination, was not
    // refused, and exists after copying.
    const FileEntry program = ResolveFileEntry(product_.info, product_.place, 1);
    if (services_.startProgram && !program.destination.empty() && !program.refused &&
        services_.files->FileExists(program.destination)) {
      services_.startProgram(program.destination, product_.place.installFolder);
    }
    // The Open file is opened even when entry 1 was not started.
    if (services_.openWithShell && !product_.info.Open.empty()) {
      services_.openWithShell(product_.info.Open);
    }
  }

  SetupProduct& product_;
  const SetupServices& services_;
  SetupMessageBoxes boxes_;
  // Filled by the shortcut page before InstallRun is made with them.
  InstallRun::Choices choices_;
  // Null until the copying page is first activated.
  std::unique_ptr<InstallRun> run_;
  // Set when the last step has run; it decides whether cancelling may close the wizard.
  bool finished_ = false;
};

}  // namespace

// Example: the title Pelimo gives "Pelimoのインストール", the caption of the sheet and of every page.
std::wstring WizardCaption(const SetupInfo& info) { return ToWide(info.Title + "のインストール"); }

bool RunInstallWizard(HINSTANCE instance, SetupProduct& product, const SetupServices& services) {
  Wizard wizard(product, services);
  return wizard.Run(instance);
}

}  // namespace pelimo::setup::win32
