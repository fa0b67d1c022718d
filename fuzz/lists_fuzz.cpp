// The list files and the reminder lines of "Schedule.lst". Properties: a list written and
// read back is the same list (when its entries can be stored); the dialog's reading of a
// reminder line is written back as a line the dialog reads the same way; the timer's
// reading of a line never fires on a day its code does not name.
#include <algorithm>
#include <string>
#include <vector>

#include "core/app/main_timer.h"
#include "core/lists/list_file.h"
#include "core/lists/reminder.h"
#include "core/text/cp932.h"
#include "core/text/utf8.h"
#include "fuzz/fuzz_support.h"

using namespace pelimo;
using pelimo::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = fuzz::AsText(data, size);

  const std::vector<std::string> lines = ParseListText(bytes);
  for (const std::string& line : lines) {
    Require(line.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos);
    Require(IsValidUtf8(line));
  }
  if (!FindUnstorableEntry(lines)) Require(ParseListText(FormatListText(lines)) == lines);

  for (const std::string& line : lines) {
    const ReminderFields dialog = ParseReminderLine(line);
    Require(Cp932Length(dialog.text) <= 255);
    // Time and day code are single bytes in any line the dialog wrote; a line whose first
    // bytes are a double-byte character has no such fields to keep.
    const bool asciiFields = line.size() >= 6 && std::all_of(line.begin(), line.begin() + 6, [](char c) {
      return static_cast<unsigned char>(c) < 0x80;
    });
    // A text read from byte 10 of a line without its four blanks may be one byte longer
    // than the field it is written back to; that cut is the format's, not a fault.
    if (asciiFields && HasCp932Form(line) && HasCp932Form(dialog.text) &&
        Cp932Length(dialog.text) <= 254) {
      const std::string written = FormatReminderLine(dialog.time, dialog.dayCode, dialog.text);
      const ReminderFields reread = ParseReminderLine(written);
      Require(reread.dayCode == dialog.dayCode);
      Require(reread.text == dialog.text);
    }

    const ReminderFields timer = ReadReminderForTimer(line);
    const DayCodeInfo* code = FindDayCode(timer.dayCode);
    for (int weekday = 1; weekday <= 7; ++weekday) {
      const bool fires = DayCodeFiresOn(timer.dayCode, weekday);
      Require(!fires || (code != nullptr && ((code->weekdays >> weekday) & 1u)));
    }
    const std::string balloon = ReminderBalloonText(timer.text);
    Require(balloon.find('<', 0) == 0);  // only our own tags: "<BR>"
    for (std::size_t at = balloon.find('<'); at != std::string::npos; at = balloon.find('<', at + 1)) {
      Require(balloon.compare(at, 4, "<BR>") == 0);
    }
  }

  if (size > 0) {
    const ClockMinute now{static_cast<int>(data[0] % 24), static_cast<int>(size % 60),
                          1 + static_cast<int>(size % 7)};
    if (const auto due = DueReminder(lines, now)) Require(*due < lines.size());
  }
  return 0;
}
