/*
 * Exercises ReminderEditor, the list behind the reminder page, through Add, Change, Delete, Select
 * and Load, with RecordingPrompts capturing the boxes it raises. Rows are kept sorted by time, and
 * each is identified by its time plus a one-letter day code. Lines() gives the stored form
 * "HH:MM", code letter, four spaces, then the text with line breaks folded to byte 0x01. Select
 * hands back what the form should show: the text with CRLF restored, the day choice, and a time
 * only when the stored one is well formed.
 */
#include "core/settings/pages/reminder_editor.h"

#include <gtest/gtest.h>

#include "core/lists/reminder.h"
#include "core/text/cp932.h"
#include "recording_prompts.h"

namespace pelimo {
namespace {

using testing::RecordingPrompts;

// Indices into ReminderDayChoices(); index i carries code letter 'A' + i, so 0 is A and 2 is C.
constexpr std::size_t kEveryDay = 0;  // "毎日"
constexpr std::size_t kMonday = 2;    // "毎週月"

// Builds the form input in field order: time, day-choice index, text.
ReminderInput At(int hour, int minute, std::size_t day, std::string text) {
  return {{hour, minute}, day, std::move(text)};
}

// Collects the rows' time strings in display order, to check the sort.
std::vector<std::string> Times(const ReminderEditor& editor) {
  std::vector<std::string> times;
  for (const auto& row : editor.rows()) times.push_back(row.time);
  return times;
}

// Each choice is padded so its CP932 form is exactly 20 bytes with the code letter last;
// full-width characters take two bytes in CP932, which is why the UTF-8 padding looks uneven.
// ReminderDayChoiceOf maps a one-letter code back to its index and gives 0 for anything else,
// including lower case, empty and two letters.
TEST(ReminderDayChoices, TwentyBytesWithTheCodeLetterLast) {
  const std::vector<std::string> expected = {
      "毎日               A", "毎週日             B", "毎週月             C",
      "毎週火             D", "毎週水             E", "毎週木             F",
      "毎週金             G", "毎週土             H", "月～金             I",
      "月～土             J", "火～土             K", "火～日             L"};
  const auto choices = ReminderDayChoices();
  ASSERT_EQ(choices.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(choices[i], expected[i]);
    const std::string cp932 = Utf8ToCp932(choices[i]);
    EXPECT_EQ(cp932.size(), 20u) << i;
    // Index i's code is 'A' + i, so the twelve choices run A to L.
    EXPECT_EQ(cp932[19], static_cast<char>('A' + i));
    EXPECT_EQ(ReminderDayChoiceOf(std::string(1, static_cast<char>('A' + i))), i);
  }
  for (const char* notACode : {"Z", "a", "", "AB", " "}) {
    EXPECT_EQ(ReminderDayChoiceOf(notACode), 0u) << notACode;
  }
}

// A duplicate means the same time and the same day: a second 08:00 Monday row is refused with an
// information box, while 08:00 every day is accepted.
TEST(ReminderEditor, SameTimeAndDayIsRefusedOtherDaysAreNot) {
  ReminderEditor editor;
  RecordingPrompts prompts;
  EXPECT_TRUE(editor.Add(At(8, 0, kMonday, "会議"), prompts));
  EXPECT_EQ(prompts.TakeShown(), "");

  EXPECT_FALSE(editor.Add(At(8, 0, kMonday, "別の会議"), prompts));
  ASSERT_EQ(prompts.shown.size(), 1u);
  EXPECT_EQ(prompts.shown[0].first, MessageKind::kInformation);
  EXPECT_EQ(prompts.TakeShown(), "既に登録してあります。");

  EXPECT_TRUE(editor.Add(At(8, 0, kEveryDay, "朝"), prompts));
  EXPECT_EQ(prompts.TakeShown(), "");
  ASSERT_EQ(editor.rows().size(), 2u);
  // Monday stores code C and every day stores code A, each after the time and before four spaces.
  EXPECT_EQ(editor.Lines(),
            (std::vector<std::string>{"08:00C    会議", "08:00A    朝"}));
  EXPECT_EQ(editor.rows()[0].dayLabel, "毎週月");
  // Two-character labels are padded with two trailing spaces; three-character ones have none.
  EXPECT_EQ(editor.rows()[1].dayLabel, "毎日  ");
}

TEST(ReminderEditor, RowsStaySortedByTimeAndTheSelectionFollowsItsRow) {
  ReminderEditor editor;
  RecordingPrompts prompts;
  ASSERT_TRUE(editor.Add(At(12, 30, kEveryDay, "昼"), prompts));
  ASSERT_TRUE(editor.Add(At(7, 0, kEveryDay, "朝"), prompts));
  ASSERT_TRUE(editor.Select(1));  // 12:30
  ASSERT_TRUE(editor.Add(At(23, 59, kEveryDay, "夜"), prompts));
  EXPECT_EQ(Times(editor), (std::vector<std::string>{"07:00", "12:30", "23:59"}));
  ASSERT_TRUE(editor.Add(At(0, 0, kEveryDay, "深夜"), prompts));
  EXPECT_EQ(Times(editor), (std::vector<std::string>{"00:00", "07:00", "12:30", "23:59"}));
  // Select(1) marked the 12:30 row; after two more rows are added it sits at index 2 and is still
  // the selection, so the selection follows the row rather than the position.
  EXPECT_EQ(editor.selected(), 2u);

  // A change that moves the selected row keeps it selected.
  ASSERT_TRUE(editor.Change(At(5, 5, kEveryDay, "早朝"), prompts));
  // The Change above edited the selected 12:30 row into 05:05, which re-sorts it to index 1; 12:30
  // is gone and the selection moves with it.
  EXPECT_EQ(Times(editor), (std::vector<std::string>{"00:00", "05:05", "07:00", "23:59"}));
  EXPECT_EQ(editor.selected(), 1u);
  EXPECT_TRUE(prompts.shown.empty());
}

// Each CRLF pair becomes a single 0x01 byte so a reminder stays on one stored line; Select turns
// them back into CRLF.
TEST(ReminderEditor, LineBreaksAreStoredAsOneByteAndComeBackAsCrLf) {
  ReminderEditor editor;
  RecordingPrompts prompts;
  ASSERT_TRUE(editor.Add(At(9, 15, kEveryDay, "一行目\r\n二行目\r\n三行目"), prompts));
  EXPECT_EQ(editor.rows()[0].text, "一行目\x01二行目\x01三行目");
  EXPECT_EQ(editor.Lines()[0], "09:15A    一行目\x01二行目\x01三行目");

  const auto shown = editor.Select(0);
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->text, "一行目\r\n二行目\r\n三行目");
  ASSERT_TRUE(shown->time);
  EXPECT_EQ(shown->time->hour, 9);
  EXPECT_EQ(shown->time->minute, 15);
  EXPECT_EQ(shown->dayChoice, kEveryDay);

