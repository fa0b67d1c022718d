/*
 * Sound-setting fields with browse, play and stop buttons. ChooseSoundFile opens a wave or mp3
 * picker and prefers the short path of the chosen file. HandleSoundField claims the three buttons
 * of one field and routes their clicks to the picker or to the audio output's test play and stop.
 */
#include "ui/win32/settings/sound_controls.h"

#include <commdlg.h>

#include "ui/win32/base/controls.h"
#include "ui/win32/base/file_chooser.h"
#include "ui/win32/settings/open_settings.h"
#include "platform/win32/wide.h"

namespace pelimo {

std::string ChooseSoundFile(HWND owner, const std::string& stored) {
  const std::string chosen =
      win32::ChooseFile(owner, stored, {"音(.*.wav,*.mp3)", "*.wav;*.mp3"},
                        OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST);
  // A cancelled dialog returns empty, which leaves the field untouched.
  if (chosen.empty()) return {};
  const std::string shortForm = ShortPathName(chosen);
  // If no short form is available, the long path is kept.
  return shortForm.empty() ? chosen : shortForm;
}

bool HandleSoundField(HWND page, int id, int code, const SoundFieldIds& ids,
                      const PageServices& services, const std::string& stored) {
  // False lets the page test the same id against its other sound fields.
  if (id != ids.browse && id != ids.play && id != ids.stop) return false;
  // Other notifications from these buttons are claimed but ignored.
  if (code != BN_CLICKED) return true;
  if (id == ids.browse) {
    const std::string chosen = ChooseSoundFile(page, stored);
    if (!chosen.empty()) win32::SetControlText(page, ids.field, chosen);
  } else if (services.audio != nullptr) {
    if (id == ids.play) {
      PlaySoundTest(*services.audio, ids.button, win32::ControlText(page, ids.field));
    } else {
      StopSoundTest(*services.audio, ids.button);
    }
  }
  return true;
}

}  // namespace pelimo
