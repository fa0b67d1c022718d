// The one-time move of the user's files on real folders.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/app/folders.h"
#include "core/files.h"

namespace pelimo {
namespace {

namespace fs = std::filesystem;

class StartupMove : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("pelimo_move_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "prog");
    folders_.ProgramFolder = Folder("prog");
    folders_.DataFolder = Folder("data");
    folders_.TempFolder = Folder("prog");
  }
  void TearDown() override { fs::remove_all(root_); }

  std::string Folder(const char* name) const {
    const std::u8string u8 = (root_ / name).u8string();
    return std::string(u8.begin(), u8.end()) + static_cast<char>(fs::path::preferred_separator);
  }
  void Write(const std::string& path, const std::string& bytes) {
    std::error_code ec;
    ASSERT_TRUE(WriteFileAtomically(path, bytes, ec)) << ec.message();
  }
  std::string Read(const std::string& path) { return ReadWholeFile(path).value_or("<missing>"); }

  fs::path root_;
  Folders folders_;
};

TEST_F(StartupMove, FirstStartMovesAndLeavesBackups) {
  std::string error;
  ASSERT_TRUE(EnsureDataFolder(folders_.DataFolder, error)) << error;
  Write(folders_.ProgramFolder + "Pelm.ini", "[UserData]\r\nLeft=5\r\n");
  Write(folders_.ProgramFolder + "Schedule.lst", "07:05C    a\r\n");
  MoveFilesToDataFolder(folders_);

  EXPECT_EQ(Read(folders_.DataFolder + "Pelm.ini"), "[UserData]\r\nLeft=5\r\n");
  EXPECT_EQ(Read(folders_.DataFolder + "Schedule.lst"), "07:05C    a\r\n");
  EXPECT_EQ(Read(folders_.ProgramFolder + "Pelm.bak"), "[UserData]\r\nLeft=5\r\n");
  EXPECT_FALSE(FileExists(folders_.ProgramFolder + "Pelm.ini"));
  EXPECT_FALSE(FileExists(folders_.DataFolder + "Himitu.lst"));

  // The next start finds nothing left to move.
  EXPECT_TRUE(PlanDataFolderMove(folders_, [](const std::string& p) { return FileExists(p); }).empty());
}

TEST_F(StartupMove, ExistingDataFileIsNeverReplaced) {
  std::string error;
  ASSERT_TRUE(EnsureDataFolder(folders_.DataFolder, error)) << error;
  Write(folders_.ProgramFolder + "Pelm.ini", "old");
  Write(folders_.DataFolder + "Pelm.ini", "current");
  MoveFilesToDataFolder(folders_);
  EXPECT_EQ(Read(folders_.DataFolder + "Pelm.ini"), "current");
  EXPECT_EQ(Read(folders_.ProgramFolder + "Pelm.ini"), "old");
  EXPECT_FALSE(FileExists(folders_.ProgramFolder + "Pelm.bak"));
}

TEST_F(StartupMove, FailedCopyKeepsTheProgramFolderFile) {
  // No data folder: the copy fails, so the file must not be renamed out of reach.
  Write(folders_.ProgramFolder + "Pelm.ini", "settings");
  MoveFilesToDataFolder(folders_);
  EXPECT_EQ(Read(folders_.ProgramFolder + "Pelm.ini"), "settings");
  EXPECT_FALSE(FileExists(folders_.ProgramFolder + "Pelm.bak"));
}

// A copy cut short (a full disk, a crash) must not stand as the user's file: the next start
// would take the half file as the settings and never move the whole one.
TEST_F(StartupMove, ACopyCutShortLeavesNoTargetAndIsRetriedWhole) {
  std::string error;
  ASSERT_TRUE(EnsureDataFolder(folders_.DataFolder, error)) << error;
  const std::string settings = "[UserData]\r\nLeft=5\r\nHost=pop.example.jp\r\n";
  Write(folders_.ProgramFolder + "Pelm.ini", settings);
  const auto halfCopy = [this](const std::string& from, const std::string& to) {
    Write(to, Read(from).substr(0, 10));
    return false;
  };
  MoveFilesToDataFolder(folders_, halfCopy);
  EXPECT_FALSE(FileExists(folders_.DataFolder + "Pelm.ini"));
  EXPECT_FALSE(FileExists(MoveTempPath(folders_.DataFolder + "Pelm.ini")));
  EXPECT_EQ(Read(folders_.ProgramFolder + "Pelm.ini"), settings);

  // A start that died during the copy left the temporary file; the next one starts afresh.
  Write(MoveTempPath(folders_.DataFolder + "Pelm.ini"), "[UserData]\r\nLe");
  MoveFilesToDataFolder(folders_);
  EXPECT_EQ(Read(folders_.DataFolder + "Pelm.ini"), settings);
  EXPECT_EQ(Read(folders_.ProgramFolder + "Pelm.bak"), settings);
  EXPECT_FALSE(FileExists(MoveTempPath(folders_.DataFolder + "Pelm.ini")));
}

TEST_F(StartupMove, DataFolderCreatedOneLevelOnly) {
  std::string error;
  EXPECT_TRUE(EnsureDataFolder(folders_.DataFolder, error));
  EXPECT_TRUE(EnsureDataFolder(folders_.DataFolder, error));  // already there
  EXPECT_FALSE(EnsureDataFolder(Folder("missing") + "deeper" + static_cast<char>(fs::path::preferred_separator), error));
  EXPECT_NE(error.find("missing"), std::string::npos);
}

TEST_F(StartupMove, LeftoversDeleted) {
  Write(folders_.TempFolder + "Download.exe", "x");
  Write(folders_.TempFolder + "Pelu.ini", "y");
  DeleteUpdateLeftovers(folders_);
  EXPECT_FALSE(FileExists(folders_.TempFolder + "Download.exe"));
  EXPECT_FALSE(FileExists(folders_.TempFolder + "Pelu.ini"));
}

}  // namespace
}  // namespace pelimo