  // Pasted text may carry bare line ends; none of them may split the file line.
  ASSERT_TRUE(editor.Add(At(9, 16, kEveryDay, "a\nb\rc"), prompts));
  // Bare LF and bare CR are each folded too. The literal is split because "\x01b" would be read as
  // one hex escape.
  EXPECT_EQ(editor.rows()[1].text, "a\x01" "b\x01" "c");
}

// Text made only of spaces, CR, LF or tab counts as empty. Leading spaces are kept, and a
// full-width space counts as text. An emoji is refused with kReminderTextNotStorable and nothing
// is stored.
TEST(ReminderEditor, BlankTextsAreRefusedLeadingSpacesKept) {
  struct Case {
    const char* text;
    const char* message;  // "" = accepted
    const char* stored;
  } cases[] = {
      {"", "お知らせ内容を入力して下さい。", ""},
      {"   ", "お知らせ内容を入力して下さい。", ""},
      {"\r\n\t", "お知らせ内容を入力して下さい。", ""},
      {"  会議", "", "  会議"},
      {"　", "", "　"},  // a full-width space is text
      {"絵文字😀", kReminderTextNotStorable, ""},
  };
  for (const auto& c : cases) {
    ReminderEditor editor;
    RecordingPrompts prompts;
    // Add succeeds exactly when no message is expected; an empty message string stands for
    // acceptance.
    EXPECT_EQ(editor.Add(At(10, 0, kEveryDay, c.text), prompts), *c.message == '\0') << c.text;
    EXPECT_EQ(prompts.TakeShown(), c.message) << c.text;
    if (*c.message == '\0') {
      ASSERT_EQ(editor.rows().size(), 1u);
      EXPECT_EQ(editor.rows()[0].text, c.stored);
    } else {
      EXPECT_TRUE(editor.rows().empty());
    }
  }
}

// Load keeps a day code outside A to L as written, shows choice 0's label for it and writes it
// back unchanged. Only a Change, which takes the form's day choice, replaces it, here with A.
TEST(ReminderEditor, AnUnknownDayCodeFromTheFileIsKeptUntilTheRowIsChanged) {
  ReminderEditor editor;
  RecordingPrompts prompts;
  editor.Load({"21:00Z    手で書いた行", "06:30C    月曜"});
  ASSERT_EQ(editor.rows().size(), 2u);
  EXPECT_EQ(editor.rows()[1].dayCode, "Z");
  EXPECT_EQ(editor.rows()[1].dayLabel, "毎日  ");
  // Loaded rows are sorted: the file gave 21:00 first, but the lines come back with 06:30 first.
  EXPECT_EQ(editor.Lines(),
            (std::vector<std::string>{"06:30C    月曜", "21:00Z    手で書いた行"}));

  const auto shown = editor.Select(1);
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->dayChoice, kEveryDay);
  ASSERT_TRUE(editor.Change(At(21, 0, shown->dayChoice, shown->text), prompts));
  EXPECT_EQ(editor.Lines()[1], "21:00A    手で書いた行");
}

