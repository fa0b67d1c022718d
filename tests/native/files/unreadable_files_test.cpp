// Data files that exist but cannot be read. /proc/self/mem is such a file for anyone, root
// included: it opens, and reading its first byte fails with EIO. A symbolic link to it stands
// in for a settings or list file that the system will not let us read.
#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>

#include "core/errorlog/error_log.h"
#include "core/lists/list_file.h"
#include "core/settings/settings_file.h"
#include "platform/os_error.h"
#include "tests/portable/settings/test_support.h"

namespace pelimo {
namespace {

using testing::FakeSettingsSystem;
using testing::TempFolder;

void MakeUnreadable(const std::string& path) {
  std::filesystem::create_symlink("/proc/self/mem", testing::NativePath(path));
}

std::string UnreadableReason(const std::string& path) {
  return path + " を読み込めません（読み込み: " +
         OsErrorText(std::make_error_code(std::errc::io_error)) + "）";
}

TEST(UnreadableFiles, ReadingTellsMissingFromUnreadable) {
  TempFolder dir;
  MakeUnreadable(dir.file("Meiwaku.lst"));
  const auto missing = ReadDataFile(dir.file("SendTo.lst"));
  EXPECT_EQ(missing.status().kind(), FileErrorKind::kMissing);
  const auto unreadable = ReadDataFile(dir.file("Meiwaku.lst"));
  EXPECT_EQ(unreadable.status().kind(), FileErrorKind::kUnreadable);
  EXPECT_EQ(unreadable.status().reason(), UnreadableReason(dir.file("Meiwaku.lst")));
}

// Defaults stand in for the user's settings while the file cannot be read; no save may put
// them in its place, even once the file can be read again.
TEST(UnreadableFiles, SettingsLoadedFromAnUnreadableFileAreNeverSavedOverIt) {
  TempFolder dir;
  const std::string ini = dir.file("Pelm.ini");
  MakeUnreadable(ini);
  FakeSettingsSystem system;
  SystemFolders folders;
  folders.DataFolder = dir.path();
  Settings settings;
  const SettingsLoadResult loaded = Ini_Read(ini, true, settings, folders, system);
  EXPECT_TRUE(settings.fileUnreadable);
  EXPECT_EQ(settings.app.Kankaku, AppSettings().Kankaku);  // the defaults
  ASSERT_EQ(loaded.warnings.size(), 1u);
  EXPECT_EQ(loaded.warnings[0],
            UnreadableReason(ini) + "。既定の設定で動きますが、このファイルには保存しません");

  std::filesystem::remove(testing::NativePath(ini));
  dir.Write("Pelm.ini", "[UserData]\r\nHost=pop.example.jp\r\n");  // readable again
  const FileStatus saved = Ini_Write(ini, settings, 0, dir.path());
  EXPECT_EQ(saved.kind(), FileErrorKind::kRefused);
  EXPECT_NE(saved.reason().find(ini), std::string::npos) << saved.reason();
  EXPECT_EQ(dir.Read("Pelm.ini"), "[UserData]\r\nHost=pop.example.jp\r\n");

  // The next good load lifts the refusal.
  ASSERT_TRUE(Ini_Read(ini, true, settings, folders, system).warnings.empty());
  EXPECT_FALSE(settings.fileUnreadable);
  EXPECT_TRUE(Ini_Write(ini, settings, 0, dir.path()).ok());
}

TEST(UnreadableFiles, AFileUnreadableAtSaveTimeIsNotReplaced) {
  TempFolder dir;
  MakeUnreadable(dir.file("Pelm.ini"));
  const FileStatus left = WriteLeftSetting(dir.file("Pelm.ini"), 5);
  EXPECT_EQ(left.kind(), FileErrorKind::kRefused);
  EXPECT_EQ(Ini_Write(dir.file("Pelm.ini"), Settings(), 0, dir.path()).kind(),
            FileErrorKind::kRefused);
  EXPECT_TRUE(std::filesystem::is_symlink(testing::NativePath(dir.file("Pelm.ini"))));
}

TEST(UnreadableFiles, AnUnreadableListIsNeitherReadAsEmptyNorSavedOver) {
  TempFolder dir;
  MakeUnreadable(dir.file("Himitu.lst"));
  const auto read = ReadListFile(dir.path(), kHimituListFile);
  EXPECT_EQ(read.status().kind(), FileErrorKind::kUnreadable);
  EXPECT_EQ(read.status().reason(), UnreadableReason(dir.file("Himitu.lst")));
  EXPECT_EQ(ReadListFile(dir.path(), kSendToListFile)->size(), 0u);  // missing: empty

  const FileStatus saved = SaveListFile(dir.path(), kHimituListFile, {});
  EXPECT_EQ(saved.kind(), FileErrorKind::kRefused);
  EXPECT_EQ(saved.reason(), UnreadableReason(dir.file("Himitu.lst")) +
                                "。上書きすると内容が失われるため、保存しません");
  EXPECT_TRUE(std::filesystem::is_symlink(testing::NativePath(dir.file("Himitu.lst"))));
}

TEST(UnreadableFiles, AnUnreadableErrorLogIsLeftAlone) {
  TempFolder dir;
  MakeUnreadable(dir.file("_Error.txt"));
  const FileStatus added = AppendErrorLogEntry(dir.file("_Error.txt"), "entry");
  EXPECT_EQ(added.kind(), FileErrorKind::kRefused);
  EXPECT_TRUE(std::filesystem::is_symlink(testing::NativePath(dir.file("_Error.txt"))));
}

// On POSIX the system category carries errno values too.
TEST(UnreadableFiles, SystemErrorsReadLikeErrnoValues) {
  EXPECT_EQ(OsErrorText(std::error_code(EACCES, std::system_category())),
            OsErrorText(std::make_error_code(std::errc::permission_denied)));
}

}  // namespace
}  // namespace pelimo
