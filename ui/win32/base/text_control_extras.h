// Small additions to edit controls that several windows want: putting text on the clipboard,
// a pop-up menu of our own in place of the edit's standard one, and a Japanese input mode
// that a field starts in.
#pragma once

#include <windows.h>

#include <span>
#include <string_view>

namespace pelimo::win32 {

// Replaces the clipboard's contents with `utf8` as Unicode text. False when the clipboard is
// held by another program or memory ran out; the clipboard is then left as it was.
bool CopyTextToClipboard(HWND owner, std::string_view utf8);

// One entry of a pop-up menu: the command id sent as WM_COMMAND, and the caption (UTF-8,
// "&" marks the access key).
struct MenuEntry {
  int command;
  const char* caption;
};

// A right click (or the menu key) on `control` shows `entries` instead of the control's own
// menu; the chosen command goes to `commandTarget` as WM_COMMAND. `entries` must outlive the
// control (a static table).
bool ReplaceContextMenu(HWND control, HWND commandTarget, std::span<const MenuEntry> entries);

// Gives `edit` an input context of its own that starts with the IME open in hiragana
// (full-width native characters), so that the user can type Japanese at once while the other
// fields keep whatever mode they had. The context is released with the control. False when
// the system has no input contexts (no IME support); the field then works as any other.
bool StartInHiragana(HWND edit);

}  // namespace pelimo::win32