// Of the three loaded times only "12:34" gives Select a time; "9:5  " is not zero-padded and
// "25:00" is out of range, so both leave the time picker as it was.
TEST(ReminderEditor, AHandEditedTimeLeavesThePickerAlone) {
  ReminderEditor editor;
  editor.Load({"9:5  A    x", "25:00A    y", "12:34B    z"});
  for (std::size_t i = 0; i < editor.rows().size(); ++i) {
    const auto shown = editor.Select(i);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->time.has_value(), editor.rows()[i].time == "12:34") << editor.rows()[i].time;
  }
}

// Change checks for a selection before it checks the text, so with nothing selected even an empty
// text brings the select-a-row box.
TEST(ReminderEditor, ChangeAndDeleteNeedASelectedRow) {
  ReminderEditor editor;
  RecordingPrompts prompts;
  ASSERT_TRUE(editor.Add(At(8, 0, kEveryDay, "朝"), prompts));

  // Without a selection the selection is what is missing, even with an empty text field.
  EXPECT_FALSE(editor.Change(At(8, 0, kEveryDay, ""), prompts));
  EXPECT_EQ(prompts.TakeShown(), "変更するお知らせ内容を選択して下さい。");
  EXPECT_FALSE(editor.Delete(prompts));
  EXPECT_EQ(prompts.TakeShown(), "削除するお知らせ内容を選択して下さい。");
  EXPECT_EQ(prompts.shown.size(), 0u);

  ASSERT_TRUE(editor.Select(0));
  // With a row selected, a blank text is refused and the row stays as it was.
  EXPECT_FALSE(editor.Change(At(8, 0, kEveryDay, " "), prompts));
  EXPECT_EQ(prompts.TakeShown(), "お知らせ内容を入力して下さい。");
  EXPECT_EQ(editor.Lines(), (std::vector<std::string>{"08:00A    朝"}));

  EXPECT_TRUE(editor.Delete(prompts));
  EXPECT_TRUE(editor.rows().empty());
  // Deleting clears the selection, so a second Delete asks for a selection again.
  EXPECT_FALSE(editor.selected());
  EXPECT_FALSE(editor.Delete(prompts));
  EXPECT_EQ(prompts.TakeShown(), "削除するお知らせ内容を選択して下さい。");
}

// A row may keep its own time and day, but taking another row's time and day is refused, and both
// rows and the selection stay unchanged.
TEST(ReminderEditor, ChangeReplacesTheTextOrRefusesToCollide) {
  ReminderEditor editor;
  RecordingPrompts prompts;
  ASSERT_TRUE(editor.Add(At(8, 0, kEveryDay, "朝"), prompts));
  ASSERT_TRUE(editor.Add(At(12, 0, kMonday, "昼"), prompts));
  ASSERT_TRUE(editor.Select(0));

  // The same time and day as itself: only the text changes.
  EXPECT_TRUE(editor.Change(At(8, 0, kEveryDay, "おはよう"), prompts));
  EXPECT_EQ(editor.Lines(), (std::vector<std::string>{"08:00A    おはよう", "12:00C    昼"}));

  // Onto the other row's time and day: refused, both rows as they were.
  EXPECT_FALSE(editor.Change(At(12, 0, kMonday, "重複"), prompts));
  EXPECT_EQ(prompts.TakeShown(), "既に登録してあります。");
  EXPECT_EQ(editor.Lines(), (std::vector<std::string>{"08:00A    おはよう", "12:00C    昼"}));
  EXPECT_EQ(editor.selected(), 0u);
}

TEST(ReminderEditor, StoredLinesReadBackAsTheSameRows) {
  ReminderEditor editor;
  RecordingPrompts prompts;
  ASSERT_TRUE(editor.Add(At(18, 45, 8, "月～金の\r\n夕方"), prompts));
  ASSERT_TRUE(editor.Add(At(6, 0, 11, "火～日"), prompts));
  ReminderEditor reloaded;
  reloaded.Load(editor.Lines());
  ASSERT_EQ(reloaded.rows().size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(reloaded.rows()[i].time, editor.rows()[i].time);
    EXPECT_EQ(reloaded.rows()[i].dayCode, editor.rows()[i].dayCode);
    EXPECT_EQ(reloaded.rows()[i].dayLabel, editor.rows()[i].dayLabel);
    EXPECT_EQ(reloaded.rows()[i].text, editor.rows()[i].text);
  }
  EXPECT_EQ(reloaded.rows()[0].dayLabel, "火～日");
}

}  // namespace
}  // namespace pelimo
