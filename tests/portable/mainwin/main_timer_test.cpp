// The main timer's tick with an injected clock and a recording window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app/main_timer.h"

namespace pelimo {
namespace {

// Counts snaps and window moves, keeps the last hint and every reminder text, and reports a fixed
// 1280-wide desktop and a 118-wide picture. The test sets timerEnabled and left.
class RecordingHost : public MainTimerHost {
 public:
  void SnapToTaskbar() override { ++snaps; }
  void SetHint(std::string_view text) override { hint = text; }
  bool MailTimerEnabled() const override { return timerEnabled; }
  void ShowReminder(const std::string& balloonText) override { shown.push_back(balloonText); }
  DesktopSpans ComputeSpans() override { return ComputeDesktopSpans({1, 1280, 0, 1280}); }
  int WindowLeft() const override { return left; }
  void MoveWindowLeft(int newLeft) override { left = newLeft; ++moves; }
  // With the 1280 span, the largest left edge kept is 1280 - 118 = 1162, as
  // KeepsTheWindowWithinTheWholeSpan expects.
  int PictureWidth() const override { return 118; }

  bool timerEnabled = true;
  int left = 100;
  int snaps = 0;
  int moves = 0;
  std::string hint;
  std::vector<std::string> shown;
};

// ISO weekday numbers, Monday 1 to Sunday 7. WeekdayOfALocalTime confirms this: 1970-01-01, a
// Thursday, gives 4.
constexpr int kMonday = 1, kTuesday = 2, kSaturday = 6, kSunday = 7;

// lines is the reminder list. A schedule of 0 has reminders on and 1 has them off. lastMinute is
// the stamp of the last minute that fired, which MainTimerTick rewrites when a reminder fires.
struct FireCase {
  const char* name;
  std::vector<std::string> lines;
  ClockMinute now;
  int schedule;
  const char* lastMinute;
  bool timerEnabled;
  const char* expectedText;  // nullptr: nothing fires
};

// A line is "HH:MM", one day-code byte, then text from the eleventh byte, and a five-byte line
// fires with empty text. A and blank fire every day, K fires Tuesday to Saturday, and a lower-case
// k never fires. Only the first matching line fires. The shown text is wrapped in <BR> and
// full-width spaces, tags are escaped, and byte 0x01 becomes an indented line break.
TEST(MainTimer, ReminderFiringRules) {
  const FireCase cases[] = {
      {"first of two matching lines", {"07:05A    first", "07:05A    second"}, {7, 5, kMonday}, 0, "07:04", true,
       "<BR>　first　<BR><BR>"},
      {"later line when the first is for another time", {"07:04A    early", "07:05A    now"}, {7, 5, kMonday}, 0,
       "07:04", true, "<BR>　now　<BR><BR>"},
      {"K on Tuesday", {"07:05K    k"}, {7, 5, kTuesday}, 0, "", true, "<BR>　k　<BR><BR>"},
      {"K on Saturday", {"07:05K    k"}, {7, 5, kSaturday}, 0, "", true, "<BR>　k　<BR><BR>"},
      {"K not on Monday", {"07:05K    k"}, {7, 5, kMonday}, 0, "", true, nullptr},
      {"K not on Sunday", {"07:05K    k"}, {7, 5, kSunday}, 0, "", true, nullptr},
      {"lower-case code never", {"07:05k    k"}, {7, 5, kTuesday}, 0, "", true, nullptr},
      {"blank code every day", {"07:05     b"}, {7, 5, kSunday}, 0, "", true, "<BR>　b　<BR><BR>"},
      {"line of five bytes every day", {"07:05"}, {7, 5, kSunday}, 0, "", true, "<BR>　　<BR><BR>"},
      {"reminders switched off", {"07:05A    x"}, {7, 5, kMonday}, 1, "", true, nullptr},
      {"the minute of start-up", {"07:05A    x"}, {7, 5, kMonday}, 0, "2000/01/01 07:05", true, nullptr},
      {"mail timer off", {"07:05A    x"}, {7, 5, kMonday}, 0, "07:04", false, nullptr},
      {"tags shown literally", {"23:59A    <B>bold</B>"}, {23, 59, kMonday}, 0, "", true,
       "<BR>　&lt;B&gt;bold&lt;/B&gt;　<BR><BR>"},
      {"line breaks indented", {"00:00A    a\x01" "b"}, {0, 0, kMonday}, 0, "", true, "<BR>　a<BR>　b　<BR><BR>"},
      {"Japanese text, bytes counted in CP932", {"12:30C    会議です"}, {12, 30, kMonday}, 0, "", true,
       "<BR>　会議です　<BR><BR>"},
  };
  // Each case uses a fresh host and one tick. The snap and the character hint happen on every
  // tick, whether or not anything fires.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingHost host;
    host.timerEnabled = c.timerEnabled;
    std::string last = c.lastMinute;
    MainTimerTick(host, c.now, {c.lines, c.schedule, last});
    if (c.expectedText == nullptr) {
      EXPECT_TRUE(host.shown.empty());
      EXPECT_EQ(last, c.lastMinute);
    } else {
      ASSERT_EQ(host.shown.size(), 1u);
      EXPECT_EQ(host.shown[0], c.expectedText);
      EXPECT_EQ(last, ReminderMinuteStamp(c.now));
    }
    EXPECT_EQ(host.snaps, 1);
    EXPECT_EQ(host.hint, kCharacterHint);
  }
}

// The first tick sets last to the 8:00 stamp, so the other 239 ticks in that minute fire nothing.
// At 8:01 no line matches.
TEST(MainTimer, FiresOncePerMinute) {
  RecordingHost host;
  const std::vector<std::string> lines = {"08:00A    x"};
  std::string last = "07:59";
  for (int tick = 0; tick < 240; ++tick) MainTimerTick(host, {8, 0, kMonday}, {lines, 0, last});
  EXPECT_EQ(host.shown.size(), 1u);
  MainTimerTick(host, {8, 1, kMonday}, {lines, 0, last});
  EXPECT_EQ(host.shown.size(), 1u);
}

// A program left running for days: a daily reminder fires on each of them, once.
TEST(MainTimer, DailyRemindersFireEveryDayOfARun) {
  RecordingHost host;
  const std::vector<std::string> lines = {"12:00A    lunch", "12:00C    monday"};
  // last starts at Monday 9:00, so the first noon tick is a new minute. The stamp includes the
  // date, as the final check shows, so the same time on a later day counts as new.
  std::string last = ReminderMinuteStamp({9, 0, kMonday, 2026, 12, 7});  // started Monday 9:00
  const ClockMinute days[] = {
      {12, 0, kMonday, 2026, 12, 7},  {12, 0, kMonday, 2026, 12, 7},
      {12, 0, kTuesday, 2026, 12, 8}, {12, 0, 3, 2026, 12, 9},
      {12, 0, kMonday, 2026, 12, 14},  // a week later: the same weekday and minute
  };
  for (const auto& now : days) {
    MainTimerTick(host, now, {lines, 0, last});
    // The 12:01 tick matches no line, and the second Monday 12/7 noon tick repeats a fired minute.
    // That leaves 4 reminders, one per distinct day, and on Mondays only "lunch", the first
    // matching line, fires.
    MainTimerTick(host, {12, 1, now.isoWeekday, now.year, now.month, now.day}, {lines, 0, last});
  }
  EXPECT_EQ(host.shown.size(), 4u);
  EXPECT_EQ(ReminderMinuteStamp({7, 5, kMonday, 2026, 1, 2}), "2026/01/02 07:05");
}

// The day code loses its blanks, nothing else: a control byte there is no day code.
TEST(MainTimer, AControlByteInTheDaysPlaceNeverFires) {
  // Bytes 0x01, 0x1F and 0x7F sit in the day code's place. The test tries all seven weekdays for
  // each.
  for (const char* line : {"12:00\x01    x", "12:00\x1F    x", "12:00\x7F    x"}) {
    RecordingHost host;
    std::string last;
    for (int weekday = 1; weekday <= 7; ++weekday) {
      MainTimerTick(host, {12, 0, weekday, 2026, 12, weekday}, {{line}, 0, last});
    }
    EXPECT_TRUE(host.shown.empty()) << static_cast<int>(line[5]);
  }
}

// A left edge of -50 becomes 0 and 2000 becomes 1162. In-range values stay and cause no
// MoveWindowLeft call. Schedule 1 with no lines keeps reminders out of the way.
TEST(MainTimer, KeepsTheWindowWithinTheWholeSpan) {
  struct Case {
    int left;
    int expected;
  } cases[] = {{-50, 0}, {0, 0}, {1162, 1162}, {2000, 1162}, {500, 500}};
  for (const auto& c : cases) {
    RecordingHost host;
    host.left = c.left;
    std::string last = "00:00";
    MainTimerTick(host, {0, 0, kMonday}, {{}, 1, last});
    EXPECT_EQ(host.left, c.expected) << c.left;
    EXPECT_EQ(host.moves, c.left == c.expected ? 0 : 1);
  }
}

// With the mail timer off and reminders on, the tick leaves the position alone.
TEST(MainTimer, NoPositionFixWhileABalloonHoldsTheTimerWithRemindersOn) {
  RecordingHost host;
  host.left = -50;
  host.timerEnabled = false;
  std::string last = "09:00";
  MainTimerTick(host, {9, 1, kMonday}, {{}, 0, last});
  EXPECT_EQ(host.left, -50);
  // With reminders off the position is fixed all the same.
  MainTimerTick(host, {9, 1, kMonday}, {{}, 1, last});
  EXPECT_EQ(host.left, 0);
}

// The clock gives a date; the weekday the reminders go by is worked out from it, across
// leap days, century years and the start of the Gregorian era Windows counts from.
TEST(MainTimer, WeekdayOfALocalTime) {
  // MinuteOf must keep the hour, minute and day from the local time and work out the ISO weekday.
  // 2000-02-29 tests a leap day of a century year, and 2100-03-01 follows a century year with no
  // leap day.
  const struct {
    LocalDateTime when;
    int isoWeekday;
  } cases[] = {
      {{1970, 1, 1, 0, 0, 0}, 4},   {{2000, 2, 29, 12, 0, 0}, 2}, {{2024, 1, 1, 9, 5, 0}, 1},
      {{2026, 12, 13, 23, 59, 59}, 7}, {{1999, 12, 31, 0, 0, 0}, 5}, {{2100, 3, 1, 0, 0, 0}, 1},
      {{1601, 1, 1, 0, 0, 0}, 1},
  };
  for (const auto& c : cases) {
    const ClockMinute minute = MinuteOf(c.when);
    EXPECT_EQ(minute.isoWeekday, c.isoWeekday) << c.when.year << "-" << c.when.month << "-" << c.when.day;
    EXPECT_EQ(FormatMinute(minute), FormatMinute(ClockMinute{c.when.hour, c.when.minute}));
    EXPECT_EQ(minute.day, c.when.day);
  }
}

}  // namespace
}  // namespace pelimo
