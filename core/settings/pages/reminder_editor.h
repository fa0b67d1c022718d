// The reminder page of the settings dialog without its window: the rows of the reminder list,
// the twelve day choices, and add / change / delete / select with their messages. The page
// copies the picker, the day list and the text field in and out; everything it decides is here.
//
// A row is what one line of "Schedule.lst" holds: the time "HH:mm" (the row's caption), the
// day label, the day code letter (a hidden column) and the text with each line break as 0x01.
// The list keeps itself sorted by caption, compared as text, like the list view that shows it.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/prompts.h"

namespace pelimo {

inline constexpr const char* kReminderTextMissing = "お知らせ内容を入力して下さい。";
inline constexpr const char* kReminderAlreadyListed = "既に登録してあります。";
inline constexpr const char* kReminderNothingToDelete = "削除するお知らせ内容を選択して下さい。";
inline constexpr const char* kReminderNothingToChange = "変更するお知らせ内容を選択して下さい。";
inline constexpr const char* kReminderTextNotStorable =
    "「お知らせ内容」に Shift_JIS で表せない文字が含まれているため、保存できません。\r"
    "その文字を取り除くか、別の文字に置き換えてください。";

// The time picker's display: "08時 05分".
inline constexpr const wchar_t* kReminderPickerFormat = L"HH'時' mm'分'";

// The twelve entries of the day list, in the order of DayCodes(): each the day label padded
// with spaces to 19 bytes and the code letter as byte 20 (in CP932), e.g. "毎週月             C".
std::span<const std::string> ReminderDayChoices();

// The index of the day choice of a code; 0 ("毎日") for a text that is no day code.
std::size_t ReminderDayChoiceOf(std::string_view dayCode);

// "HH:mm" of a time of day.
std::string ReminderTimeText(int hour, int minute);

struct ReminderTime {
  int hour = 0;
  int minute = 0;
};

// The time of a caption "HH:mm" (hours 0-23, minutes 0-59); nullopt for anything else, as a
// hand-edited file may hold.
std::optional<ReminderTime> ParseReminderTime(std::string_view caption);

struct ReminderRow {
  std::string time;      // caption, "HH:mm"
  std::string dayLabel;  // the first 6 bytes (CP932) of the day choice
  std::string dayCode;   // kept as read, also when it is no day code
  std::string text;      // line breaks as 0x01
};

// What the page's fields show for a selected row.
struct ReminderFieldsShown {
  std::string text;                  // line breaks as CR LF
  std::optional<ReminderTime> time;  // nullopt: the picker keeps its time
  std::size_t dayChoice = 0;
};

// What the page's fields hold when a button is pressed.
struct ReminderInput {
  ReminderTime time;
  std::size_t dayChoice = 0;  // an index of ReminderDayChoices(); out of range counts as 0
  std::string text;           // as the field gives it, line breaks as CR LF
};

class ReminderEditor {
 public:
  // Rows from the lines of "Schedule.lst", in file order, then sorted; no row is selected.
  void Load(const std::vector<std::string>& lines);
  // One "Schedule.lst" line per row, in list order.
  std::vector<std::string> Lines() const;

  const std::vector<ReminderRow>& rows() const { return rows_; }
  std::optional<std::size_t> selected() const { return selected_; }

  // The row at `index` becomes selected; what the fields then show. nullopt for no such row.
  std::optional<ReminderFieldsShown> Select(std::size_t index);
  void ClearSelection() { selected_.reset(); }

  // The three buttons. Each returns true when the rows changed, which is also when the page
  // empties the text field; on false a message has been shown and nothing changed.
  bool Add(const ReminderInput& input, Prompts& prompts);
  bool Change(const ReminderInput& input, Prompts& prompts);
  bool Delete(Prompts& prompts);

 private:
  ReminderRow RowFromInput(const ReminderInput& input) const;
  bool CheckInput(const ReminderInput& input, Prompts& prompts) const;
  bool IsListed(const ReminderRow& row, std::optional<std::size_t> except) const;
  void Sort();

  std::vector<ReminderRow> rows_;
  std::optional<std::size_t> selected_;
};

}  // namespace pelimo
