#include <gtest/gtest.h>

#include "check/announce/sound.h"
#include "check/cycle_state.h"
#include "fakes.h"

namespace pelimo {
namespace {

using Lines = std::vector<std::string>;

TEST(SoundFile, TypeIsTheUpperCasedExtensionOfTheFileName) {
  const struct {
    const char* path;
    const char* type;
  } cases[] = {
      {"C:\\Media\\ding.wav", ".WAV"}, {"C:\\x\\Song.Mp3", ".MP3"}, {"a.b.mp3", ".MP3"},
      {"C:\\my.sounds\\chime", ""},    {"C:\\x\\noext.", "."},      {"", ""},
      {"C:/unix.style/a.WaV", ".WAV"},
  };
  for (const auto& c : cases) EXPECT_EQ(SoundFileType(c.path), c.type) << c.path;
}

TEST(SoundFile, PlayAndStopSendTheExactCommands) {
  const struct {
    const char* path;
    const char* alias;
    Lines commands;
  } cases[] = {
      {"C:\\Media\\ding.wav", "audio1", {"wave C:\\Media\\ding.wav"}},
      {"C:\\Music\\my song.mp3", "audio1",
       {"open \"C:\\Music\\my song.mp3\" alias audio1", "play audio1 from 0 notify"}},
      {"C:\\Music\\LOUD.MP3", "audio2", {"open \"C:\\Music\\LOUD.MP3\" alias audio2", "play audio2 from 0 notify"}},
      {"C:\\Music\\tune.wma", "audio1", {}},
      {"C:\\Music\\tune", "audio1", {}},
  };
  for (const auto& c : cases) {
    test::RecordingAudio audio;
    PlaySoundFile(audio, c.path, c.alias);
    EXPECT_EQ(audio.log, c.commands) << c.path;
  }
  test::RecordingAudio audio;
  StopSounds(audio, "audio2");
  EXPECT_EQ(audio.log, (Lines{"wave stop", "stop audio2", "close audio2"}));
}

struct AnnounceCase {
  const char* name;
  int kind;
  void (*tweak)(AppSettings&);
  Lines audio;
  Lines spoken;
};

void Defaults(AppSettings& a) {
  a.Sound = "C:\\s\\mail.wav";
  a.Sound2 = "C:\\s\\none.mp3";
  a.OsiraseMusic = "C:\\s\\remind.Mp3";
}

TEST(AnnounceBalloon, EveryKindAndSwitch) {
  const AnnounceCase cases[] = {
      {"mail: Sound", 3, [](AppSettings&) {}, {"wave C:\\s\\mail.wav"}, {}},
      {"no mail: Sound2 (mp3)", 0, [](AppSettings&) {},
       {"open \"C:\\s\\none.mp3\" alias audio1", "play audio1 from 0 notify"}, {}},
      {"reminder: OsiraseMusic", kBalloonKindReminder, [](AppSettings&) {},
       {"open \"C:\\s\\remind.Mp3\" alias audio1", "play audio1 from 0 notify"}, {}},
      {"notice: silent", kBalloonKindNotice, [](AppSettings&) {}, {}, {}},
      {"SoundOnOff silences mail", 2, [](AppSettings& a) { a.SoundOnOff = 1; }, {}, {}},
      {"SoundOnOff silences no mail", 0, [](AppSettings& a) { a.SoundOnOff = 1; }, {}, {}},
      {"SoundOnOff leaves reminders", kBalloonKindReminder, [](AppSettings& a) { a.SoundOnOff = 1; },
       {"open \"C:\\s\\remind.Mp3\" alias audio1", "play audio1 from 0 notify"}, {}},
      {"NoMailSound silences no mail", 0, [](AppSettings& a) { a.NoMailSound = 1; }, {}, {}},
      {"NoMailSound leaves mail", 1, [](AppSettings& a) { a.NoMailSound = 1; }, {"wave C:\\s\\mail.wav"}, {}},
      {"NoMailSound leaves reminders", kBalloonKindReminder, [](AppSettings& a) { a.NoMailSound = 1; },
       {"open \"C:\\s\\remind.Mp3\" alias audio1", "play audio1 from 0 notify"}, {}},
      {"mail spoken instead", 1, [](AppSettings& a) { a.SelectMusicOn = 1; }, {}, {"めーるが とど^いて いま^す。"}},
      {"no mail spoken instead", 0, [](AppSettings& a) { a.SelectMusicOff = 1; }, {}, {"めーるは ありま^せん。"}},
      {"speech of the other kind does not apply", 0, [](AppSettings& a) { a.SelectMusicOn = 1; },
       {"open \"C:\\s\\none.mp3\" alias audio1", "play audio1 from 0 notify"}, {}},
      {"other file types play nothing", 4, [](AppSettings& a) { a.Sound = "C:\\s\\mail.wma"; }, {}, {}},
  };
  for (const AnnounceCase& c : cases) {
    SCOPED_TRACE(c.name);
    AppSettings app;
    Defaults(app);
    c.tweak(app);
    test::RecordingAudio audio;
    test::RecordingSpeech speech;
    AnnounceBalloon(c.kind, app, audio, speech);
    EXPECT_EQ(audio.log, c.audio);
    EXPECT_EQ(speech.spoken, c.spoken);
  }
}

TEST(AnnounceBalloon, ClosingStopsTheAliasOnlyWhenAnMp3IsConfigured) {
  const struct {
    const char* sound;
    const char* sound2;
    const char* reminder;
    Lines commands;
  } cases[] = {
      {"a.wav", "b.wav", "c.wav", {"wave stop"}},
      {"a.wav", "b.wav", "c.mp3", {"wave stop", "stop audio1", "close audio1"}},
      {"a.MP3", "b.mp3", "c.mp3", {"wave stop", "stop audio1", "close audio1"}},
      {"a.mp3x", "", "", {"wave stop"}},
  };
  for (const auto& c : cases) {
    AppSettings app;
    app.Sound = c.sound;
    app.Sound2 = c.sound2;
    app.OsiraseMusic = c.reminder;
    test::RecordingAudio audio;
    StopBalloonSounds(app, audio);
    EXPECT_EQ(audio.log, c.commands) << c.sound << " " << c.sound2 << " " << c.reminder;
  }
}

}  // namespace
}  // namespace pelimo
