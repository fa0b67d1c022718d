/*
 * Keeps the reminder list for the settings page as ReminderRow values together with an optional
 * selected index. Load builds rows from file lines, Lines writes them back, and Add and Change
 * validate input, reject a duplicate time and day, then re-sort. Sort keeps the selected index on
 * the same row. Delete removes the selected row and clears the selection. Text moves between the
 * field form with CR LF and the stored form with kReminderLineBreak through StoredText and
 * ShownText.
 */
#include "core/settings/pages/reminder_editor.h"

#include <algorithm>
#include <numeric>

#include "core/lists/reminder.h"
#include "core/text/cp932.h"

namespace pelimo {
namespace {

constexpr std::size_t kDayChoiceBytes = 20;

std::vector<std::string> MakeDayChoices() {
  std::vector<std::string> choices;
  for (const DayCodeInfo& day : DayCodes()) {
    // The work is done in CP932 so that sizes are counted in the file's bytes. The label is fitted
    // to 19 bytes, the code letter is appended as byte 20, and the result is turned back into
    // UTF-8 for the list.
    const std::string cp932 =
        FitCp932(Utf8ToCp932(day.label), kDayChoiceBytes - 1) + std::string(1, day.letter);
    choices.push_back(Cp932ToUtf8(cp932));
  }
  return choices;
}

// Blank as the text field sees it: nothing but spaces and control characters (a full-width
// space is text).
bool IsBlank(std::string_view text) {
  // The cast makes UTF-8 bytes of 0x80 and above count as text; a full-width space is such bytes.
  // Example: " \t\r\n" is blank.
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) <= 0x20; });
}

std::string StoredText(std::string_view fieldText) {
  std::string text;
  for (std::size_t i = 0; i < fieldText.size(); ++i) {
    const char c = fieldText[i];
    if (c == '\r' || c == '\n') {
      // A lone CR or LF (pasted text) would split the file line as much as CR LF does.
      if (c == '\r' && i + 1 < fieldText.size() && fieldText[i + 1] == '\n') ++i;
      text += kReminderLineBreak;
    } else {
      text += c;
    }
  }
  return text;
}

std::string ShownText(std::string_view stored) {
  std::string text;
  for (char c : stored) {
    if (c == kReminderLineBreak) {
      text += "\r\n";
    } else {
      text += c;
    }
  }
  return text;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::span<const std::string> ReminderDayChoices() {
  static const std::vector<std::string> choices = MakeDayChoices();
  return choices;
}

std::size_t ReminderDayChoiceOf(std::string_view dayCode) {
  const auto days = DayCodes();
  for (std::size_t i = 0; i < days.size(); ++i) {
    // Only a one-character code can match a day letter; "CC" or an empty code falls to choice 0.
    if (dayCode.size() == 1 && dayCode[0] == days[i].letter) return i;
  }
  return 0;
}

std::string ReminderTimeText(int hour, int minute) {
  const auto two = [](int n) {
    // Each number is written as exactly two digits: 7 gives "07", 123 gives "23".
    return std::string{static_cast<char>('0' + n / 10 % 10), static_cast<char>('0' + n % 10)};
  };
  return two(hour) + ":" + two(minute);
}

std::optional<ReminderTime> ParseReminderTime(std::string_view caption) {
  // Example: "8:05" fails on its size and "08-05" fails on the colon.
  if (caption.size() != 5 || caption[2] != ':' || !IsDigit(caption[0]) || !IsDigit(caption[1]) ||
      !IsDigit(caption[3]) || !IsDigit(caption[4])) {
    return std::nullopt;
  }
  const int hour = (caption[0] - '0') * 10 + (caption[1] - '0');
  const int minute = (caption[3] - '0') * 10 + (caption[4] - '0');
  // Example: "24:00" and "12:60" give nullopt.
  if (hour > 23 || minute > 59) return std::nullopt;
  return ReminderTime{hour, minute};
}

void ReminderEditor::Load(const std::vector<std::string>& lines) {
  rows_.clear();
  selected_.reset();
  for (const std::string& line : lines) {
    const ReminderFields fields = ParseReminderLine(line);
    const std::size_t choice = ReminderDayChoiceOf(fields.dayCode);
    // The label comes from the matched choice, while the code is kept as read. An unknown code
    // therefore shows day 0's label but is written back unchanged by Lines.
    rows_.push_back({fields.time, std::string(DayCodes()[choice].label), fields.dayCode,
                     fields.text});
  }
  Sort();
}

std::vector<std::string> ReminderEditor::Lines() const {
  std::vector<std::string> lines;
  for (const ReminderRow& row : rows_) {
    lines.push_back(FormatReminderLine(row.time, row.dayCode, row.text));
  }
  return lines;
}

std::optional<ReminderFieldsShown> ReminderEditor::Select(std::size_t index) {
  if (index >= rows_.size()) return std::nullopt;
  selected_ = index;
  const ReminderRow& row = rows_[index];
  // The time can be nullopt for a hand-edited caption.
  return ReminderFieldsShown{ShownText(row.text), ParseReminderTime(row.time),
                             ReminderDayChoiceOf(row.dayCode)};
}

ReminderRow ReminderEditor::RowFromInput(const ReminderInput& input) const {
  // An out-of-range choice falls back to 0, the same rule ReminderDayChoiceOf uses.
  const std::size_t choice = input.dayChoice < DayCodes().size() ? input.dayChoice : 0;
  const DayCodeInfo& day = DayCodes()[choice];
  return {ReminderTimeText(input.time.hour, input.time.minute), std::string(day.label),
          std::string(1, day.letter), StoredText(input.text)};
}

bool ReminderEditor::CheckInput(const ReminderInput& input, Prompts& prompts) const {
  if (IsBlank(input.text)) {
    prompts.Show(MessageKind::kError, kReminderTextMissing);
    return false;
  }
  if (!HasCp932Form(input.text)) {
    prompts.Show(MessageKind::kError, kReminderTextNotStorable);
    return false;
  }
  return true;
}

bool ReminderEditor::IsListed(const ReminderRow& row, std::optional<std::size_t> except) const {
  // A duplicate means the same time and the same day code; the text plays no part. Example:
  // "08:05" with "C" collides with any other "08:05" "C" row.
  const std::string key = row.time + row.dayCode;
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    // Comparing i with a nullopt except is always unequal, so for Add no row is skipped.
    if (i != except && rows_[i].time + rows_[i].dayCode == key) return true;
  }
  return false;
}

