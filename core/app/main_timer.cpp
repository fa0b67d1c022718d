#include "core/app/main_timer.h"

#include <cstdio>

#include "core/app/window_position.h"
#include "core/lists/reminder.h"

namespace pelimo {
namespace {

void ReplaceAll(std::string& text, std::string_view what, std::string_view with) {
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
    text.replace(at, what.size(), with);
  }
}

}  // namespace

ClockMinute MinuteOf(const LocalDateTime& now) {
  // Days since 1970-01-01 of the civil date (Howard Hinnant's days_from_civil), which was a
  // Thursday (ISO weekday 4).
  const int y = now.year - (now.month <= 2 ? 1 : 0);
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  const int mp = (now.month + 9) % 12;
  const int doy = (153 * mp + 2) / 5 + now.day - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  const long long days = static_cast<long long>(era) * 146097 + doe - 719468;
  const int weekday = static_cast<int>(((days + 3) % 7 + 7) % 7) + 1;
  return {now.hour, now.minute, weekday, now.year, now.month, now.day};
}

std::string FormatMinute(const ClockMinute& now) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%02d:%02d", now.hour % 100, now.minute % 100);
  return buffer;
}

std::string ReminderMinuteStamp(const ClockMinute& now) {
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "%04d/%02d/%02d ", now.year % 10000, now.month % 100,
                now.day % 100);
  return buffer + FormatMinute(now);
}

std::optional<std::size_t> DueReminder(const std::vector<std::string>& scheduleList,
                                       const ClockMinute& now) {
  const std::string minute = FormatMinute(now);
  for (std::size_t i = 0; i < scheduleList.size(); ++i) {
    const ReminderFields fields = ReadReminderForTimer(scheduleList[i]);
    if (fields.time == minute && DayCodeFiresOn(fields.dayCode, now.isoWeekday)) return i;
  }
  return std::nullopt;
}

std::string ReminderBalloonText(std::string_view text) {
  std::string body(text);
  ReplaceAll(body, "<", "&lt;");
  ReplaceAll(body, ">", "&gt;");
  ReplaceAll(body, std::string_view(&kReminderLineBreak, 1), "<BR>　");
  return "<BR>　" + body + "　<BR><BR>";
}

void MainTimerTick(MainTimerHost& host, const ClockMinute& now, ReminderSchedule reminders) {
  host.SnapToTaskbar();
  host.SetHint(kCharacterHint);

  const std::string minute = ReminderMinuteStamp(now);
  if (minute != reminders.LastReminderMinute && reminders.Schedule == 0) {
    // While a cycle or a balloon holds the mail timer, the tick ends here: a reminder due in
    // this minute is dropped, not kept for later.
    if (!host.MailTimerEnabled()) return;
    if (const auto due = DueReminder(reminders.lines, now)) {
      reminders.LastReminderMinute = minute;
      // Taken before the balloon shows: the list may be reloaded while it is open.
      const std::string text = ReminderBalloonText(ReadReminderForTimer(reminders.lines[*due]).text);
      host.ShowReminder(text);
    }
  }

  const int left = host.WindowLeft();
  const int kept = ClampToWholeSpan(left, host.PictureWidth(), host.ComputeSpans());
  if (kept != left) host.MoveWindowLeft(kept);
}

}  // namespace pelimo
