// Reading the information file and the folder rules that come from it.
#include <gtest/gtest.h>

#include "core/text/cp932.h"
#include "setup/command_line.h"
#include "setup/setup_info.h"

namespace pelimo::setup {
namespace {

// Test bodies are written in UTF-8 and converted to CP932, so the parser receives Shift_JIS bytes
// as a real information file would hold them.
std::string Inf(const std::string& utf8Body) { return Utf8ToCp932(utf8Body); }

// Section and key names match regardless of case, and the resident flag reads only the leading 1
// of 1yes. The text fields compare equal to UTF-8 literals, so parsing converts back from
// Shift_JIS.
TEST(SetupInfoTest, ReadsTheProductFromShiftJis) {
  const auto info = ParseSetupInfo(Inf(
      "[install]\r\ntitle=ペリモ 通知\r\nFOLDER=Pelimo\r\nTSR=1yes\r\nOpen=お読みください.txt\r\n"
      "1=Pelimo.exe,Pelimo.exe,/min\r\n2=,古い.dll\r\n4=skipped.dll\r\n"
      "[Group]\r\n1=ペリモ,Pelimo.exe\r\n[Reg]\r\n1=HKEY_CURRENT_USER\\Software\\Pelimo\r\n"));
  ASSERT_TRUE(info);
  EXPECT_EQ(info->Title, "ペリモ 通知");
  EXPECT_EQ(info->Folder, "Pelimo");
  EXPECT_TRUE(info->resident);
  EXPECT_EQ(info->Open, "お読みください.txt");
  // Counting stops at the first missing number: entry 4 is never seen.
  EXPECT_EQ(info->entries, (std::vector<std::string>{"Pelimo.exe,Pelimo.exe,/min", ",古い.dll"}));
  EXPECT_EQ(info->groups, (std::vector<std::string>{"ペリモ,Pelimo.exe"}));
  EXPECT_EQ(info->regKeys, (std::vector<std::string>{"HKEY_CURRENT_USER\\Software\\Pelimo"}));
}

// Both keys must be present, non-empty and inside the Install section; an empty body, or the same
// keys under another section, gives no result.
TEST(SetupInfoTest, TitleAndFolderAreRequired) {
  for (const char* body : {"", "[Install]\r\nTitle=Pelimo\r\n", "[Install]\r\nFolder=Pelimo\r\n",
                           "[Install]\r\nTitle=\r\nFolder=Pelimo\r\n",
                           "[Other]\r\nTitle=Pelimo\r\nFolder=Pelimo\r\n"}) {
    EXPECT_FALSE(ParseSetupInfo(body)) << body;
  }
}

// Leading spaces are skipped, and any value starting with 1, such as 10, counts as resident; a
// missing TSR line means not resident.
TEST(SetupInfoTest, ResidentOnlyWhenTheValueStartsWithOne) {
  for (const auto& [tsr, resident] : std::vector<std::pair<std::string, bool>>{
           {"", false}, {"TSR=0\r\n", false}, {"TSR=10\r\n", true}, {"TSR= 1\r\n", true},
           {"TSR=yes\r\n", false}}) {
    const auto info = ParseSetupInfo("[Install]\r\nTitle=T\r\nFolder=F\r\n" + tsr);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->resident, resident) << tsr;
  }
}

// The cut keeps at most 99 bytes and drops any lead byte left without its partner.
TEST(SetupInfoTest, LongTitlesAreCutWithoutSplittingACharacter) {
  // 60 double-byte characters are 120 bytes; 99 bytes hold 49 of them and half of the 50th.
  std::string title;
  for (int i = 0; i < 60; ++i) title += "あ";
  const auto info = ParseSetupInfo(Inf("[Install]\r\nTitle=" + title + "\r\nFolder=F\r\n"));
  ASSERT_TRUE(info);
  std::string expected;
  for (int i = 0; i < 49; ++i) expected += "あ";
  EXPECT_EQ(info->Title, expected);
}

// SetupInfoName keeps the stem's case and writes INF in capitals. DefaultInstallFolder takes the
// drive of the Windows folder, or a lower-case c: when there is none, as for a UNC or empty path.
// A folder starting with a backslash hangs from the drive root, any other from Program Files, each
// ending in one backslash.
TEST(SetupInfoTest, NamesAndFolders) {
  EXPECT_EQ(SetupInfoName("setup.exe"), "setup.INF");
  EXPECT_EQ(SetupInfoName("SETUP.EXE"), "SETUP.INF");
  EXPECT_EQ(FolderOfPath("C:\\Program Files\\Pelimo\\setup.exe"), "C:\\Program Files\\Pelimo\\");
  EXPECT_EQ(NameOfPath("C:\\Program Files\\Pelimo\\setup.exe"), "setup.exe");

  struct Case {
    const char* windows;
    const char* folder;
    const char* expected;
  };
  for (const Case& c : {Case{"D:\\WINDOWS\\", "Pelimo", "D:\\Program Files\\Pelimo\\"},
                        Case{"C:\\Windows\\", "\\Tools", "C:\\Tools\\"},
                        Case{"C:\\Windows\\", "Tools\\", "C:\\Program Files\\Tools\\"},
                        Case{"\\\\server\\win\\", "Pelimo", "c:\\Program Files\\Pelimo\\"},
                        Case{"", "\\Pelimo", "c:\\Pelimo\\"}}) {
    EXPECT_EQ(DefaultInstallFolder(c.windows, c.folder), c.expected) << c.windows << c.folder;
  }
}

// The unquoted form ends the folder at the program's last backslash. A missing closing quote is
// tolerated, and a bare program name yields an empty folder.
TEST(SetupInfoTest, UninstallStringNamesTheInstalledSetupProgram) {
  EXPECT_EQ(UninstallKeyPath("Pelimo"),
            "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Pelimo");
  const std::string command = UninstallString("D:\\Apps\\Pelimo\\", "setup.exe");
  EXPECT_EQ(command, "\"D:\\Apps\\Pelimo\\setup.exe\" /r");
  EXPECT_EQ(InstallFolderFromUninstallString(command), "D:\\Apps\\Pelimo\\");

  struct Case {
    const char* command;
    const char* folder;
  };
  for (const Case& c : {Case{"C:\\Soft\\Pelimo\\setup.exe /r", "C:\\Soft\\Pelimo\\"},
                        // The quoted program's folder, not the last backslash of the line.
                        Case{"\"C:\\A B\\setup.exe\" /x C:\\other\\", "C:\\A B\\"},
                        Case{"\"C:\\A B\\setup.exe", "C:\\A B\\"},
                        Case{"setup.exe /r", ""}}) {
    EXPECT_EQ(InstallFolderFromUninstallString(c.command), c.folder) << c.command;
  }
}

// Leading spaces and a slash are skipped. An r launches, and an x followed by a path uninstalls
// with the quotes stripped; anything else installs. The last check sends a path with a space
// through UninstallerArguments and back.
TEST(SetupCommandLineTest, FirstCharacterDecides) {
  struct Case {
    const char* line;
    SetupMode mode;
    const char* path;
  };
  for (const Case& c : {
           Case{"", SetupMode::kInstall, ""},
           Case{"/r", SetupMode::kLaunch, ""},
           Case{"R", SetupMode::kLaunch, ""},
           Case{"  /remove", SetupMode::kLaunch, ""},
           Case{"x C:\\Program Files\\Pelimo\\setup.exe", SetupMode::kUninstall,
                "C:\\Program Files\\Pelimo\\setup.exe"},
           Case{"/x \"C:\\A B\\setup.exe\"", SetupMode::kUninstall, "C:\\A B\\setup.exe"},
           // Without a path there is nothing to remove: the wizard it is.
           Case{"x", SetupMode::kInstall, ""},
           Case{"x   ", SetupMode::kInstall, ""},
           Case{"/q", SetupMode::kInstall, ""},
       }) {
    const SetupCommand command = ParseSetupCommandLine(c.line);
    EXPECT_EQ(command.mode, c.mode) << c.line;
    EXPECT_EQ(command.path, c.path) << c.line;
  }
  EXPECT_EQ(ParseSetupCommandLine(UninstallerArguments("C:\\P F\\setup.exe")).path,
            "C:\\P F\\setup.exe");
}

}  // namespace
}  // namespace pelimo::setup