bool ReminderEditor::Add(const ReminderInput& input, Prompts& prompts) {
  if (!CheckInput(input, prompts)) return false;
  ReminderRow row = RowFromInput(input);
  if (IsListed(row, std::nullopt)) {
    prompts.Show(MessageKind::kInformation, kReminderAlreadyListed);
    return false;
  }
  rows_.push_back(std::move(row));
  Sort();
  return true;
}

bool ReminderEditor::Change(const ReminderInput& input, Prompts& prompts) {
  if (!selected_) {
    prompts.Show(MessageKind::kError, kReminderNothingToChange);
    return false;
  }
  if (!CheckInput(input, prompts)) return false;
  ReminderRow row = RowFromInput(input);
  // The row being changed is excluded, so saving it with its own time and day is not reported as
  // already listed.
  if (IsListed(row, selected_)) {
    prompts.Show(MessageKind::kInformation, kReminderAlreadyListed);
    return false;
  }
  rows_[*selected_] = std::move(row);
  Sort();
  return true;
}

bool ReminderEditor::Delete(Prompts& prompts) {
  if (!selected_) {
    prompts.Show(MessageKind::kError, kReminderNothingToDelete);
    return false;
  }
  // Removing one row leaves the others in sorted order, so no Sort is needed here.
  rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(*selected_));
  selected_.reset();
  return true;
}

// The selected row stays selected wherever sorting moves it.
void ReminderEditor::Sort() {
  std::vector<std::size_t> order(rows_.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  // Captions are zero-padded "HH:mm", so text order is time order. The stable sort keeps the
  // earlier order among equal captions.
  std::stable_sort(order.begin(), order.end(),
                   [this](std::size_t a, std::size_t b) { return rows_[a].time < rows_[b].time; });
  std::vector<ReminderRow> rows;
  std::optional<std::size_t> selected;
  for (std::size_t i = 0; i < order.size(); ++i) {
    // Remembers where the selected row lands in the new order; when no row is selected, nothing
    // matches.
    if (selected_ == order[i]) selected = i;
    rows.push_back(std::move(rows_[order[i]]));
  }
  rows_ = std::move(rows);
  selected_ = selected;
}

}  // namespace pelimo
