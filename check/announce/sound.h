// Which sound announces which balloon, and the player commands behind it. A ".WAV" file goes
// to the system's wave player; a ".MP3" file to the media control interface under an alias
// ("audio1" for the balloon and the settings page's mail and reminder tests, "audio2" for
// the settings page's no-mail test); any other file type plays nothing. A balloon with mail
// or without may speak a phrase instead (SpeechOutput).
#pragma once

#include <string>
#include <string_view>

#include "core/settings/settings.h"

namespace pelimo {

inline constexpr const char* kBalloonAlias = "audio1";
inline constexpr const char* kNoMailTestAlias = "audio2";

// The audio back end. Results are never looked at: a file that is missing or no sound
// simply stays silent.
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // Starts playing a wave file in the background; a wave still playing stops.
  virtual void PlayWave(const std::string& path) = 0;
  // The wave player plays nothing any more.
  virtual void StopWave() = 0;
  // One media control command string, e.g. "play audio1 from 0 notify".
  virtual void SendCommand(const std::string& command) = 0;
};

// Speaks a phrase (in the program's shorthand) in the background.
class SpeechOutput {
 public:
  virtual ~SpeechOutput() = default;
  virtual int Speak(const std::string& phrase) = 0;
};

// The file type: the extension of the file name (from its last dot, not looking into folder
// names), upper-cased; empty when the name has none.
std::string SoundFileType(std::string_view path);

void PlaySoundFile(AudioOutput& audio, const std::string& path, std::string_view alias);
void StopSounds(AudioOutput& audio, std::string_view alias);

// The announcement of a balloon of this kind (reminder, notice, no mail, mail).
void AnnounceBalloon(int balloonKind, const AppSettings& app, AudioOutput& audio, SpeechOutput& speech);

// What the balloon stops when it closes by its display time or a click: the wave player, and
// the alias when any of the balloon's sounds is an MP3 file. Speech plays to its end.
void StopBalloonSounds(const AppSettings& app, AudioOutput& audio);

}  // namespace pelimo
