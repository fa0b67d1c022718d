/*
 * Checks the reminder-list helpers. It covers the table of one-letter day codes and the weekdays
 * each one fires on, and the fixed layout FormatReminderLine writes. It also covers the two
 * readers of that layout, which differ: ParseReminderLine, used by the dialog, trims and cuts the
 * text and keeps whatever code it finds, while ReadReminderForTimer keeps the text whole and reads
 * a blank code as every day. The last test chains formatting, dialog reading and formatting again.
 */
#include "core/lists/reminder.h"

#include <gtest/gtest.h>

#include "core/text/cp932.h"

namespace pelimo {
namespace {

// The inner loop tries all seven weekdays for every code, so a code that fires on an extra day
// fails just as one that misses a day does.
TEST(DayCodes, EachCodeFiresOnItsWeekdaysOnly) {
  struct Case {
    const char* code;
    const char* label;
    const char* days;  // ISO weekdays, Monday 1 ... Sunday 7
  } cases[] = {
      {"A", "毎日  ", "1234567"}, {"B", "毎週日", "7"},     {"C", "毎週月", "1"},
      {"D", "毎週火", "2"},       {"E", "毎週水", "3"},     {"F", "毎週木", "4"},
      {"G", "毎週金", "5"},       {"H", "毎週土", "6"},     {"I", "月～金", "12345"},
      {"J", "月～土", "123456"},  {"K", "火～土", "23456"}, {"L", "火～日", "234567"},
  };
  // The table must be exactly as long as the case list, so a code added to DayCodes without a case
  // here makes the test fail.
  ASSERT_EQ(DayCodes().size(), std::size(cases));
  for (const auto& c : cases) {
    const DayCodeInfo* info = FindDayCode(c.code);
    ASSERT_NE(info, nullptr) << c.code;
    EXPECT_EQ(info->label, c.label);
    // Every label takes six CP932 bytes, because each full-width character counts two and each
    // ASCII blank one; "毎日  " is 2+2+1+1.
    EXPECT_EQ(Cp932Length(info->label), 6u) << c.code;
    for (int day = 1; day <= 7; ++day) {
      // Day 3 becomes the digit '3', and the code is expected to fire only when that digit is in
      // the case's days string.
      const bool expected = std::string_view(c.days).find(char('0' + day)) != std::string::npos;
      EXPECT_EQ(DayCodeFiresOn(c.code, day), expected) << c.code << " on " << day;
    }
  }
}

// Lookup is exact and one character long: lower-case letters, unknown letters, empty, blank, two
// letters and a control byte each find no entry and fire on no day.
TEST(DayCodes, AnythingElseIsNoCode) {
  for (const char* code : {"a", "c", "M", "Z", "", " ", "AB", "\x01"}) {
    EXPECT_EQ(FindDayCode(code), nullptr) << code;
    for (int day = 1; day <= 7; ++day) EXPECT_FALSE(DayCodeFiresOn(code, day));
  }
}

// The layout is five time bytes, the code, four blanks, then the text. Each CR LF, lone CR or lone
// LF becomes one 0x01 byte, so "\r\nx\r\n" gives "\x01x\x01", and a four-byte time gets one blank
// after it so the code stays at the sixth byte.
TEST(ReminderLine, FormatsTheFixedLayout) {
  struct Case {
    const char* time;
    const char* code;
    std::string text;
    std::string line;
  } cases[] = {
      {"07:05", "C", "a\r\nb", "07:05C    a\x01" "b"},
      {"23:59", "A", "", "23:59A    "},
      {"08:00", "L", "\r\nx\r\n", "08:00L    \x01x\x01"},
      {"08:00", "B", "cr\ronly\nlf", "08:00B    cr\x01only\x01lf"},
      {"12:30", "I", "会議　です", "12:30I    会議　です"},
      {"7:05", "C", "t", "7:05 C    t"},  // the time keeps its 5 bytes
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatReminderLine(c.time, c.code, c.text), c.line) << c.line;
  }
}

// An empty or too-short line reads as code "A", but a code that is present is kept even when it is
// lower case or blank. The text window starts at byte 10 (counting from 1), which on a formatted
// line is the last pad blank. Blanks and 0x01 bytes at either end are dropped, and the window
// holds at most 255 bytes: blank plus 300 "x" leaves 254.
TEST(ReminderLine, TheDialogsReading) {
  const std::string x300(300, 'x');
  struct Case {
    const char* name;
    std::string line;
    std::string time, code, text;
  } cases[] = {
      {"two-line text", "07:05C    a\x01" "b", "07:05", "C", "a\x01" "b"},
      {"empty line", "", "", "A", ""},
      {"time only", "07:05", "07:05", "A", ""},
      {"code without text", "07:05C", "07:05", "C", ""},
      {"lower-case code kept", "07:05c    x", "07:05", "c", "x"},
      {"blank code kept", "07:05     x", "07:05", " ", "x"},
      {"line breaks at the ends go", "09:00A    \x01\x01mid\x01" "dle\x01", "09:00", "A",
       "mid\x01" "dle"},
      {"blanks at the ends go", "09:00A      pad  ", "09:00", "A", "pad"},
      {"300 bytes keep 254", "09:00A    " + x300, "09:00", "A", std::string(254, 'x')},
      {"text from byte 10 on", "09:00AxxxYtext", "09:00", "A", "Ytext"},
      {"double-byte text", "09:00A    お知らせ", "09:00", "A", "お知らせ"},
  };
  for (const auto& c : cases) {
    const ReminderFields f = ParseReminderLine(c.line);
    EXPECT_EQ(f.time, c.time) << c.name;
    EXPECT_EQ(f.dayCode, c.code) << c.name;
    EXPECT_EQ(f.text, c.text) << c.name;
  }
}

// The window runs from byte 10 to byte 264. Here "あ" takes bytes 264-265, so taking byte 264 would
// split it and the whole character is left out.
TEST(ReminderLine, TheDialogsCutNeverSplitsACharacter) {
  // Bytes 11-263 are "x", byte 264 is the first half of "あ": the cut leaves it out whole.
  const std::string line = "09:00A    " + std::string(253, 'x') + "あい";
  EXPECT_EQ(ParseReminderLine(line).text, std::string(253, 'x'));
  // One "x" fewer and "あ" fits into bytes 263-264.
  const std::string fits = "09:00A    " + std::string(252, 'x') + "あい";
  EXPECT_EQ(ParseReminderLine(fits).text, std::string(252, 'x') + "あ");
}

// The timer's reader takes the text from byte 11 with no trimming and no length limit. Only a
// blank code becomes "A": a control byte stays the code and, by the DayCodes tests, fires on no
// day.
TEST(ReminderLine, TheTimersReading) {
  const std::string x300(300, 'x');
  struct Case {
    const char* name;
    std::string line;
    std::string time, code, text;
  } cases[] = {
      {"two-line text", "07:05C    a\x01" "b", "07:05", "C", "a\x01" "b"},
      {"blank code is every day", "07:05     x", "07:05", "A", "x"},
      {"control byte is no code", "07:05\x01    x", "07:05", "\x01", "x"},
      {"short line is every day", "07:05", "07:05", "A", ""},
      {"lower-case code kept", "07:05c    x", "07:05", "c", "x"},
      {"text untrimmed", "07:05A      two\x01", "07:05", "A", "  two\x01"},
      {"text unlimited", "07:05A    " + x300, "07:05", "A", x300},
      {"text from byte 11 on", "07:05AxxxxYtext", "07:05", "A", "Ytext"},
  };
  for (const auto& c : cases) {
    const ReminderFields f = ReadReminderForTimer(c.line);
    EXPECT_EQ(f.time, c.time) << c.name;
    EXPECT_EQ(f.dayCode, c.code) << c.name;
    EXPECT_EQ(f.text, c.text) << c.name;
  }
}

// Formatting turns each CR LF into 0x01 and the dialog reader keeps the inner ones. Formatting the
// read fields again passes the 0x01 bytes through, so the second line is byte-for-byte the first.
TEST(ReminderLine, DialogRoundTripKeepsInnerLineBreaks) {
  const std::string line = FormatReminderLine("18:45", "K", "一行目\r\n二行目\r\n三行目");
  const ReminderFields f = ParseReminderLine(line);
  EXPECT_EQ(f.text, "一行目\x01二行目\x01三行目");
  EXPECT_EQ(FormatReminderLine(f.time, f.dayCode, f.text), line);
}

}  // namespace
}  // namespace pelimo
