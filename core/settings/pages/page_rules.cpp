/*
 * Holds the window-free rules of the settings pages. Number fields are checked through
 * GuardNumberField, and the check-box dependents are pure functions of the boxes' states. The
 * preset, mouse-action and balloon-message tables are constant arrays, handed out as spans that
 * stay valid for the whole run.
 */
#include "core/settings/pages/page_rules.h"

#include <array>
#include <charconv>

namespace pelimo {
namespace {

constexpr std::array kColorPresets = {
    ColorPreset{"標準", 0x00C1FFFF, 0x00000000},
    ColorPreset{"可愛い系", 0x00FFDFFF, 0x008000FF},
    ColorPreset{"爽やか系", 0x00FFDFDF, 0x00FF0000},
    ColorPreset{"真っ黒系", 0x00000000, 0x0080FFFF},
    ColorPreset{"眼に優しい系", 0x00EEFFEE, 0x00000000},
};

constexpr std::array<std::string_view, 4> kMouseActions = {
    "何もしない",
    "このソフトで指定したメールソフトを起動する",
    "一時的に吹きだしを閉じる",
    "新着メールが来るまで吹きだしを閉じる",
};

// Each entry's member pointer names the AppSettings string that the matching restore button sets
// to the standard text.
const std::array kBalloonMessageDefaults = {
    BalloonMessageDefault{"着信メールが無いとき", "着信メールはありません", "",
                          &AppSettings::msgNoMail},
    BalloonMessageDefault{"既読メールがあるとき", "既読メールが、%d 通あります", "件数は、%d",
                          &AppSettings::msgAnyMail},
    BalloonMessageDefault{"最新バージョンが公開されたとき", "最新バージョンが公開されました",
                          "空白にすると、バージョンアップのお知らせを非表示にする事ができます",
                          &AppSettings::msgVerUp},
    BalloonMessageDefault{"件名・送信者を表示しないとき", "メールが、%d 通届いています",
                          "件数は、%d", &AppSettings::msgNonKenmei},
};

}  // namespace

std::optional<std::string> GuardNumberField(const std::string& text, int min, int max,
                                            std::string_view resetTo) {
  int value = 0;
  const char* end = text.data() + text.size();
  // from_chars would accept a leading '-', so signs, blanks and empty text are rejected here
  // first.
  const bool digitsOnly = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
  if (digitsOnly) {
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // A number too large for int makes from_chars report an error, so it is reset too. Example for
    // the wait time: "007" passes as 7, "150" gives "0".
    if (error == std::errc() && stop == end && value >= min && value <= max) return std::nullopt;
  }
  return std::string(resetTo);
}

std::optional<std::string> GuardCheckInterval(const std::string& text) {
  return GuardNumberField(text, 1, 99, "1");
}

std::optional<std::string> GuardWaitTime(const std::string& text) {
  return GuardNumberField(text, 0, 120, "0");
}

CountOnlyControls CountOnlyDependents(bool countOnly, bool allAccountsChecked) {
  // Example: countOnly true with the all-accounts box checked gives {false, true, true}; countOnly
  // false gives {true, false, false}, clearing the box.
  return {!countOnly, countOnly, countOnly && allAccountsChecked};
}

MostTopControls MostTopDependents(bool mostTop, bool balloonBehindChecked) {
  // Once mostTop is true, the balloon-behind box is reported both disabled and unchecked, whatever
  // its state was.
  return {!mostTop, !mostTop && balloonBehindChecked};
}

SoundSourceControls SoundSourceDependents(bool fileChosen) { return {fileChosen, !fileChosen}; }

std::span<const ColorPreset> ColorPresets() { return kColorPresets; }

std::span<const std::string_view> MouseActions() { return kMouseActions; }

std::span<const BalloonMessageDefault> BalloonMessageDefaults() {
  return kBalloonMessageDefaults;
}

std::optional<std::string> SpeechTestErrorMessage(int code, std::string_view errorText) {
  if (code == 0 || errorText.empty()) return std::nullopt;
  // The explanation follows two CR LF pairs, the line breaks a message box shows.
  return "入力した内容が正しくありません。\r\n\r\n原因)\r\n" + std::string(errorText);
}

}  // namespace pelimo
