/*
 * Fills the user's count phrase with a number without ever handing the phrase itself to printf.
 * FormatCountPhrase scans byte by byte: plain bytes are copied, and the first valid decimal spec
 * is parsed by ReadDecimalSpec into a rebuilt printf spec that FormatDecimal formats. Any other
 * "%" is copied and flagged. CountPhraseForBalloon runs the scan and adds at most one CheckLog
 * note per flagged phrase, remembering it in countPhraseNoted.
 */
#include "check/balloon/count_phrase.h"

#include <cstdio>
#include <optional>

#include "check/cycle_state.h"

namespace pelimo {

namespace {

// Caps width and precision so that FormatDecimal's fixed buffer always suffices.
constexpr int kMaxWidth = 999;

struct DecimalSpec {
  std::string printfSpec;  // flags, width and precision, validated
  std::size_t length = 0;  // bytes of the phrase from "%" to "d"
};

// Reads "%[flags][width][.precision]d" at `pos` (which holds the "%").
std::optional<DecimalSpec> ReadDecimalSpec(std::string_view phrase, std::size_t pos) {
  std::size_t i = pos + 1;
  std::string spec;
  while (i < phrase.size() && std::string_view("-+ 0#").find(phrase[i]) != std::string_view::npos) {
    spec += phrase[i++];
  }
  const auto readNumber = [&](bool& ok) {
    int value = 0;
    const std::size_t start = i;
    while (i < phrase.size() && phrase[i] >= '0' && phrase[i] <= '9') {
      value = value * 10 + (phrase[i] - '0');
      // Digits keep being consumed past the cap, so i still ends after the whole number while ok
      // rejects the spec; for example, "%1000d" is shown literally.
      if (value > kMaxWidth) ok = false;
      ++i;
    }
    // The number is re-emitted from its parsed value, so the spec given to printf holds only
    // characters this function accepted.
    return i > start ? std::to_string(value) : std::string();
  };
  bool ok = true;
  spec += readNumber(ok);
  if (i < phrase.size() && phrase[i] == '.') {
    ++i;
    spec += '.';
    spec += readNumber(ok);
  }
  // Any other character before the "d" rejects the spec; for example, "%5s" or "%ld" are refused.
  if (!ok || i >= phrase.size() || phrase[i] != 'd') return std::nullopt;
  // The length runs from the "%" through the "d"; for "%-5d" at pos 0 it is 4.
  return DecimalSpec{spec, i + 1 - pos};
}

std::string FormatDecimal(const std::string& spec, long long number) {
  // The lld modifier matches the long long argument and is always added here, never taken from the
  // phrase.
  const std::string format = "%" + spec + "lld";
  // Width and precision are at most 999, so the text fits.
  char buffer[2 * kMaxWidth + 32];
  const int n = std::snprintf(buffer, sizeof buffer, format.c_str(), number);
  // A negative snprintf result yields no text rather than failing the phrase.
  return n < 0 ? std::string() : std::string(buffer, static_cast<std::size_t>(n));
}

}  // namespace

FormattedPhrase FormatCountPhrase(std::string_view phrase, long long number) {
  FormattedPhrase out;
  out.text.reserve(phrase.size() + 20);
  bool numberUsed = false;
  for (std::size_t i = 0; i < phrase.size();) {
    if (phrase[i] != '%') {
      out.text += phrase[i++];
      continue;
    }
    // "%%" is checked before a spec, so it never uses up the number.
    if (i + 1 < phrase.size() && phrase[i + 1] == '%') {
      out.text += '%';
      i += 2;
      continue;
    }
    // After the first filled "%d", later ones fall through and are copied literally.
    if (!numberUsed) {
      if (const auto spec = ReadDecimalSpec(phrase, i)) {
        out.text += FormatDecimal(spec->printfSpec, number);
        numberUsed = true;
        i += spec->length;
        continue;
      }
    }
    out.text += '%';
    out.literalPercent = true;
    ++i;
  }
  return out;
}

std::string CountPhraseForBalloon(CycleState& state, std::string_view phrase, long long number) {
  FormattedPhrase formatted = FormatCountPhrase(phrase, number);
  // countPhraseNoted changes only for flagged phrases, so switching to a valid phrase and back to
  // the same flagged one logs nothing new.
  if (formatted.literalPercent && state.countPhraseNoted != phrase) {
    state.countPhraseNoted = std::string(phrase);
    state.CheckLog += "ERR_Message : 件数の書式「" + std::string(phrase) +
                      "」には数値を入れられない「%」があるため、そのまま表示します。\r\n";
  }
  return std::move(formatted.text);
}

}  // namespace pelimo
