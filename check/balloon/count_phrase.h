// Balloon phrases that carry a number (msgNonKenmei, "メールが、%d 通届いています").
//
// The phrase is the user's own text, so it is never handed to printf as it is. "%d" takes the
// number in decimal, with the flags ("-", "+", " ", "0", "#"), width and precision that printf
// gives a decimal ("%3d", "%-5d", "%03d", "%.2d"; widths up to 999); "%%" stands for one "%".
// The first such "%d" takes the number. Anything else after a "%" (another conversion, a
// second "%d", a lone "%" at the end) cannot be filled and is shown as it was written: a
// phrase the user saved once must never stop every check.
#pragma once

#include <string>
#include <string_view>

namespace pelimo {

struct CycleState;

struct FormattedPhrase {
  std::string text;
  // Some "%" form of the phrase was shown literally.
  bool literalPercent = false;
};

FormattedPhrase FormatCountPhrase(std::string_view phrase, long long number);

// The phrase for the balloon. A phrase with "%" forms that are shown literally is noted in
// CheckLog once per run (again only when the phrase changes), not at every cycle.
std::string CountPhraseForBalloon(CycleState& state, std::string_view phrase, long long number);

}  // namespace pelimo
