// The system's message box, made readable where the system's message font has no Japanese
// glyphs. Our messages are all Japanese; a Windows without Japanese font linking (or a Wine
// prefix without font replacements) draws the box's text and buttons in a font that turns
// every kana into an empty box. There the box's controls get the program's dialog font
// (UiFont) and the box is laid out again for it. Where the font has kana nothing is touched:
// a Japanese Windows shows the box exactly as the system made it.
//
// The title bar is drawn in the system's caption font, which no window of ours can change:
// on such a system the box's title stays unreadable.
//
//   const int answer = win32::ShowMessageBox(owner, L"削除しますか？", L"確認", MB_YESNO | MB_ICONQUESTION);
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace pelimo::win32 {

// What a caller adds to the system's box (a check box under the message, say).
struct MessageBoxExtras {
  // Once the box is laid out and fitted, before it first shows; `font` is the one its
  // controls write in.
  std::function<void(HWND box, HFONT font)> laidOut;
  // As the box is destroyed, its controls still there.
  std::function<void(HWND box)> closing;
};

// MessageBoxW with the box fitted as above. A thread's hook watches for the box only during
// the call, so a box asked while another is up is fitted too, and nothing stays installed.
int ShowMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT type,
                   const MessageBoxExtras& extras = {});

// Fits a box the system has laid out already (call it after the box's WM_INITDIALOG has run):
// when the font of its message has no kana, the message, the buttons and the box itself get
// UiFont() and are placed again: the message measured as its static control draws it (the
// system's line breaking, the box widened up to most of the work area's width when the text
// needs it), the buttons below it in a row aligned as the system aligned them and wide enough
// for their captions, the icon where it was, the box as centred as before. Returns true when
// it changed the box.
bool FitMessageBoxFont(HWND box);

}  // namespace pelimo::win32
