/*
 * Extends edit controls through comctl32 window subclasses, each of which keeps its state in the
 * subclass reference data. MenuProc owns a heap MenuData and ImeProc holds the input context, and
 * each frees its state and removes itself at WM_NCDESTROY. ReplaceContextMenu and StartInHiragana
 * install these subclasses, while CopyTextToClipboard stands alone.
 */
#include "ui/win32/base/text_control_extras.h"

#include <commctrl.h>
#include <imm.h>

#include <cstring>
#include <string>

#include "platform/win32/handles.h"
#include "platform/win32/wide.h"

namespace pelimo::win32 {
namespace {

// The ids keep the two subclasses apart on one control; each subclass is removed with the same
// pair of procedure and id it was added with.
constexpr UINT_PTR kMenuSubclassId = 0x50454D31;  // "PEM1"
constexpr UINT_PTR kImeSubclassId = 0x50454D32;   // "PEM2"

struct MenuData {
  HWND commandTarget;
  // A view of the caller's table, not a copy of it.
  std::span<const MenuEntry> entries;
};

LRESULT CALLBACK MenuProc(HWND control, UINT message, WPARAM wparam, LPARAM lparam,
                          UINT_PTR id, DWORD_PTR refData) {
  auto* data = reinterpret_cast<MenuData*>(refData);
  switch (message) {
    case WM_CONTEXTMENU: {
      // The coordinates are taken as signed shorts, because screen points left of or above the
      // primary monitor are negative.
      POINT at{static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
      if (lparam == -1) {  // from the keyboard: under the control's top left corner
        at = {0, 0};
        ::ClientToScreen(control, &at);
      }
      const ScopedMenu menu(::CreatePopupMenu());
      if (!menu) return 0;
      for (const MenuEntry& entry : data->entries) {
        ::AppendMenuW(menu.get(), MF_STRING, static_cast<UINT_PTR>(entry.command),
                      ToWide(entry.caption).c_str());
      }
      ::TrackPopupMenu(menu.get(), TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0,
                       data->commandTarget, nullptr);
      // Without TPM_RETURNCMD the chosen item reaches commandTarget as WM_COMMAND. Returning here
      // instead of calling DefSubclassProc keeps the control's own menu from showing.
      return 0;
    }
    case WM_NCDESTROY:
      ::RemoveWindowSubclass(control, MenuProc, id);
      // The subclass owns the MenuData it was installed with and frees it here, as the control
      // goes.
      delete data;
      break;
    default:
      break;
  }
  return ::DefSubclassProc(control, message, wparam, lparam);
}

LRESULT CALLBACK ImeProc(HWND control, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR id,
                         DWORD_PTR refData) {
  if (message == WM_NCDESTROY) {
    // Hand the control back the thread's context before ours goes.
    ::ImmAssociateContext(control, nullptr);
    ::ImmDestroyContext(reinterpret_cast<HIMC>(refData));
    ::RemoveWindowSubclass(control, ImeProc, id);
  }
  return ::DefSubclassProc(control, message, wparam, lparam);
}

}  // namespace

bool CopyTextToClipboard(HWND owner, std::string_view utf8) {
  const std::wstring text = ToWide(utf8);
  // The count includes the terminating NUL: "ab" gives 3 wide characters, which is 6 bytes.
  const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  // The clipboard accepts only movable global memory.
  HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes);
  if (memory == nullptr) return false;
  void* target = ::GlobalLock(memory);
  if (target == nullptr) {
    ::GlobalFree(memory);
    return false;
  }
  std::memcpy(target, text.c_str(), bytes);
  ::GlobalUnlock(memory);
  // The memory is unlocked before the clipboard is opened, and until SetClipboardData succeeds it
  // still belongs to this function, so every failure path frees it.
  if (!::OpenClipboard(owner)) {
    ::GlobalFree(memory);
    return false;
  }
  ::EmptyClipboard();
  // Once SetClipboardData succeeds the clipboard owns the memory.
  const bool placed = ::SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
  ::CloseClipboard();
  if (!placed) ::GlobalFree(memory);
  return placed;
}

bool ReplaceContextMenu(HWND control, HWND commandTarget, std::span<const MenuEntry> entries) {
  // Freed by MenuProc when the control is destroyed, or just below if the subclass cannot be
  // installed.
  auto* data = new MenuData{commandTarget, entries};
  if (!::SetWindowSubclass(control, MenuProc, kMenuSubclassId, reinterpret_cast<DWORD_PTR>(data))) {
    delete data;
    return false;
  }
  return true;
}

bool StartInHiragana(HWND edit) {
  // The edit gets a context of its own, so changing its mode leaves the thread's default context,
  // and with it the other fields, alone.
  const HIMC context = ::ImmCreateContext();
  if (context == nullptr) return false;
  ::ImmSetOpenStatus(context, TRUE);
  // Both start at zero, so a failing ImmGetConversionStatus leaves just NATIVE | FULLSHAPE. A
  // status of KATAKANA | NATIVE becomes NATIVE | FULLSHAPE, and the sentence mode is written back
  // unchanged.
  DWORD conversion = 0;
  DWORD sentence = 0;
  ::ImmGetConversionStatus(context, &conversion, &sentence);
  // Hiragana is native full-width input without the katakana bit.
  conversion = (conversion & ~static_cast<DWORD>(IME_CMODE_KATAKANA)) | IME_CMODE_NATIVE |
               IME_CMODE_FULLSHAPE;
  ::ImmSetConversionStatus(context, conversion, sentence);
  // The subclass goes in before the context is associated, so a failed install destroys a context
  // that no window refers to yet.
  if (!::SetWindowSubclass(edit, ImeProc, kImeSubclassId, reinterpret_cast<DWORD_PTR>(context))) {
    ::ImmDestroyContext(context);
    return false;
  }
  ::ImmAssociateContext(edit, context);
  return true;
}

}  // namespace pelimo::win32
