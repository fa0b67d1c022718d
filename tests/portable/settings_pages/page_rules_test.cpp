/*
 * Checks the pure rules behind the settings pages: how the two number fields fall back on bad
 * text, and which controls the count-only, most-top and sound-source options show, enable or
 * clear. It also covers the five colour presets, the defaults the restore buttons put back, and
 * when the speech test builds an error box. Each rule is a free function that takes control states
 * and returns a struct or optional, so the tests call them directly without any window.
 */
#include "core/settings/pages/page_rules.h"

#include <gtest/gtest.h>

#include "core/settings/settings.h"

namespace pelimo {
namespace {

// Only plain ASCII digit strings within range pass; each case lists the replacement expected, or
// nullopt when the text stands. For example "100" suits the wait field (0 to 120) but puts the
// interval back to "1", while "121" is outside both ranges and resets both. Signs, spaces, a
// full-width digit and a twenty-digit number too large for any integer all fall back as well.
TEST(PageRules, NumberFieldsFallBackWhenLeftWithAnythingElse) {
  struct Case {
    const char* text;
    std::optional<std::string> interval;  // SpinEdit, 1 to 99
    std::optional<std::string> wait;      // SpnTime, 0 to 120
  } cases[] = {
      {"1", std::nullopt, std::nullopt},
      {"99", std::nullopt, std::nullopt},
      {"05", std::nullopt, std::nullopt},
      {"0", "1", std::nullopt},
      {"100", "1", std::nullopt},
      {"120", "1", std::nullopt},
      {"121", "1", "0"},
      {"", "1", "0"},
      {"abc", "1", "0"},
      {"1a", "1", "0"},
      {"-5", "1", "0"},
      {"+5", "1", "0"},
      {" 5", "1", "0"},
      {"５", "1", "0"},  // full-width digit
      {"99999999999999999999", "1", "0"},
  };
  // The streamed text labels the failing case.
  for (const auto& c : cases) {
    EXPECT_EQ(GuardCheckInterval(c.text), c.interval) << c.text;
    EXPECT_EQ(GuardWaitTime(c.text), c.wait) << c.text;
  }
}

// The first argument is the count-only box's new state. With it on, the all-accounts box is shown
// and keeps the second argument; with it off, that box is hidden and cleared whatever it held.
TEST(PageRules, CountOnlyHidesTheExampleAndClearsAllAccountsWhenSwitchedOff) {
  const CountOnlyControls on = CountOnlyDependents(true, true);
  EXPECT_FALSE(on.exampleVisible);
  EXPECT_TRUE(on.allAccountsVisible);
  EXPECT_TRUE(on.allAccountsChecked);

  const CountOnlyControls off = CountOnlyDependents(false, true);
  EXPECT_TRUE(off.exampleVisible);
  EXPECT_FALSE(off.allAccountsVisible);
  EXPECT_FALSE(off.allAccountsChecked);
}

TEST(PageRules, MostTopClearsAndDisablesTheBalloonBox) {
  // Checking: disabled and cleared. Clearing again: enabled, still clear.
  MostTopControls state = MostTopDependents(true, true);
  EXPECT_FALSE(state.balloonBehindEnabled);
  EXPECT_FALSE(state.balloonBehindChecked);
  // Feeding back the cleared state models the box as the page holds it after the first call, so
  // this call only re-enables it.
  state = MostTopDependents(false, state.balloonBehindChecked);
  EXPECT_TRUE(state.balloonBehindEnabled);
  EXPECT_FALSE(state.balloonBehindChecked);
  // Without chkMostTop the user's choice stands.
  EXPECT_TRUE(MostTopDependents(false, true).balloonBehindChecked);
}

// The two sides are always opposite: true enables the file controls, false the speech ones.
TEST(PageRules, SoundSourceEnablesOneSideOnly) {
  EXPECT_TRUE(SoundSourceDependents(true).fileControlsEnabled);
  EXPECT_FALSE(SoundSourceDependents(true).speechControlsEnabled);
  EXPECT_FALSE(SoundSourceDependents(false).fileControlsEnabled);
  EXPECT_TRUE(SoundSourceDependents(false).speechControlsEnabled);
}

// Colours are compared as 0x00BBGGRR values with red in the lowest byte, as the channel checks on
// the black preset show; so 0x008000FF is red 255, green 0, blue 128.
TEST(PageRules, ColorPresets) {
  const auto presets = ColorPresets();
  ASSERT_EQ(presets.size(), 5u);
  EXPECT_EQ(presets[0].name, "標準");
  // The first preset is what a fresh installation shows.
  EXPECT_EQ(presets[0].back, AppSettings().BackColor);
  EXPECT_EQ(presets[0].fore, AppSettings().ForeColor);
  // "真っ黒系": black with light-yellow text (red 255, green 255, blue 128).
  EXPECT_EQ(presets[3].name, "真っ黒系");
  EXPECT_EQ(presets[3].back, 0x00000000u);
  EXPECT_EQ(presets[3].fore & 0xFF, 255u);
  EXPECT_EQ(presets[3].fore >> 8 & 0xFF, 255u);
  EXPECT_EQ(presets[3].fore >> 16 & 0xFF, 128u);
  // "可愛い系": pink text (255, 0, 128) on light pink.
  EXPECT_EQ(presets[1].fore, 0x008000FFu);
  EXPECT_EQ(presets[2].fore, 0x00FF0000u);  // pure blue
  EXPECT_EQ(presets[4].back, 0x00EEFFEEu);
}

// BalloonMessageDefaults pairs each message group with a pointer to an AppSettings member, so
// fresh.*message.setting reads that member from default settings and must equal the text the
// restore button writes.
TEST(PageRules, RestoreButtonsPutBackWhatAFreshInstallationHas) {
  const AppSettings fresh;
  for (const auto& message : BalloonMessageDefaults()) {
    EXPECT_EQ(message.standardText, fresh.*message.setting) << message.group;
  }
  EXPECT_EQ(fresh.SpeechOnMsg, kSpeechOnStandard);
  EXPECT_EQ(fresh.SpeechOffMsg, kSpeechOffStandard);
  // The default mouse actions are indices into MouseActions(), checked both as the text they pick
  // and as the values of fresh settings.
  EXPECT_EQ(MouseActions()[kDefaultRightButton], "一時的に吹きだしを閉じる");
  EXPECT_EQ(MouseActions()[kDefaultLeftButton], "このソフトで指定したメールソフトを起動する");
  EXPECT_EQ(fresh.RightButton, kDefaultRightButton);
  EXPECT_EQ(fresh.LeftButton, kDefaultLeftButton);
}

// A box appears only when the code is nonzero and a reason is given; the reason follows a fixed
// heading after two CRLF pairs. Code 0 or an empty reason yields nullopt, meaning no box.
TEST(PageRules, SpeechTestErrorBox) {
  EXPECT_EQ(SpeechTestErrorMessage(105, "記号の使い方が正しくありません"),
            "入力した内容が正しくありません。\r\n\r\n原因)\r\n記号の使い方が正しくありません");
  EXPECT_EQ(SpeechTestErrorMessage(0, "なにか"), std::nullopt);
  EXPECT_EQ(SpeechTestErrorMessage(105, ""), std::nullopt);
}

}  // namespace
}  // namespace pelimo
