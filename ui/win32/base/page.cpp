/*
 * Runs a page either as a plain child window made by CreateIn, whose messages reach HandleMessage
 * through Window's thunk, or as a property-sheet page described by SheetPage, whose dialog
 * procedure SheetThunk binds the object at WM_INITDIALOG. Both paths meet in Initialise, which
 * sets the UI font, builds the controls from the Controls() table and runs OnInit. KillActive,
 * Apply and SetActive wrap the virtual hooks in GuardHandler, whose second argument is the result
 * when a hook throws, so a throwing OnKillActive or OnApply counts as a refusal.
 */
#include "ui/win32/base/page.h"

#include "ui/win32/base/app_error.h"
#include "ui/win32/base/japanese_font.h"

namespace pelimo::win32 {
namespace {

// Only the class name is given; RegisterWindowClass fills in the arrow cursor and the button-face
// background for the null fields.
constexpr WindowClass kPageClass{L"PelimoPage", 0};

}  // namespace

bool Page::CreateIn(HWND parent, RECT area, int controlId) {
  // A control parent, so Tab and the arrow keys of the dialog's loop walk into the page.
  if (CreateWindowOf(kPageClass, WS_EX_CONTROLPARENT, L"", WS_CHILD | WS_CLIPSIBLINGS, area, parent, controlId) ==
      nullptr) {
    return false;
  }
  Initialise();
  // hwnd() is checked again after Initialise, because a handler run from OnInit may destroy the
  // page's own window.
  return hwnd() != nullptr;
}

void Page::Initialise() {
  ::SendMessageW(hwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(UiFont()), FALSE);
  CreateControls(hwnd(), Controls());
  // An exception from OnInit is reported and swallowed, and the page still counts as created.
  GuardHandler([&] { OnInit(); return 0; }, 0);
}

void Page::Show(bool visible) {
  if (hwnd() != nullptr) ::ShowWindow(hwnd(), visible ? SW_SHOW : SW_HIDE);
}

bool Page::KillActive() { return GuardHandler([&] { return OnKillActive(); }, false); }

bool Page::Apply() { return GuardHandler([&] { return OnApply(); }, false); }

void Page::SetActive() { GuardHandler([&] { OnSetActive(); return 0; }, 0); }

bool Page::OnCommand(int, int) { return false; }

bool Page::OnNotify(const NMHDR&, LRESULT&) { return false; }

LRESULT Page::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_COMMAND:
      // A command the page handled stops here; any other command except OK and Cancel returns 0
      // without default handling.
      if (OnCommand(LOWORD(wparam), HIWORD(wparam))) return 0;
      // A page inside a dialog passes OK and Cancel up, as a dialog's own controls would.
      if (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL) {
        return ::SendMessageW(::GetParent(hwnd()), message, wparam, lparam);
      }
      return 0;
    case WM_NOTIFY: {
      LRESULT result = 0;
      // A zero lparam is not dereferenced and goes on to default handling.
      if (lparam != 0 && OnNotify(*reinterpret_cast<const NMHDR*>(lparam), result)) return result;
      break;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
      // Labels and boxes on the page's face colour, not on white.
      const HDC dc = reinterpret_cast<HDC>(wparam);
      ::SetBkColor(dc, ::GetSysColor(COLOR_BTNFACE));
      ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
      // A shared system colour brush, which the page does not delete.
      return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_BTNFACE));
    }
    default:
      break;
  }
  return DefaultHandling(message, wparam, lparam);
}

PROPSHEETPAGEW Page::SheetPage(const wchar_t* title, SIZE sizeInDialogUnits) {
  // An empty template: DLGTEMPLATE, then no menu, the default class and an empty title (one
  // WORD each). The controls come from the table when the sheet creates the page.
  sheetTemplate_.assign((sizeof(DLGTEMPLATE) + 3 * sizeof(WORD) + sizeof(DWORD) - 1) / sizeof(DWORD) + 1, 0);
  auto* dialog = reinterpret_cast<DLGTEMPLATE*>(sheetTemplate_.data());
  dialog->style = WS_CHILD | DS_CONTROL | DS_3DLOOK;
  // Dialog units, narrowed to short because that is how DLGTEMPLATE holds them.
  dialog->cx = static_cast<short>(sizeInDialogUnits.cx);
  dialog->cy = static_cast<short>(sizeInDialogUnits.cy);
  PROPSHEETPAGEW page{};
  page.dwSize = sizeof page;
  page.dwFlags = PSP_DLGINDIRECT | (title != nullptr ? PSP_USETITLE : 0);
  page.hInstance = ModuleInstance();
  page.pResource = dialog;
  page.pszTitle = title;
  page.pfnDlgProc = &Page::SheetThunk;
  // The sheet hands this value back at WM_INITDIALOG, where SheetThunk recovers the object from
  // it.
  page.lParam = reinterpret_cast<LPARAM>(this);
  return page;
}

INT_PTR CALLBACK Page::SheetThunk(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_INITDIALOG) {
    // For a sheet page, the lparam of WM_INITDIALOG points to the page's PROPSHEETPAGEW, whose
    // lParam SheetPage set to this object.
    auto* self = reinterpret_cast<Page*>(reinterpret_cast<const PROPSHEETPAGEW*>(lparam)->lParam);
    ::SetWindowLongPtrW(hwnd, DWLP_USER, reinterpret_cast<LONG_PTR>(self));
    self->AttachHandle(hwnd);
    self->Initialise();
    return TRUE;
  }
  auto* self = reinterpret_cast<Page*>(::GetWindowLongPtrW(hwnd, DWLP_USER));
  // Messages before WM_INITDIALOG, and after WM_NCDESTROY, find no object and are left to the
  // dialog manager's default.
  if (self == nullptr) return FALSE;
  switch (message) {
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lparam);
      LRESULT result = 0;
      switch (header->code) {
        case PSN_SETACTIVE:
          self->SetActive();
          break;
        case PSN_KILLACTIVE:
          // For PSN_KILLACTIVE, TRUE keeps the page active, so a page that refuses answers TRUE.
          result = self->KillActive() ? FALSE : TRUE;
          break;
        case PSN_APPLY:
          result = self->Apply() ? PSNRET_NOERROR : PSNRET_INVALID_NOCHANGEPAGE;
          break;
        default:
          // An unhandled notification returns FALSE and keeps its default behaviour; an OnNotify
          // that throws counts as unhandled.
          if (!GuardHandler([&] { return self->OnNotify(*header, result); }, false)) return FALSE;
          break;
      }
      ::SetWindowLongPtrW(hwnd, DWLP_MSGRESULT, result);
      return TRUE;
    }
    case WM_COMMAND:
      // An OnCommand that throws counts as handled.
      return GuardHandler([&] { return self->OnCommand(LOWORD(wparam), HIWORD(wparam)); }, true) ? TRUE : FALSE;
    case WM_NCDESTROY:
      ::SetWindowLongPtrW(hwnd, DWLP_USER, 0);
      // The binding is undone in both directions, so hwnd() is null once the system has destroyed
      // the page.
      self->AttachHandle(nullptr);
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace pelimo::win32
