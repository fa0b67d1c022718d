#include "check/announce/sound.h"

#include "check/cycle_state.h"

namespace pelimo {

namespace {

constexpr std::string_view kWave = ".WAV";
constexpr std::string_view kMp3 = ".MP3";

}  // namespace

std::string SoundFileType(std::string_view path) {
  const std::size_t dot = path.find_last_of(".\\/:");
  if (dot == std::string_view::npos || path[dot] != '.') return {};
  std::string type(path.substr(dot));
  for (char& c : type) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return type;
}

void PlaySoundFile(AudioOutput& audio, const std::string& path, std::string_view alias) {
  const std::string type = SoundFileType(path);
  if (type == kWave) {
    audio.PlayWave(path);
  } else if (type == kMp3) {
    const std::string name(alias);
    // A balloon closed by an anchor or a reminder time leaves its alias open; an open alias
    // refuses a second "open", and "play" would start the old file again.
    audio.SendCommand("close " + name);
    audio.SendCommand("open \"" + path + "\" alias " + name);
    audio.SendCommand("play " + name + " from 0 notify");
  }
}

void StopSounds(AudioOutput& audio, std::string_view alias) {
  const std::string name(alias);
  audio.StopWave();
  audio.SendCommand("stop " + name);
  audio.SendCommand("close " + name);
}

void AnnounceBalloon(int balloonKind, const AppSettings& app, AudioOutput& audio, SpeechOutput& speech) {
  if (balloonKind == kBalloonKindReminder) {
    // A reminder is always heard: the mail-sound switches do not apply to it.
    PlaySoundFile(audio, app.OsiraseMusic, kBalloonAlias);
    return;
  }
  if (balloonKind == kBalloonKindNotice) return;
  if (app.SoundOnOff != 0) return;
  if (balloonKind == 0 && app.NoMailSound != 0) return;
  if (balloonKind > 0) {
    if (app.SelectMusicOn == 1) {
      speech.Speak(app.SpeechOnMsg);
    } else {
      PlaySoundFile(audio, app.Sound, kBalloonAlias);
    }
  } else {
    if (app.SelectMusicOff == 1) {
      speech.Speak(app.SpeechOffMsg);
    } else {
      PlaySoundFile(audio, app.Sound2, kBalloonAlias);
    }
  }
}

void StopBalloonSounds(const AppSettings& app, AudioOutput& audio) {
  audio.StopWave();
  for (const std::string* path : {&app.Sound, &app.Sound2, &app.OsiraseMusic}) {
    if (SoundFileType(*path) == kMp3) {
      audio.SendCommand(std::string("stop ") + kBalloonAlias);
      audio.SendCommand(std::string("close ") + kBalloonAlias);
      return;
    }
  }
}

}  // namespace pelimo
