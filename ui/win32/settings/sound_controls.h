// A sound field with its browse, play and stop buttons (the music page's two and the
// reminder page's one).
#pragma once

#include <windows.h>

#include <string>

#include "check/announce/sound_tests.h"
#include "ui/win32/settings/settings_pages.h"

namespace pelimo {

struct SoundFieldIds {
  int field;
  int browse;
  int play;
  int stop;
  SoundTestButton button;
};

// A file-open dialog for ".wav" and ".mp3" files, starting at the stored setting's folder
// with its name preset; the chosen file's short (8.3) path, or empty when cancelled.
std::string ChooseSoundFile(HWND owner, const std::string& stored);

// The buttons of one sound field; false for a control that is none of them. `stored` is the
// setting as stored, where the browse dialog starts.
bool HandleSoundField(HWND page, int id, int code, const SoundFieldIds& ids,
                      const PageServices& services, const std::string& stored);

}  // namespace pelimo
