#include "core/lists/reminder.h"

#include <array>

#include "core/text/ascii.h"
#include "core/text/cp932.h"

namespace pelimo {
namespace {

constexpr std::uint8_t Days(std::initializer_list<int> isoDays) {
  std::uint8_t bits = 0;
  for (int d : isoDays) bits = static_cast<std::uint8_t>(bits | (1u << d));
  return bits;
}

constexpr std::array kDayCodes = {
    DayCodeInfo{'A', "毎日  ", Days({1, 2, 3, 4, 5, 6, 7})},
    DayCodeInfo{'B', "毎週日", Days({7})},
    DayCodeInfo{'C', "毎週月", Days({1})},
    DayCodeInfo{'D', "毎週火", Days({2})},
    DayCodeInfo{'E', "毎週水", Days({3})},
    DayCodeInfo{'F', "毎週木", Days({4})},
    DayCodeInfo{'G', "毎週金", Days({5})},
    DayCodeInfo{'H', "毎週土", Days({6})},
    DayCodeInfo{'I', "月～金", Days({1, 2, 3, 4, 5})},
    DayCodeInfo{'J', "月～土", Days({1, 2, 3, 4, 5, 6})},
    DayCodeInfo{'K', "火～土", Days({2, 3, 4, 5, 6})},
    DayCodeInfo{'L', "火～日", Days({2, 3, 4, 5, 6, 7})},
};

// Blanks and control characters, as the dialog's trimming removes them. CP932 trail bytes
// are never below 0x40, so trimming bytes cannot split a character.
bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= 0x20; }

std::string_view TrimBlanksAndControls(std::string_view s) {
  while (!s.empty() && IsBlankOrControl(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlankOrControl(s.back())) s.remove_suffix(1);
  return s;
}

// Bytes `first` to `last` (counted from 1, `last` included) of a CP932 text, or fewer at its
// end; empty when the text is shorter than `first`.
std::string_view Bytes(std::string_view cp932, std::size_t first, std::size_t last) {
  if (cp932.size() < first) return {};
  return cp932.substr(first - 1, last - first + 1);
}

}  // namespace

std::span<const DayCodeInfo> DayCodes() { return kDayCodes; }

const DayCodeInfo* FindDayCode(std::string_view code) {
  if (code.size() != 1) return nullptr;
  for (const auto& d : kDayCodes) {
    if (d.letter == code[0]) return &d;
  }
  return nullptr;
}

bool DayCodeFiresOn(std::string_view code, int isoWeekday) {
  const DayCodeInfo* d = FindDayCode(code);
  if (d == nullptr || isoWeekday < 1 || isoWeekday > 7) return false;
  return (d->weekdays >> isoWeekday) & 1u;
}

std::string FormatReminderLine(std::string_view time, std::string_view dayCode,
                               std::string_view text) {
  const std::string fixedPart =
      FitCp932(Utf8ToCp932(time), 5) + FitCp932(Utf8ToCp932(dayCode), 1) + "    ";
  std::string line = Cp932ToUtf8(fixedPart);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      line += kReminderLineBreak;
    } else {
      line += c;
    }
  }
  return line;
}

ReminderFields ParseReminderLine(std::string_view line) {
  const std::string cp932 = Utf8ToCp932(line);
  ReminderFields fields;
  fields.time = Cp932ToUtf8(Bytes(cp932, 1, 5));
  fields.dayCode = cp932.size() < 6 ? "A" : Cp932ToUtf8(Bytes(cp932, 6, 6));
  const std::string_view textPart = CutCp932(Bytes(cp932, 10, cp932.size()), 264 - 10 + 1);
  fields.text = Cp932ToUtf8(TrimBlanksAndControls(textPart));
  return fields;
}

ReminderFields ReadReminderForTimer(std::string_view line) {
  const std::string cp932 = Utf8ToCp932(line);
  ReminderFields fields;
  fields.time = Cp932ToUtf8(Bytes(cp932, 1, 5));
  // Blanks only: a control byte in the day's place is no day code and must not turn the
  // line into one that fires every day.
  const std::string_view code = TrimBlanks(Bytes(cp932, 6, 6));
  fields.dayCode = code.empty() ? "A" : Cp932ToUtf8(code);
  fields.text = Cp932ToUtf8(Bytes(cp932, 11, cp932.size()));
  return fields;
}

}  // namespace pelimo
