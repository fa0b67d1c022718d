// The small rules of the settings pages that need no window: what a field accepts when it
// loses the focus, which controls follow which check box, the colour presets, and the
// standard texts that the restore buttons put back.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/settings/settings.h"

namespace pelimo {

// A field that takes a whole number from `min` to `max`: nullopt when its text is one, else
// the text the field is reset to (it then takes the focus back). Empty text, letters, signs
// and blanks are no whole number.
std::optional<std::string> GuardNumberField(const std::string& text, int min, int max,
                                            std::string_view resetTo);

// The account page's check interval (SpinEdit) and the waiting time at start-up (SpnTime).
std::optional<std::string> GuardCheckInterval(const std::string& text);  // 1 to 99, else "1"
std::optional<std::string> GuardWaitTime(const std::string& text);       // 0 to 120, else "0"

// chkKensu: the example of shortened subjects shows only while single subjects are shown;
// chkKensuALL only while counts are, and it is cleared when counts are switched off.
struct CountOnlyControls {
  bool exampleVisible;
  bool allAccountsVisible;
  bool allAccountsChecked;
};
CountOnlyControls CountOnlyDependents(bool countOnly, bool allAccountsChecked);

// chkMostTop: "behind while the balloon shows" means nothing for a character that stays on
// top, so that box is disabled and cleared then; clearing chkMostTop enables it, still clear.
struct MostTopControls {
  bool balloonBehindEnabled;
  bool balloonBehindChecked;
};
MostTopControls MostTopDependents(bool mostTop, bool balloonBehindChecked);

// rbFile_On / rbSpeech_On (and the no-mail pair): the chosen source's controls are enabled,
// the other's disabled.
struct SoundSourceControls {
  bool fileControlsEnabled;    // path field (white), browse, play, stop
  bool speechControlsEnabled;  // phrase field (white), play, undo
};
SoundSourceControls SoundSourceDependents(bool fileChosen);

// cboColor's entries: the preview's fill and text colours (0x00BBGGRR).
struct ColorPreset {
  std::string_view name;
  ColorValue back;
  ColorValue fore;
};
std::span<const ColorPreset> ColorPresets();

// cboRightBtn / cboLeftBtn: what a click on the balloon does, by item index, and what
// btnDefaultMouse selects.
std::span<const std::string_view> MouseActions();
inline constexpr int kDefaultRightButton = 2;  // close the balloon for now
inline constexpr int kDefaultLeftButton = 1;   // start the mail program

// The balloon messages of the page "FukidasiMsg": caption of the sub-group, the standard
// text (shown in the label and put back by "標準に戻す") and a note, if any.
struct BalloonMessageDefault {
  std::string_view group;
  std::string_view standardText;
  std::string_view note;
  std::string AppSettings::*setting;
};
std::span<const BalloonMessageDefault> BalloonMessageDefaults();

// What the speech pages' "元に戻す" buttons put back.
inline constexpr const char* kSpeechOnStandard = "めーるが とど^いて いま^す。";
inline constexpr const char* kSpeechOffStandard = "めーるは ありま^せん。";

// The speech test's box for a failed phrase; nullopt when the phrase was spoken or the speech
// library has no words for the failure.
std::optional<std::string> SpeechTestErrorMessage(int code, std::string_view errorText);

}  // namespace pelimo
