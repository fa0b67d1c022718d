/*
 * Tests the list files. Reading splits CP932 bytes into UTF-8 lines at CR LF, bare CR or bare LF,
 * and stops at a NUL. Writing converts back to CP932, ends every line with CR LF, and writes a
 * question mark for a character CP932 cannot hold. FindUnstorableEntry gives the index and the
 * character of the first entry that cannot be stored. SaveListFile stores through the atomic
 * write.
 */
#include "core/lists/list_file.h"

#include <gtest/gtest.h>

#include "core/text/cp932.h"
#include "tests/portable/settings/test_support.h"

namespace pelimo {
namespace {

using testing::TempFolder;
using Lines = std::vector<std::string>;

// A final line without a line end still counts. A line end after the last line adds no empty line,
// so "a\r\nb\r\n" gives two lines.
TEST(ListText, EveryKindOfLineEndAndTheLastLine) {
  struct Case {
    const char* name;
    std::string bytes;
    Lines lines;
  } cases[] = {
      {"empty file", "", {}},
      {"CR LF", "a\r\nb\r\n", {"a", "b"}},
      {"bare CR", "a\rb\r", {"a", "b"}},
      {"bare LF", "a\nb\n", {"a", "b"}},
      {"mixed", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
      {"no final line end", "a\r\nlast", {"a", "last"}},
      {"empty lines count", "\r\n\r\nx\r\n", {"", "", "x"}},
      {"LF CR is two ends", "a\n\rb", {"a", "", "b"}},
      {"NUL ends the text", std::string("a\r\nb\0c\r\nd\r\n", 10), {"a", "b"}},
      {"blanks kept", "  spaced  \r\n", {"  spaced  "}},
      {"CP932 to UTF-8", "\x96\x88\x93\xFA\r\n\x95\x5C\r\n", {"毎日", "表"}},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseListText(c.bytes), c.lines) << c.name;
}

TEST(ListText, WritesCp932WithCrLfAfterEveryLine) {
  EXPECT_EQ(FormatListText({}), "");
  EXPECT_EQ(FormatListText({""}), "\r\n");
  // The four-byte UTF-8 character has no CP932 form and becomes one question mark.
  EXPECT_EQ(FormatListText({"a@b.jp", "毎日", "\xF0\x9F\x98\x80"}),
            "a@b.jp\r\n\x96\x88\x93\xFA\r\n?\r\n");
}

TEST(ListText, NamesTheFirstEntryThatCp932CannotHold) {
  EXPECT_EQ(FindUnstorableEntry({}), std::nullopt);
  EXPECT_EQ(FindUnstorableEntry({"a@b.jp", "\xEF\xBD\x9E" "無料"}),  // ～ U+FF5E: storable
            std::nullopt);
  const auto found =
      FindUnstorableEntry({"ok", "\xE3\x80\x9C" "無料", "caf\xC3\xA9"});  // 〜 U+301C
  ASSERT_TRUE(found);
  // Only the first entry that cannot be stored is reported, at index 1, together with the
  // character that blocks it.
  EXPECT_EQ(found->index, 1u);
  EXPECT_EQ(found->character, U'\u301C');
}

TEST(ListFile, SaveAndLoadInTheDataFolder) {
  TempFolder dir;
  EXPECT_EQ(LoadListFile(dir.path(), kHimituListFile), Lines{});  // missing: empty

  const Lines entries = {"info@example.jp", "  blanks  ", "", "迷惑"};
  // Blanks and empty entries are kept as they are, and the Japanese entry is stored in CP932.
  ASSERT_TRUE(SaveListFile(dir.path(), kMeiwakuListFile, entries).ok());
  EXPECT_EQ(dir.Read("Meiwaku.lst"), "info@example.jp\r\n  blanks  \r\n\r\n\x96\xC0\x98\x66\r\n");
  EXPECT_EQ(LoadListFile(dir.path(), kMeiwakuListFile), entries);

  ASSERT_TRUE(SaveListFile(dir.path(), kSendToListFile, {}).ok());
  EXPECT_EQ(dir.Read("SendTo.lst"), "");  // an empty list is a 0-byte file
  EXPECT_EQ(LoadListFile(dir.path(), kSendToListFile), Lines{});
}

TEST(ListFile, FailedSaveKeepsTheOldFileAndSaysWhere) {
  TempFolder dir;
  ASSERT_TRUE(SaveListFile(dir.path(), kScheduleListFile, {"old"}).ok());
  // A folder at the temporary path makes the next save fail with kUnwritable, and the file keeps
  // the old entry with its CR LF.
  testing::MakeFolder(AtomicWriteTempPath(dir.file("Schedule.lst")));
  const auto result = SaveListFile(dir.path(), kScheduleListFile, {"new"});
  EXPECT_EQ(result.kind(), FileErrorKind::kUnwritable);
  EXPECT_EQ(result.reason(), testing::TempFileIsAFolderReason(dir.file("Schedule.lst")));
  EXPECT_EQ(dir.Read("Schedule.lst"), "old\r\n");
}

}  // namespace
}  // namespace pelimo
