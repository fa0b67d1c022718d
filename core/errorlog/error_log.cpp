/*
 * Formats Windows date/time pictures and builds and appends error log entries.
 * FormatDateTimePicture walks the picture, copies quoted text and other characters, and hands each
 * run of a format letter to Token, which uses DayOfWeek for weekday names. BuildErrorLogEntry
 * joins the formatted date and time with the version, class and message, and AppendErrorLogEntry
 * converts the entry to CP932 and rewrites the log through SaveFileAtomically.
 */
#include "core/errorlog/error_log.h"

#include <array>
#include <cstdio>

#include "core/files.h"
#include "core/lists/list_file.h"
#include "core/settings/settings.h"
#include "core/text/cp932.h"

namespace pelimo {
namespace {

constexpr std::array<std::string_view, 7> kWeekdayShort = {"日", "月", "火", "水",
                                                           "木", "金", "土"};
constexpr std::array<std::string_view, 7> kWeekdayLong = {
    "日曜日", "月曜日", "火曜日", "水曜日", "木曜日", "金曜日", "土曜日"};

// 0 = Sunday (Sakamoto's method, proleptic Gregorian calendar).
int DayOfWeek(int y, int m, int d) {
  static constexpr int kOffsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  if (m < 1 || m > 12) return 0;
  if (m < 3) y -= 1;
  // For 2024-01-31, m 1 makes y 2023: (2023+505-20+5+0+31)%7 = 2544%7 = 3, a Wednesday.
  const int w = (y + y / 4 - y / 100 + y / 400 + kOffsets[m - 1] + d) % 7;
  // C++ % keeps the sign of a negative dividend, so a negative result is moved into 0..6.
  return w < 0 ? w + 7 : w;
}

std::string Number(int value, int minDigits) {
  char buffer[16];
  // The width is a minimum: minDigits 2 prints 5 as "05", and longer values print whole.
  std::snprintf(buffer, sizeof buffer, "%0*d", minDigits, value);
  return buffer;
}

std::string Token(const LocalDateTime& t, char letter, std::size_t count) {
  const int hour12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
  const int weekday = DayOfWeek(t.year, t.month, t.day);
  switch (letter) {
    case 'd':
      if (count == 1) return Number(t.day, 1);
      if (count == 2) return Number(t.day, 2);
      // Three d give the short weekday, four or more the long one.
      return std::string(count == 3 ? kWeekdayShort[weekday] : kWeekdayLong[weekday]);
    case 'M':
      if (count <= 2) return Number(t.month, static_cast<int>(count));
      // No month-name table is used: MMM prints the bare number and MMMM adds the month suffix.
      return count == 3 ? Number(t.month, 1) : Number(t.month, 1) + "月";
    case 'y':
      if (count == 1) return Number(t.year % 100, 1);
      if (count == 2) return Number(t.year % 100, 2);
      // Three or more y print the full year unpadded.
      return Number(t.year, 1);
    case 'h':
      return Number(hour12, count >= 2 ? 2 : 1);
    case 'H':
      return Number(t.hour, count >= 2 ? 2 : 1);
    case 'm':
      return Number(t.minute, count >= 2 ? 2 : 1);
    case 's':
      return Number(t.second, count >= 2 ? 2 : 1);
    case 't': {
      const std::string_view marker = t.hour < 12 ? "午前" : "午後";
      // One "t" is the marker's first character: the first three UTF-8 bytes here.
      return std::string(count == 1 ? marker.substr(0, 3) : marker);
    }
    case 'g':
      return {};
    default:
      return std::string(count, letter);
  }
}

}  // namespace

std::string FormatDateTimePicture(const LocalDateTime& when, std::string_view picture) {
  static constexpr std::string_view kLetters = "dMyhHmstg";
  std::string out;
  for (std::size_t i = 0; i < picture.size();) {
    const char c = picture[i];
    if (c == '\'') {
      // Quoted literal text; two quotes inside stand for one.
      ++i;
      while (i < picture.size()) {
        if (picture[i] == '\'') {
          if (i + 1 < picture.size() && picture[i + 1] == '\'') {
            out += '\'';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        out += picture[i++];
      }
      continue;
    }
    if (kLetters.find(c) == std::string_view::npos) {
      out += c;
      ++i;
      continue;
    }
    std::size_t count = 1;
    while (i + count < picture.size() && picture[i + count] == c) ++count;
    out += Token(when, c, count);
    i += count;
  }
  return out;
}

std::string BuildErrorLogEntry(const LocalDateTime& now, const DateTimeFormats& formats,
                               std::string_view errorClass, std::string_view message) {
  const std::string entry = "[" + FormatDateTimePicture(now, formats.shortDate) + " " +
                            FormatDateTimePicture(now, formats.longTime) + "]:Version " +
                            kProgramVersion + "\t" + std::string(errorClass) + "\t" +
                            std::string(message);
  std::string oneLine;
  oneLine.reserve(entry.size());
  for (char c : entry) {
    // With CR and LF removed the entry stays on one line, since the log is read back line by line.
    if (c != '\r' && c != '\n') oneLine += c;
  }
  return oneLine;
}

ErrorLogWriteResult AppendErrorLogEntry(const std::string& logPath, std::string_view entry) {
  const std::string newEntry = Utf8ToCp932(entry);
  std::string content;
  // A missing file skips the read, and the entry is written alone with no line end; any other read
  // failure returns kRefused without writing.
  if (auto old = ReadDataFile(logPath); old.status().kind() != FileErrorKind::kMissing) {
    if (!old.ok()) return {FileErrorKind::kRefused, old.status().reason()};
    // Read as lines the way list files are: the text ends at a NUL byte.
    if (const auto nul = old->find('\0'); nul != std::string::npos) old->resize(nul);
    // Existing lines are rejoined with CR LF, which also gives the first entry, written without a
    // line end, its CR LF.
    for (const auto& line : SplitTextLines(*old)) {
      content += line;
      content += "\r\n";
    }
    content += newEntry;
    content += "\r\n";
  } else {
    content = newEntry;
  }
  return SaveFileAtomically(logPath, content);
}

}  // namespace pelimo
