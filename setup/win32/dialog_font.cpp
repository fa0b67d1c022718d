/*
 * Replaces a dialog's font with the program's Japanese UI font, but only when the font the dialog
 * already has lacks Japanese glyphs.
 */
#include "setup/win32/dialog_font.h"

#include "ui/win32/base/japanese_font.h"

namespace pelimo::setup::win32 {

void UseJapaneseDialogFont(HWND dialog) {
  if (dialog == nullptr) return;
  const auto current = reinterpret_cast<HFONT>(::SendMessageW(dialog, WM_GETFONT, 0, 0));
  if (pelimo::win32::FontHasJapaneseGlyphs(current)) return;
  pelimo::win32::ApplyFont(dialog, pelimo::win32::UiFont());
}

}  // namespace pelimo::setup::win32
