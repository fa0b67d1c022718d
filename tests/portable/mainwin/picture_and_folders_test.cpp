// Picture kind and window size; folders and the start-up file plan.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/app/folders.h"
#include "core/app/picture_size.h"

namespace pelimo {
namespace {

// Only a final ".gif" counts, in any letter case. A ".gif" folder, "gifx" or a later ".bmp" does
// not, while a bare ".gif" does.
TEST(PictureSize, GifByExtensionInAnyCase) {
  struct Case {
    const char* path;
    bool gif;
  } cases[] = {
      {"C:\\a\\chara.gif", true},  {"C:\\a\\chara.GIF", true},   {"C:\\a\\chara.Gif", true},
      {"chara.gIf", true},         {"C:\\a\\chara.bmp", false},  {"C:\\a\\chara.gif.bmp", false},
      {"C:\\a\\gif", false},       {"C:\\a.gif\\chara", false},  {"C:\\a\\chara.gifx", false},
      {"", false},                 {".gif", true},
  };
  for (const auto& c : cases) EXPECT_EQ(IsGifPicture(c.path), c.gif) << c.path;
}

// A bitmap's window is the picture width plus 2 with the same height. A GIF window matches the
// picture exactly.
TEST(PictureSize, BitmapWindowIsTwoPixelsWider) {
  EXPECT_EQ(PictureWindowSize(118, 125, false), (WindowSize{120, 125}));
  EXPECT_EQ(PictureWindowSize(118, 125, true), (WindowSize{118, 125}));
}

// A separator is added only when the path does not already end in one, and "/" counts as one too.
TEST(Folders, TrailingSeparatorAddedOnce) {
  EXPECT_EQ(WithTrailingSeparator("C:\\Data"), "C:\\Data\\");
  EXPECT_EQ(WithTrailingSeparator("C:\\Data\\"), "C:\\Data\\");
  EXPECT_EQ(WithTrailingSeparator("/tmp/data/"), "/tmp/data/");
}

// One-letter folder names keep the planned paths short and easy to compare.
Folders SampleFolders() {
  Folders f;
  f.ProgramFolder = "P\\";
  f.DataFolder = "D\\";
  f.TempFolder = "T\\";
  f.SystemFolder = "S\\";
  return f;
}

// Only program-folder files the data folder lacks are planned. Pelm.ini and SendTo.lst exist in
// both and are skipped. Each move lists the source, the target and a .bak backup beside the
// source.
TEST(Folders, MovePlanTakesOnlyFilesTheDataFolderLacks) {
  const std::set<std::string> files = {"P\\Pelm.ini", "D\\Pelm.ini", "P\\Schedule.lst", "P\\_Error.txt",
                                       "D\\SendTo.lst", "P\\SendTo.lst"};
  const auto plan = PlanDataFolderMove(SampleFolders(), [&](const std::string& p) { return files.count(p) > 0; });
  const std::vector<PlannedMove> expected = {
      {"P\\Schedule.lst", "D\\Schedule.lst", "P\\Schedule.bak"},
      {"P\\_Error.txt", "D\\_Error.txt", "P\\_Error.bak"},
  };
  EXPECT_EQ(plan, expected);
}

// Even with every file reported present, the same folder yields an empty plan.
TEST(Folders, NothingMovesWhenDataFolderIsTheProgramFolder) {
  Folders f = SampleFolders();
  f.DataFolder = f.ProgramFolder;
  EXPECT_TRUE(PlanDataFolderMove(f, [](const std::string&) { return true; }).empty());
}

TEST(Folders, UpdateLeftoversLiveInTheTempFolder) {
  EXPECT_EQ(UpdateLeftovers(SampleFolders()), (std::vector<std::string>{"T\\Download.exe", "T\\Pelu.ini"}));
}

}  // namespace
}  // namespace pelimo
