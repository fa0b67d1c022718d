// The main timer's tick (every 250 ms for the whole run): keep the character on the taskbar
// and within the desktop, refresh its hint, and fire the weekly reminders of "Schedule.lst".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/desktop_spans.h"
#include "core/errorlog/error_log.h"

namespace pelimo {

inline constexpr const char* kCharacterHint =
    "ここをダブルクリックすると一定時間待たずに着信メールの確認ができます";

// The local time as far as reminders care.
struct ClockMinute {
  int hour = 0;
  int minute = 0;
  int isoWeekday = 1;  // Monday 1 ... Sunday 7
  int year = 2000;
  int month = 1;
  int day = 1;
};

// The minute of a local time, with its weekday worked out from the date (Gregorian).
ClockMinute MinuteOf(const LocalDateTime& now);

// "HH:mm", the form of bytes 1-5 of a reminder line.
std::string FormatMinute(const ClockMinute& now);

// "yyyy/MM/dd HH:mm", the form of LastReminderMinute. The date belongs to it: with the minute
// alone, a reminder for "12:00 every day" blocks its own minute on every later day of the
// run and fires only once.
std::string ReminderMinuteStamp(const ClockMinute& now);

// The first line of the list whose time is `now` and whose day code fires today. A blank
// (or missing) day code fires every day; a byte that is no day code, lower-case letters
// included, never fires.
std::optional<std::size_t> DueReminder(const std::vector<std::string>& scheduleList,
                                       const ClockMinute& now);

// The balloon markup of a reminder's text (bytes 11 to the end of its line): the text shows
// literally (angle brackets escaped), each 0x01 starts a new, indented line.
std::string ReminderBalloonText(std::string_view text);

// What the tick does to the rest of the program.
class MainTimerHost {
 public:
  virtual ~MainTimerHost() = default;
  virtual void SnapToTaskbar() = 0;
  virtual void SetHint(std::string_view text) = 0;
  // Disabled while a check cycle runs or a balloon shows; reminders wait for neither.
  virtual bool MailTimerEnabled() const = 0;
  // Shows a reminder balloon: the mail timer stops, the balloon (kind "reminder") shows the
  // text after a second's pause, and the timer runs again when it has closed.
  virtual void ShowReminder(const std::string& balloonText) = 0;
  virtual DesktopSpans ComputeSpans() = 0;
  virtual int WindowLeft() const = 0;
  virtual void MoveWindowLeft(int left) = 0;
  virtual int PictureWidth() const = 0;
};

struct ReminderSchedule {
  const std::vector<std::string>& lines;  // ScheduleList
  int Schedule;                           // the setting: 0 = reminders on
  std::string& LastReminderMinute;  // ReminderMinuteStamp of the last firing (or of start-up)
};

// One tick of TimerTimer at the time `now`.
void MainTimerTick(MainTimerHost& host, const ClockMinute& now, ReminderSchedule reminders);

}  // namespace pelimo
