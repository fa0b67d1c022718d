/*
 * Checks what the sound test buttons send to an AudioOutput, which RecordingAudio logs as strings.
 * A path ending in .mp3 in any letter case is played through media commands: the button's alias is
 * closed, opened on the quoted path and played from 0. The no-mail button uses audio2 and the
 * other buttons audio1. A .wav goes to PlayWave, and anything else, including an empty path or a
 * folder named .mp3, plays nothing. In every case, stopping stops the wave and then stops and
 * closes the button's alias, whatever was played.
 */
#include "check/announce/sound_tests.h"

#include <gtest/gtest.h>

#include <vector>

namespace pelimo {
namespace {

class RecordingAudio : public AudioOutput {
 public:
  // Each call becomes one string, with wave calls prefixed so they cannot be mistaken for media
  // commands.
  std::vector<std::string> calls;
  void PlayWave(const std::string& path) override { calls.push_back("wave " + path); }
  void StopWave() override { calls.push_back("stop wave"); }
  void SendCommand(const std::string& command) override { calls.push_back(command); }
};

// The open command quotes the path, so the space in "My Music" stays inside one argument.
TEST(SoundTests, MediaCommandsOfThePlayAndStopButtons) {
  using V = std::vector<std::string>;
  struct Case {
    SoundTestButton button;
    const char* path;
    V play;
    V stop;
  } cases[] = {
      {SoundTestButton::kMail, "C:\\Sound\\mail.mp3",
       {"close audio1", "open \"C:\\Sound\\mail.mp3\" alias audio1", "play audio1 from 0 notify"},
       {"stop wave", "stop audio1", "close audio1"}},
      {SoundTestButton::kNoMail, "C:\\Sound\\なし.MP3",
       {"close audio2", "open \"C:\\Sound\\なし.MP3\" alias audio2", "play audio2 from 0 notify"},
       {"stop wave", "stop audio2", "close audio2"}},
      {SoundTestButton::kReminder, "C:\\My Music\\chime.Mp3",
       {"close audio1", "open \"C:\\My Music\\chime.Mp3\" alias audio1", "play audio1 from 0 notify"},
       {"stop wave", "stop audio1", "close audio1"}},
      {SoundTestButton::kMail, "C:\\Sound\\ding.WAV", {"wave C:\\Sound\\ding.WAV"},
       {"stop wave", "stop audio1", "close audio1"}},
      {SoundTestButton::kNoMail, "C:\\Sound.mp3\\readme.txt", {},
       {"stop wave", "stop audio2", "close audio2"}},
      {SoundTestButton::kReminder, "", {}, {"stop wave", "stop audio1", "close audio1"}},
  };
  for (const auto& c : cases) {
    RecordingAudio audio;
    PlaySoundTest(audio, c.button, c.path);
    EXPECT_EQ(audio.calls, c.play) << c.path;
    audio.calls.clear();
    StopSoundTest(audio, c.button);
    EXPECT_EQ(audio.calls, c.stop) << c.path;
  }
}

}  // namespace
}  // namespace pelimo
