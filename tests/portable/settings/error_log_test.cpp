/*
 * Tests the error log. Date and time pictures use the Windows letters, with Japanese day names and
 * AM/PM markers. Each entry is one line built from the time, the version, the exception class and
 * the message. Appending goes through the atomic write, so a failed write leaves the old log.
 * Existing lines keep their bytes, and their line ends become CR LF.
 */
#include "core/errorlog/error_log.h"

#include <gtest/gtest.h>

#include "core/text/cp932.h"
#include "tests/portable/settings/test_support.h"

namespace pelimo {
namespace {

using testing::TempFolder;

// The single-digit hour, minute and second of kMorning show where a picture pads with zeros and
// where it does not.
constexpr LocalDateTime kMorning{2024, 1, 7, 9, 5, 3};   // a Sunday
constexpr LocalDateTime kEvening{1999, 12, 31, 23, 59, 58};  // a Friday

TEST(DateTimePicture, WindowsPictureLetters) {
  struct Case {
    LocalDateTime when;
    const char* picture;
    const char* text;
  } cases[] = {
      {kMorning, "yyyy/MM/dd", "2024/01/07"},
      {kMorning, "H:mm:ss", "9:05:03"},
      {kMorning, "HH:mm:ss", "09:05:03"},
      {kMorning, "y/M/d", "24/1/7"},
      {kMorning, "yy-MM-dd", "24-01-07"},
      {kMorning, "ddd dddd", "日 日曜日"},
      {kEvening, "dddd", "金曜日"},
      {kMorning, "MMM MMMM", "1 1月"},
      {kEvening, "h:mm tt", "11:59 午後"},
      {kMorning, "hh:mm tt", "09:05 午前"},
      {{2024, 1, 1, 0, 0, 0}, "h tt", "12 午前"},
      {kMorning, "gg yyyy'年'M'月'd'日'", " 2024年1月7日"},
      {kMorning, "'It''s' H", "It's 9"},
      {kMorning, "yyyy.MM.dd", "2024.01.07"},
  };
  // In these cases gg writes nothing, so only the blank after it remains. A doubled quote inside
  // quotes gives one quote, and h writes 12 for midnight.
  for (const auto& c : cases) {
    EXPECT_EQ(FormatDateTimePicture(c.when, c.picture), c.text) << c.picture;
  }
}

TEST(ErrorLog, EntryIsOneLineWithVersionClassAndMessage) {
  // The CR and LF bytes are dropped from the message rather than replaced, so the entry stays on
  // one line. Empty formats fall back to yyyy/MM/dd and H:mm:ss.
  EXPECT_EQ(BuildErrorLogEntry(kMorning, {}, "EConvertError", "'x' is not\r\na colour\n"),
            "[2024/01/07 9:05:03]:Version 178\tEConvertError\t'x' is nota colour");
  // A custom date picture and time picture are joined by one blank inside the brackets.
  const DateTimeFormats us{"M/d/yyyy", "h:mm:ss tt"};
  EXPECT_EQ(BuildErrorLogEntry(kEvening, us, "E", "m"),
            "[12/31/1999 11:59:58 午後]:Version 178\tE\tm");
}

// The first write to a missing log adds no line end. Each later write ends every line, including
// the earlier first one.
TEST(ErrorLog, FirstEntryHasNoLineEndLaterWritesEndEveryLine) {
  TempFolder dir;
  const std::string log = dir.file("_Error.txt");
  ASSERT_TRUE(AppendErrorLogEntry(log, "first").ok());
  EXPECT_EQ(dir.Read("_Error.txt"), "first");
  ASSERT_TRUE(AppendErrorLogEntry(log, "二番目").ok());
  // Entries are stored in CP932, so the expected bytes convert the UTF-8 text first.
  EXPECT_EQ(dir.Read("_Error.txt"), "first\r\n" + Utf8ToCp932("二番目") + "\r\n");
  ASSERT_TRUE(AppendErrorLogEntry(log, "third").ok());
  EXPECT_EQ(dir.Read("_Error.txt"), "first\r\n" + Utf8ToCp932("二番目") + "\r\nthird\r\n");
}

TEST(ErrorLog, ExistingLinesAreKeptAsBytesWithCrLf) {
  TempFolder dir;
  // A line the CP932 table cannot map stays byte for byte; bare LF ends become CR LF.
  dir.Write("_Error.txt", "\x85\x40 odd\nsecond");
  ASSERT_TRUE(AppendErrorLogEntry(dir.file("_Error.txt"), "new").ok());
  EXPECT_EQ(dir.Read("_Error.txt"), "\x85\x40 odd\r\nsecond\r\nnew\r\n");
}

// An existing but empty log is not treated like a missing one: the new entry gets its CR LF.
TEST(ErrorLog, AnEmptyExistingLogGetsTheEntryWithALineEnd) {
  TempFolder dir;
  dir.Write("_Error.txt", "");
  ASSERT_TRUE(AppendErrorLogEntry(dir.file("_Error.txt"), "e").ok());
  EXPECT_EQ(dir.Read("_Error.txt"), "e\r\n");
}

TEST(ErrorLog, AFailedWriteKeepsTheOldLog) {
  TempFolder dir;
  dir.Write("_Error.txt", "old");
  // A folder at the temporary path makes the atomic write fail before the log is touched.
  testing::MakeFolder(AtomicWriteTempPath(dir.file("_Error.txt")));
  const auto result = AppendErrorLogEntry(dir.file("_Error.txt"), "new");
  EXPECT_EQ(result.reason(), testing::TempFileIsAFolderReason(dir.file("_Error.txt")));
  EXPECT_EQ(dir.Read("_Error.txt"), "old");
}

}  // namespace
}  // namespace pelimo
