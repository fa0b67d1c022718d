// Lines of "Schedule.lst", one weekly reminder each. Byte positions count from 1 on the
// CP932 form of the line:
//
//   07:05C    a\x01b
//   1-5   time "HH:mm"
//   6     day code "A" to "L" (DayCodes())
//   7-10  four spaces
//   11-   text; each line break of the text is the byte 0x01
//
// Lines are UTF-8 in memory; the positions are measured after converting to CP932.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace pelimo {

inline constexpr char kReminderLineBreak = '\x01';

struct DayCodeInfo {
  char letter;
  std::string_view label;  // UTF-8; 6 bytes in CP932, as the reminder list's day column shows
  std::uint8_t weekdays;   // bit n set = fires on ISO weekday n (Monday 1 ... Sunday 7)
};

// "A" every day, "B" to "H" Sunday to Saturday, "I" Mon-Fri, "J" Mon-Sat, "K" Tue-Sat,
// "L" Tue-Sun.
std::span<const DayCodeInfo> DayCodes();

// The entry of a code given as text; letters compare exactly ("c" is no day code).
const DayCodeInfo* FindDayCode(std::string_view code);

// Whether a code fires on an ISO weekday (1-7); a text that is no code never fires.
bool DayCodeFiresOn(std::string_view code, int isoWeekday);

struct ReminderFields {
  std::string time;     // bytes 1-5
  std::string dayCode;  // one character
  std::string text;     // line breaks as 0x01
};

// time (fitted to 5 bytes), the code letter, four spaces, and the text with every line break
// (CR LF, or a lone CR or LF, which would otherwise split the file line) as 0x01.
std::string FormatReminderLine(std::string_view time, std::string_view dayCode,
                               std::string_view text);

// The reading of the settings dialog: day code "A" for a line shorter than 6 bytes; the text
// from bytes 10 to 264 (cut at a character boundary) with blanks and control characters
// removed at both ends, so at most 254 bytes from byte 11 on.
ReminderFields ParseReminderLine(std::string_view line);

// The reading of the reminder timer: the day code with blanks removed, "A" when nothing is
// left; the text from byte 11 to the end of the line, untrimmed and unlimited.
ReminderFields ReadReminderForTimer(std::string_view line);

}  // namespace pelimo
