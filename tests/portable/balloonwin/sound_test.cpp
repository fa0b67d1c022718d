/*
 * Tests how a balloon's sound is chosen and played. SoundFileType returns the upper-cased
 * extension of the last path component. PlaySoundFile hands a .WAV to PlayWave, sends an .MP3 as a
 * close/open/play sequence under the given alias, and plays nothing for other types.
 * AnnounceBalloon picks a file or a spoken phrase for a balloon kind from AppSettings.
 * StopBalloonSounds stops the wave and, only when an MP3 is configured, the alias. Recording fakes
 * turn every call into text lines that can be compared.
 */
#include <gtest/gtest.h>

#include <map>

#include "check/announce/sound.h"
#include "check/cycle_state.h"
#include "fakes.h"

namespace pelimo {
namespace {

using Lines = std::vector<std::string>;

// A dot inside a folder name is not taken as an extension, a trailing dot yields ".", and both
// kinds of slash separate folders.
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

// The MP3 path is quoted so that spaces survive, and the alias is closed before it is opened
// again. A .wma file or a file without an extension produces no call at all.
TEST(SoundFile, PlayAndStopSendTheExactCommands) {
  const struct {
    const char* path;
    const char* alias;
    Lines commands;
  } cases[] = {
      {"C:\\Media\\ding.wav", "audio1", {"wave C:\\Media\\ding.wav"}},
      {"C:\\Music\\my song.mp3", "audio1",
       {"close audio1", "open \"C:\\Music\\my song.mp3\" alias audio1", "play audio1 from 0 notify"}},
      {"C:\\Music\\LOUD.MP3", "audio2", {"close audio2", "open \"C:\\Music\\LOUD.MP3\" alias audio2", "play audio2 from 0 notify"}},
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
  // StopSounds stops the wave, then stops and closes the alias it is given.
  EXPECT_EQ(audio.log, (Lines{"wave stop", "stop audio2", "close audio2"}));
}

// The media control device as far as aliases go: "open" on an alias already open fails,
// "play" plays what the alias holds, "close" frees it.
class AliasDevice : public AudioOutput {
 public:
  void PlayWave(const std::string&) override {}
  void StopWave() override {}
  // An open command's path is the text between its first two quotes and its alias is the last
  // word. Opening an alias that is already held is ignored. A play records the alias's file, or
  // empty text if there is none, and a close frees the alias.
  void SendCommand(const std::string& command) override {
    const std::size_t quote = command.find('"', 6);
    if (command.rfind("open \"", 0) == 0 && quote != std::string::npos) {
      const std::string alias = command.substr(command.rfind(' ') + 1);
      if (!open.count(alias)) open[alias] = command.substr(6, quote - 6);
    } else if (command.rfind("play ", 0) == 0) {
      const std::string alias = command.substr(5, command.find(' ', 5) - 5);
      playing = open.count(alias) ? open[alias] : "";
    } else if (command.rfind("close ", 0) == 0) {
      open.erase(command.substr(6));
    }
  }
  std::map<std::string, std::string> open;
  std::string playing;
};

// The three kinds share the one alias audio1. Without the leading close, AliasDevice would ignore
// the second open, and the mail balloon would replay the reminder's file.
TEST(SoundFile, TheNextBalloonPlaysItsOwnFileAfterOneLeftTheAliasOpen) {
  AppSettings app;
  app.Sound = "C:\\s\\mail.mp3";
  app.Sound2 = "C:\\s\\nomail.mp3";
  app.OsiraseMusic = "C:\\s\\remind.mp3";
  AliasDevice device;
  test::RecordingSpeech speech;
  // A reminder balloon closed by its time, then a mail balloon: nothing stopped in between.
  AnnounceBalloon(kBalloonKindReminder, app, device, speech);
  EXPECT_EQ(device.playing, app.OsiraseMusic);
  AnnounceBalloon(2, app, device, speech);
  EXPECT_EQ(device.playing, app.Sound);
  AnnounceBalloon(0, app, device, speech);
  EXPECT_EQ(device.playing, app.Sound2);
}

// tweak adjusts Defaults before the call; audio and spoken hold the complete expected logs.
struct AnnounceCase {
  const char* name;
  int kind;
  void (*tweak)(AppSettings&);
  Lines audio;
  Lines spoken;
};

// Sound is a wave file, while Sound2 and OsiraseMusic are MP3s, the latter in mixed case. The rows
// therefore cover both routes and show that the extension check ignores case.
void Defaults(AppSettings& a) {
  a.Sound = "C:\\s\\mail.wav";
  a.Sound2 = "C:\\s\\none.mp3";
  a.OsiraseMusic = "C:\\s\\remind.Mp3";
}

// In these rows kinds 1 to 4 behave as mail and 0 as no mail. SoundOnOff silences mail and no mail
// but not reminders, and NoMailSound silences only no mail. SelectMusicOn and SelectMusicOff
// replace the sound with a phrase, each for its own kind only. The notice plays nothing.
TEST(AnnounceBalloon, EveryKindAndSwitch) {
  const AnnounceCase cases[] = {
      {"mail: Sound", 3, [](AppSettings&) {}, {"wave C:\\s\\mail.wav"}, {}},
      {"no mail: Sound2 (mp3)", 0, [](AppSettings&) {},
       {"close audio1", "open \"C:\\s\\none.mp3\" alias audio1", "play audio1 from 0 notify"}, {}},
      {"reminder: OsiraseMusic", kBalloonKindReminder, [](AppSettings&) {},
       {"close audio1", "open \"C:\\s\\remind.Mp3\" alias audio1", "play audio1 from 0 notify"}, {}},
      {"notice: silent", kBalloonKindNotice, [](AppSettings&) {}, {}, {}},
      {"SoundOnOff silences mail", 2, [](AppSettings& a) { a.SoundOnOff = 1; }, {}, {}},
      {"SoundOnOff silences no mail", 0, [](AppSettings& a) { a.SoundOnOff = 1; }, {}, {}},
      {"SoundOnOff leaves reminders", kBalloonKindReminder, [](AppSettings& a) { a.SoundOnOff = 1; },
       {"close audio1", "open \"C:\\s\\remind.Mp3\" alias audio1", "play audio1 from 0 notify"}, {}},
      {"NoMailSound silences no mail", 0, [](AppSettings& a) { a.NoMailSound = 1; }, {}, {}},
      {"NoMailSound leaves mail", 1, [](AppSettings& a) { a.NoMailSound = 1; }, {"wave C:\\s\\mail.wav"}, {}},
      {"NoMailSound leaves reminders", kBalloonKindReminder, [](AppSettings& a) { a.NoMailSound = 1; },
       {"close audio1", "open \"C:\\s\\remind.Mp3\" alias audio1", "play audio1 from 0 notify"}, {}},
      {"mail spoken instead", 1, [](AppSettings& a) { a.SelectMusicOn = 1; }, {}, {"めーるが とど^いて いま^す。"}},
      {"no mail spoken instead", 0, [](AppSettings& a) { a.SelectMusicOff = 1; }, {}, {"めーるは ありま^せん。"}},
      {"speech of the other kind does not apply", 0, [](AppSettings& a) { a.SelectMusicOn = 1; },
       {"close audio1", "open \"C:\\s\\none.mp3\" alias audio1", "play audio1 from 0 notify"}, {}},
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

// All three configured files are checked case-insensitively; an extension that only begins with
// mp3, such as .mp3x, does not count.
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
