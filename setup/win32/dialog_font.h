// The font of setup's dialogs. Their templates name the shell's dialog font, which on a
// Japanese Windows has the Japanese glyphs; where it has none (a system without Japanese font
// linking) every text of the dialog would be a row of empty boxes. There the dialog and its
// controls get the program's Japanese dialog font instead, in the sizes of the template.
#pragma once

#include <windows.h>

namespace pelimo::setup::win32 {

// Called at each dialog's WM_INITDIALOG (and for the wizard's sheet once it is made).
void UseJapaneseDialogFont(HWND dialog);

}  // namespace pelimo::setup::win32
