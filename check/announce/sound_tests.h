// The settings pages' play and stop buttons for the three sound fields. They use the players
// of the balloon; the no-mail sound has an alias of its own so that it can be tried while
// the mail sound still plays.
#pragma once

#include <string>
#include <string_view>

#include "check/announce/sound.h"

namespace pelimo {

enum class SoundTestButton {
  kMail,      // btnSound / btnSoundStop: "Sound"
  kNoMail,    // btnSound2 / btnSoundStop2: "Sound2"
  kReminder,  // btnSound3 / btnSoundStop3: "OsiraseMusic"
};

std::string_view SoundTestAlias(SoundTestButton button);

// The path as the field holds it: ".WAV" to the wave player, ".MP3" opened under the
// button's alias and played from the start, anything else silent.
void PlaySoundTest(AudioOutput& audio, SoundTestButton button, const std::string& path);

// Stops the wave player and the button's alias.
void StopSoundTest(AudioOutput& audio, SoundTestButton button);

}  // namespace pelimo
