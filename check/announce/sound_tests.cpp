/*
 * Maps each sound-test button to its media alias and runs the balloon's play and stop helpers
 * under that alias.
 */
#include "check/announce/sound_tests.h"

namespace pelimo {

std::string_view SoundTestAlias(SoundTestButton button) {
  // Only the no-mail button gets its own alias; the mail and reminder tests share the balloon's
  // alias.
  return button == SoundTestButton::kNoMail ? kNoMailTestAlias : kBalloonAlias;
}

void PlaySoundTest(AudioOutput& audio, SoundTestButton button, const std::string& path) {
  PlaySoundFile(audio, path, SoundTestAlias(button));
}

void StopSoundTest(AudioOutput& audio, SoundTestButton button) {
  StopSounds(audio, SoundTestAlias(button));
}

}  // namespace pelimo
