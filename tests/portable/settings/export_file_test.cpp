/*
 * Tests the settings export, one text that holds several settings files. Each section starts with
 * a line holding the mark followed by the file name. Building writes the sections in a fixed order
 * and skips absent files. Parsing checks every name against the known files and refuses the whole
 * export if any section is bad. Writing the parsed sections replaces only the files that have a
 * section, and build, parse and write together give back the same bytes.
 */
#include "core/settings/export_file.h"

#include <gtest/gtest.h>

#include "tests/portable/settings/test_support.h"

namespace pelimo {
namespace {

using testing::TempFolder;

// A line that begins with this mark opens a section, and the rest of that line is the file name.
const std::string kMark = "-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=";

// The sections come out as Pelm.ini, Himitu.lst, Meiwaku.lst, SendTo.lst, not in the order the
// files were made. The ini header reads Pelm.Ini, an empty file still gets its header, and content
// without a final line end gets CR LF.
TEST(SettingsExport, SectionsInTheirOrderEachFileOnlyWhenPresent) {
  TempFolder folder;
  folder.Write("SendTo.lst", "ml@x.jp\r\n");
  folder.Write("Pelm.ini", "[UserData]\r\nKankaku=7\r\n");
  folder.Write("Meiwaku.lst", "");
  folder.Write("Himitu.lst", "a@b.jp\nlast-without-end");
  EXPECT_EQ(BuildSettingsExport(folder.path()),
            kMark + "Pelm.Ini\r\n[UserData]\r\nKankaku=7\r\n" +  //
                kMark + "Himitu.lst\r\na@b.jp\r\nlast-without-end\r\n" +  //
                kMark + "Meiwaku.lst\r\n" +                        //
                kMark + "SendTo.lst\r\nml@x.jp\r\n");
}

TEST(SettingsExport, RoundTripGivesTheSameBytes) {
  TempFolder from;
  // Bytes above 0x7F, a control byte, blanks and empty lines must survive unchanged, and an empty
  // Himitu.lst comes back as a 0-byte file. The literal is split after \x01 so that b is not read
  // as another hex digit.
  const std::pair<const char*, std::string> files[] = {
      {"Pelm.ini", "[UserData]\r\nID=\x8e\xa9\x91\xee\r\nPassWord=<AbC=>\r\n"},
      {"Himitu.lst", ""},
      {"Meiwaku.lst", "\x96\xa2\x8f\xb3\x91\xf8\r\n  spaced  \r\n\r\n"},
      {"Schedule.lst", "07:05C    a\x01" "b\r\n"},
      {"SendTo.lst", "ml@x.jp\r\n"},
  };
  for (const auto& [name, bytes] : files) from.Write(name, bytes);
  const ParsedExport parsed = ParseSettingsExport(BuildSettingsExport(from.path()));
  ASSERT_TRUE(parsed.ok) << parsed.error;
  TempFolder to;
  // The import writes into a fresh folder, so every file read afterwards comes from the import.
  ASSERT_TRUE(WriteImportedSections(parsed, to.path()).ok);
  for (const auto& [name, bytes] : files) EXPECT_EQ(to.Read(name), bytes) << name;
}

// In these cases each section's content ends in CR LF, even where the input used LF or had no line
// end.
TEST(SettingsExport, ImportWalksSectionsLikeTheFormatSays) {
  const struct {
    const char* name;
    std::string text;
    std::vector<ExportSection> sections;
  } cases[] = {
      {"lines before the first separator are dropped",
       "junk\r\n" + kMark + "SendTo.lst\r\na@b.jp\r\n",
       {{"SendTo.lst", "a@b.jp\r\n"}}},
      {"names ignore letter case and surrounding blanks; the file keeps its own name",
       kMark + "  pelm.INI \t\r\n[UserData]\n" + kMark + "MEIWAKU.LST\r\n",
       {{"Pelm.ini", "[UserData]\r\n"}, {"Meiwaku.lst", ""}}},
      {"a section with an empty name is dropped",
       kMark + "\r\nlost\r\n" + kMark + "Himitu.lst\r\nx@y.jp",
       {{"Himitu.lst", "x@y.jp\r\n"}}},
      {"a name met twice counts with its last section",
       kMark + "SendTo.lst\r\nold\r\n" + kMark + "SendTo.lst\r\nnew\r\n",
       {{"SendTo.lst", "new\r\n"}}},
      {"a line shorter than the mark is content",
       kMark + "SendTo.lst\r\n-=-=\r\n",
       {{"SendTo.lst", "-=-=\r\n"}}},
  };
  for (const auto& c : cases) {
    // SCOPED_TRACE tags each failure with the case name, because one loop body runs all the cases.
    SCOPED_TRACE(c.name);
    const ParsedExport parsed = ParseSettingsExport(c.text);
    ASSERT_TRUE(parsed.ok) << parsed.error;
    EXPECT_EQ(parsed.sections, c.sections);
  }
}

// Any bad section refuses the whole export: ok is false and no section is kept, not even the ones
// parsed before it.
TEST(SettingsExport, RefusedExportsWriteNothing) {
  const struct {
    const char* name;
    std::string text;
    const char* error;
  } cases[] = {
      {"a path", kMark + "SendTo.lst\r\nok\r\n" + kMark + "..\\..\\evil.lst\r\nx\r\n",
       "設定ファイルに読み込めない項目「..\\..\\evil.lst」があります。\r設定ファイルが壊れているか、"
       "別の形式のファイルです。"},
      {"a drive", kMark + "C:Pelm.ini\r\n", nullptr},
      {"an unknown file", kMark + "Katanuki.dll\r\n", nullptr},
      {"a list entry that starts with the mark",
       kMark + "Meiwaku.lst\r\n" + kMark + "spam subject\r\n", nullptr},
      {"no section at all", "[UserData]\r\nKankaku=1\r\n",
       "設定ファイルの形式が正しくありません。"},
      {"an empty file", "", "設定ファイルの形式が正しくありません。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ParsedExport parsed = ParseSettingsExport(c.text);
    EXPECT_FALSE(parsed.ok);
    EXPECT_TRUE(parsed.sections.empty());
    // Cases with a null error check only that the export is refused, not the wording of the
    // message.
    if (c.error != nullptr) {
      EXPECT_EQ(parsed.error, c.error);
    }
  }
}

// Himitu.lst does not exist yet and is created. The empty Meiwaku.lst section empties that file,
// and SendTo.lst has no section, so it keeps its content.
TEST(SettingsExport, ImportLeavesFilesWithoutASectionAlone) {
  TempFolder folder;
  folder.Write("SendTo.lst", "mine@x.jp\r\n");
  folder.Write("Meiwaku.lst", "old\r\n");
  const ParsedExport parsed =
      ParseSettingsExport(kMark + "Meiwaku.lst\r\n" + kMark + "Himitu.lst\r\nh@x.jp\r\n");
  ASSERT_TRUE(parsed.ok);
  ASSERT_TRUE(WriteImportedSections(parsed, folder.path()).ok);
  EXPECT_EQ(folder.Read("SendTo.lst"), "mine@x.jp\r\n");
  EXPECT_EQ(folder.Read("Meiwaku.lst"), "");
  EXPECT_EQ(folder.Read("Himitu.lst"), "h@x.jp\r\n");
}

TEST(SettingsExport, AFailedImportWriteNamesTheFile) {
  TempFolder folder;
  // A folder where Himitu.lst should go makes that write fail. The test only needs the file name
  // to appear somewhere in the error text.
  testing::MakeFolder(folder.file("Himitu.lst"));
  const ParsedExport parsed = ParseSettingsExport(kMark + "Himitu.lst\r\nh@x.jp\r\n");
  const ImportResult result = WriteImportedSections(parsed, folder.path());
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.error.find("Himitu.lst"), std::string::npos) << result.error;
}

}  // namespace
}  // namespace pelimo
