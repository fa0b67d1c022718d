/*
 * Checks reading and writing the CP932 profile file Pelm.ini through Ini_Read and Ini_Write. It
 * covers defaults for missing or unusable values and the exact bytes a save writes, including keys
 * replaced in place and foreign content kept. It also covers saves that fail at the temporary
 * file, the conversions a load runs once on old files (whole-file XOR, then the one-byte password
 * form), and fallbacks for missing picture and sound files and an off-screen window. A
 * FakeSettingsSystem answers the file-existence, monitor-count and mail-client queries, and a
 * TempFolder holds the file.
 */
#include "core/settings/settings_file.h"

#include <gtest/gtest.h>

#include "core/settings/password.h"
#include "core/settings/profile_file.h"
#include "core/text/cp932.h"
#include "tests/portable/settings/test_support.h"

namespace pelimo {
namespace {

using testing::FakeSettingsSystem;
using testing::TempFolder;

// Every setting at its default as a save writes it, in the order of the keys, with the fake
// system's mail client and the program folder C:\Pelimo\ (no picture or sound files exist).
const char* const kDefaultsFile =
      "[UserData]\r\n"
      "ID=\r\n"
      "Siyou=0\r\n"
      "Host=\r\n"
      "PassWord=\r\n"
      "UserID=\r\n"
      "MailerPath=C:\\Program Files\\Mailer\\mailer.exe\r\n"
      "MailParam=\r\n"
      "MailPort=110\r\n"
      "SSL1=0\r\n"
      "SSL_LV1=1\r\n"
      "SSLVerify1=1\r\n"
      "ID2=\r\n"
      "Siyou2=0\r\n"
      "Host2=\r\n"
      "PassWord2=\r\n"
      "UserID2=\r\n"
      "MailerPath2=\r\n"
      "MailParam2=\r\n"
      "MailPort2=110\r\n"
      "SSL2=0\r\n"
      "SSL_LV2=1\r\n"
      "SSLVerify2=1\r\n"
      "ID3=\r\n"
      "Siyou3=0\r\n"
      "Host3=\r\n"
      "PassWord3=\r\n"
      "UserID3=\r\n"
      "MailerPath3=\r\n"
      "MailParam3=\r\n"
      "MailPort3=110\r\n"
      "SSL3=0\r\n"
      "SSL_LV3=1\r\n"
      "SSLVerify3=1\r\n"
      "ID4=\r\n"
      "Siyou4=0\r\n"
      "Host4=\r\n"
      "PassWord4=\r\n"
      "UserID4=\r\n"
      "MailerPath4=\r\n"
      "MailParam4=\r\n"
      "MailPort4=110\r\n"
      "SSL4=0\r\n"
      "SSL_LV4=1\r\n"
      "SSLVerify4=1\r\n"
      "ID5=\r\n"
      "Siyou5=0\r\n"
      "Host5=\r\n"
      "PassWord5=\r\n"
      "UserID5=\r\n"
      "MailerPath5=\r\n"
      "MailParam5=\r\n"
      "MailPort5=110\r\n"
      "SSL5=0\r\n"
      "SSL_LV5=1\r\n"
      "SSLVerify5=1\r\n"
      "ID6=\r\n"
      "Siyou6=0\r\n"
      "Host6=\r\n"
      "PassWord6=\r\n"
      "UserID6=\r\n"
      "MailerPath6=\r\n"
      "MailParam6=\r\n"
      "MailPort6=110\r\n"
      "SSL6=0\r\n"
      "SSL_LV6=1\r\n"
      "SSLVerify6=1\r\n"
      "Proxy=\r\n"
      "Port=0\r\n"
      "Kankaku=5\r\n"
      "GazouPath=C:\\Pelimo\\Gazou.bmp\r\n"
      "SoundOnOff=0\r\n"
      "NoMailSound=0\r\n"
      "Setuzoku=0\r\n"
      "StartMailCheck=0\r\n"
      "Sound=\r\n"
      "Sound2=\r\n"
      "SelectMusicOn=0\r\n"
      "SelectMusicOff=0\r\n"
      "SpeechOnMsg=めーるが とど^いて いま^す。\r\n"
      "SpeechOffMsg=めーるは ありま^せん。\r\n"
      "MailDialog=0\r\n"
      "Left=-1\r\n"
      "Kenmei=0\r\n"
      "WaitTime=0\r\n"
      "PCTime=0\r\n"
      "ForeColor=clBlack\r\n"
      "BackColor=$00C1FFFF\r\n"
      "meiwaku=0\r\n"
      "meiwakuSave2File=0\r\n"
      "Kidoku=0\r\n"
      "AlphaLevel=0\r\n"
      "NoMailFukidasi=0\r\n"
      "msgNoMail=着信メールはありません\r\n"
      "msgAnyMail=既読メールが、%d 通あります\r\n"
      "msgVerUp=最新バージョンが公開されました\r\n"
      "msgNonKenmei=メールが、%d 通届いています\r\n"
      "FontName=ＭＳ Ｐゴシック\r\n"
      "chkKensu=0\r\n"
      "chkKensuALL=0\r\n"
      "NoSetuzoku=0\r\n"
      "MostTop=1\r\n"
      "MostTopFukidasi=0\r\n"
      "Version=178\r\n"
      "Trans=0\r\n"
      "Anime=0\r\n"
      "Schedule=1\r\n"
      "OsiraseMusic=\r\n"
      "DblTimeFG=0\r\n"
      "DblTime=60\r\n"
      "RightButton=2\r\n"
      "LeftButton=1\r\n"
      "TimeOut=30\r\n"
      "Naisyo=0\r\n"
      "NaisyoNoDisp=0\r\n"
      "NaisyoNoDisp_Name=送信者名\r\n"
      "NaisyoNoDisp_Address=sender@example.com\r\n"
      "NaisyoNoDisp_Subject=件名\r\n"
      "OpenPassWord=\r\n"
      "OpenPassWord_FG=0\r\n"
    ;

class SettingsFileTest : public ::testing::Test {
 protected:
  SystemFolders Folders() const {
    SystemFolders f;
    f.ProgramFolder = "C:\\Pelimo\\";
    f.DataFolder = dir.path();
    f.WindowsFolder = "C:\\Windows\\";
    return f;
  }
  std::string IniPath() const { return dir.file("Pelm.ini"); }

  // With conversion false, Ini_Read runs no conversion on an old file and leaves it as it is.
  Settings Load(SettingsLoadResult* result = nullptr, bool conversion = true) {
    Settings s;
    const auto r = Ini_Read(IniPath(), conversion, s, Folders(), system);
    if (result != nullptr) *result = r;
    return s;
  }
  // The test text is written in CP932, as a saved file would be, before it is read.
  Settings LoadFile(const std::string& utf8Text, SettingsLoadResult* result = nullptr) {
    dir.Write("Pelm.ini", Utf8ToCp932(utf8Text));
    return Load(result);
  }
  SettingsSaveResult Save(const Settings& s) {
    // The third argument is the window position Ini_Write writes as Left. Passing s.app.Left makes
    // Save write what the settings hold.
    return Ini_Write(IniPath(), s, s.app.Left, dir.path());
  }

  TempFolder dir;
  FakeSettingsSystem system;
};

// Kankaku 5 gives a mail timer of 5 × 60000 = 300000 ms, and AlphaLevel 0 gives opacity 255.
TEST_F(SettingsFileTest, WithoutAFileEverySettingTakesItsDefaultAndNothingIsCreated) {
  SettingsLoadResult result;
  const Settings s = Load(&result);
  EXPECT_FALSE(FileExists(IniPath()));
  EXPECT_TRUE(result.warnings.empty());
  EXPECT_EQ(result.mailTimerIntervalMs, 5 * 60000);
  EXPECT_EQ(result.opacity, 255);

  // Written out, the defaults give exactly this file: every key, in this order, CP932, CR LF.
  ASSERT_TRUE(Save(s).ok());
  // The comparison is byte for byte, so the key order, the account-1 mail client from the fake and
  // the program-folder picture path all count.
  EXPECT_EQ(dir.Read("Pelm.ini"), Utf8ToCp932(kDefaultsFile));
}

TEST_F(SettingsFileTest, SavedFileIsShiftJisWithCrLf) {
  ASSERT_TRUE(Save(Load()).ok());
  const std::string bytes = dir.Read("Pelm.ini");
  // "msgNoMail=着信..." in CP932 bytes; no UTF-8 lead bytes anywhere.
  EXPECT_NE(bytes.find("msgNoMail=\x92\x85\x90\x4D"), std::string::npos);
  EXPECT_NE(bytes.find("FontName=\x82\x6C\x82\x72 \x82\x6F"), std::string::npos);
  // Byte 0xE3 would appear if the Japanese defaults had been written as UTF-8.
  EXPECT_EQ(bytes.find('\xE3'), std::string::npos);
  // Every LF must follow a CR and every CR must precede an LF, so no bare line end slips through.
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\n') {
      ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << i;
    }
    if (bytes[i] == '\r') {
      ASSERT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n') << i;
    }
  }
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
}

// Every field different from its default (and from its neighbours).
Settings EveryFieldChanged() {
  Settings s;
  for (int n = 1; n <= kAccountCount; ++n) {
    AccountSettings& a = s.Account(n);
    const std::string k = std::to_string(n);
    a.ID = "アカウント" + k;
    a.Siyou = 1;
    a.Host = "pop" + k + ".example.jp";
    a.UserID = "user" + k;
    // Account 2's password already starts with '<', as the stored form does, and must still come
    // back as the same plain text.
    a.PassWord = n == 2 ? "<looks stored>" : "pass word " + k;
    a.MailerPath = "C:\\Mail\\m" + k + ".exe";
    a.MailParam = "/check " + k;
    a.MailPort = "99" + k;
    a.SSL = 1;
    a.SSL_LV = 0;
  }
  AppSettings& p = s.app;
  p.Kankaku = 12;
  p.WaitTime = 30;
  p.StartMailCheck = 1;
  p.Setuzoku = 1;
  p.NoSetuzoku = 1;
  p.TimeOut = 90;
  p.PCTime = 1;
  p.MailDialog = 1;
  p.GazouPath = "D:\\キャラ\\gazou.gif";
  p.Left = 640;
  p.AlphaLevel = 128;
  p.MostTop = 0;
  p.Kenmei = 1;
  p.chkKensu = 1;
  p.chkKensuALL = 1;
  p.Kidoku = 1;
  p.NoMailFukidasi = 1;
  p.msgNoMail = "メールなし";
  p.msgAnyMail = "%d 通既読";
  p.msgVerUp = "";  // empty switches the update check off and must survive
  p.msgNonKenmei = "  %d 通  ";
  p.ForeColor = 0x00123456;
  p.BackColor = 0x8000000F;  // clBtnFace
  p.FontName = "メイリオ";
  p.MostTopFukidasi = 1;
  p.Trans = 1;
  p.Anime = 1;
  p.DblTimeFG = 1;
  p.DblTime = 15;
  p.RightButton = 3;
  p.LeftButton = 0;
  p.Sound = "D:\\on.wav";
  p.Sound2 = "D:\\off.wav";
  p.SelectMusicOn = 1;
  p.SelectMusicOff = 1;
  p.SpeechOnMsg = "きた";
  p.SpeechOffMsg = "こない";
  p.SoundOnOff = 1;
  p.NoMailSound = 1;
  p.OsiraseMusic = "D:\\remind.wav";
  p.Naisyo = 1;
  p.NaisyoNoDisp = 2;
  p.NaisyoNoDisp_Name = "誰か";
  p.NaisyoNoDisp_Address = "who@example.org";
  p.NaisyoNoDisp_Subject = "\"題名\"";
  p.meiwaku = 1;
  p.meiwakuSave2File = 1;
  p.Schedule = 0;
  p.Proxy = "proxy.example.jp";
  p.Port = 8080;
  // At 300 bytes this value is longer than the other values here.
  p.OpenPassWord = std::string(300, 'z');
  p.OpenPassWord_FG = 1;
  return s;
}

TEST_F(SettingsFileTest, EveryFieldSurvivesASaveAndALoad) {
  const Settings original = EveryFieldChanged();
  ASSERT_NE(original, Settings());
  // Without these entries the load would replace the picture and both sounds by their fallbacks
  // and the equality would fail.
  system.existing = {original.app.GazouPath, original.app.Sound, original.app.Sound2};
  system.monitors = 2;
  ASSERT_TRUE(Save(original).ok());
  SettingsLoadResult result;
  const Settings loaded = Load(&result);
  EXPECT_EQ(loaded, original);
  EXPECT_TRUE(result.warnings.empty());
  EXPECT_EQ(result.opacity, 255 - 128);
  // AlphaLevel 128 gives 255 - 128 = 127, and Kankaku 12 gives 12 × 60000 = 720000 ms.
  EXPECT_EQ(result.mailTimerIntervalMs, 12 * 60000);

  // Passwords never appear in clear.
  const std::string bytes = dir.Read("Pelm.ini");
  EXPECT_EQ(bytes.find("pass word"), std::string::npos);
  // Each stored password starts with '<', and the plain text "pass word" never appears in the
  // file.
  EXPECT_NE(bytes.find("PassWord=<"), std::string::npos);
}

// A stored password is a third longer than the password; the value limit of a read must not
// cut off its closing mark. Other long values keep the limit.
TEST_F(SettingsFileTest, PasswordsOfAnyLengthSurviveASaveAndALoad) {
  Settings s;
  for (const std::size_t length : {1533u, 1534u, 1600u, 5000u}) {
    std::string password;
    // The bytes cycle through the 90 characters from '!' to 'z', so every length mixes the same
    // characters.
    for (std::size_t i = 0; i < length; ++i) password += static_cast<char>('!' + i % 90);
    s.Account(2).PassWord = password;
    // OpenPassWord gets the same exemption from the limit, with a two-byte character at its end.
    s.app.OpenPassWord = password + "\xE3\x81\x82";  // あ, two bytes in the file
    ASSERT_TRUE(Save(s).ok());
    const Settings loaded = Load();
    EXPECT_EQ(loaded.Account(2).PassWord, password) << length;
    EXPECT_EQ(loaded.app.OpenPassWord, s.app.OpenPassWord) << length;
  }
  s.app.msgNoMail = std::string(3000, 'x');
  ASSERT_TRUE(Save(s).ok());
  // An ordinary 3000-byte value is still cut to kMaxProfileValueBytes when it is read.
  EXPECT_EQ(Load().app.msgNoMail.size(), kMaxProfileValueBytes);
}

TEST_F(SettingsFileTest, SaveWritesTheWindowsPositionNotTheLeftLastRead) {
  Settings s = Load();
  s.app.Left = 10;
  // Ini_Write writes Left from its own argument, 777, not from the 10 in the settings.
  ASSERT_TRUE(Ini_Write(IniPath(), s, 777, dir.path()).ok());
  EXPECT_EQ(Load().app.Left, 777);
}

// The key "kankaku" is matched regardless of case and replaced where it stands, keeping its
// spelling. The unknown MyOwnKey stays, and missing keys are appended after it, before the blank
// line and the next section. Kankaku in [Elsewhere] is not touched.
TEST_F(SettingsFileTest, SaveKeepsForeignContentAndReplacesKeysInPlace) {
  dir.Write("Pelm.ini",
            "[UserData]\r\nkankaku=9\r\nLeft=0\r\nVersion=178\r\nMyOwnKey=kept\r\n\r\n"
            "[Elsewhere]\r\nKankaku=1\r\n");
  Settings s = Load();
  s.app.Kankaku = 3;
  ASSERT_TRUE(Save(s).ok());
  const std::string bytes = dir.Read("Pelm.ini");
  // rfind with position 0 returns 0 only when the file starts with this text.
  EXPECT_EQ(bytes.rfind("[UserData]\r\nkankaku=3\r\nLeft=0\r\nVersion=178\r\nMyOwnKey=kept\r\nID=\r\n",
                        0),
            0u);
  EXPECT_NE(bytes.find("OpenPassWord_FG=0\r\n\r\n[Elsewhere]\r\nKankaku=1\r\n"),
            std::string::npos);
  const ProfileDocument doc(bytes);
  EXPECT_EQ(doc.Read("Elsewhere", "Kankaku"), "1");
}

TEST_F(SettingsFileTest, FailedSaveKeepsTheOldFileAndStillRemovesTheOldAccountFile) {
  dir.Write("Pelm.ini", "[UserData]\r\nLeft=1\r\nVersion=178\r\nKankaku=9\r\n");
  dir.Write("Pelimo_account.ini", "old");
  // A folder at the temporary path makes writing the new file fail, so the old file stays
  // untouched. Pelimo_account.ini is removed all the same.
  testing::MakeFolder(AtomicWriteTempPath(IniPath()));  // the new file cannot be written
  const auto result = Save(EveryFieldChanged());
  EXPECT_EQ(result.kind(), FileErrorKind::kUnwritable);
  EXPECT_EQ(result.reason(), testing::TempFileIsAFolderReason(IniPath()));
  EXPECT_EQ(dir.Read("Pelm.ini"), "[UserData]\r\nLeft=1\r\nVersion=178\r\nKankaku=9\r\n");
  EXPECT_FALSE(FileExists(dir.file("Pelimo_account.ini")));
}

TEST_F(SettingsFileTest, SuccessfulSaveRemovesTheOldAccountFile) {
  dir.Write("Pelimo_account.ini", "old");
  ASSERT_TRUE(Save(Load()).ok());
  EXPECT_FALSE(FileExists(dir.file("Pelimo_account.ini")));
}

// Numbers may be written in hex with 0x or $ (0x0A is 10, $1F90 is 8080) and may have blanks
// around them (7). Words and empty values give the key's default. Colour names match regardless of
// case, so clred reads as 0x0000FF. Around a quoted value the outer blanks and the quotes go and
// the inner blanks stay. An empty MailerPath stays empty without asking the system.
TEST_F(SettingsFileTest, UnusableValuesReadAsTheKeysDefault) {
  SettingsLoadResult result;
  const Settings s = LoadFile(
      "[UserData]\r\n"
      "Left=0\r\nVersion=178\r\n"
      "Kankaku=0x0A\r\n"
      "Port=$1F90\r\n"
      "TimeOut=thirty\r\n"
      "DblTime=\r\n"
      "WaitTime=  7 \r\n"
      "ForeColor=purple\r\n"  // no colour: default, reported, the load goes on
      "BackColor=clred\r\n"
      "msgNoMail=  \"  届いていません  \"  \r\n"
      "msgVerUp=\r\n"
      "MailerPath=\r\n",
      &result);
  EXPECT_EQ(s.app.Kankaku, 10);
  // Kankaku 10 gives 10 × 60000 = 600000 ms.
  EXPECT_EQ(result.mailTimerIntervalMs, 600000);
  EXPECT_EQ(s.app.Port, 8080);
  EXPECT_EQ(s.app.TimeOut, 30);
  EXPECT_EQ(s.app.DblTime, 60);
  EXPECT_EQ(s.app.WaitTime, 7);
  EXPECT_EQ(s.app.ForeColor, 0x000000u);
  EXPECT_EQ(s.app.BackColor, 0x0000FFu);
  EXPECT_EQ(s.app.msgNoMail, "  届いていません  ");
  EXPECT_EQ(s.app.msgVerUp, "");  // present but empty is not the default
  EXPECT_EQ(s.Account(1).MailerPath, "");
  EXPECT_EQ(system.mailerQueries, 0);
  // Only the unknown colour warns, and the warning names both the key and the value; the other bad
  // values fall back silently.
  ASSERT_EQ(result.warnings.size(), 1u);
  EXPECT_NE(result.warnings[0].find("ForeColor"), std::string::npos);
  EXPECT_NE(result.warnings[0].find("purple"), std::string::npos);
}

TEST_F(SettingsFileTest, BadColourInBackColorFallsBackToItsOwnDefault) {
  SettingsLoadResult result;
  const Settings s = LoadFile("[UserData]\r\nLeft=0\r\nVersion=178\r\nBackColor=\r\n", &result);
  // An empty BackColor takes BackColor's own default, not ForeColor's black, and it also warns.
  EXPECT_EQ(s.app.BackColor, 0x00C1FFFFu);
  EXPECT_EQ(result.warnings.size(), 1u);
}

// With no file, only account 1 gets the fake system's mail client; the other five stay empty.
TEST_F(SettingsFileTest, OnlyAccountOneTakesTheDefaultMailClient) {
  const Settings s = Load();
  EXPECT_EQ(s.Account(1).MailerPath, system.mailer);
  for (int n = 2; n <= kAccountCount; ++n) EXPECT_EQ(s.Account(n).MailerPath, "") << n;
}

// A Left of 32767, in decimal or as $7FFF, moves to 100 only with one monitor. With two monitors
// it stays, and every other value, negatives included, is kept.
TEST_F(SettingsFileTest, StoredLeftOf32767IsBroughtOnScreenOnlyWithOneMonitor) {
  struct Case {
    const char* stored;
    int monitors;
    int left;
  } cases[] = {
      {"32767", 1, 100}, {"32767", 2, 32767}, {"$7FFF", 1, 100}, {"500", 1, 500}, {"-5", 2, -5},
  };
  for (const auto& c : cases) {
    system.monitors = c.monitors;
    const Settings s = LoadFile("[UserData]\r\nVersion=178\r\nLeft=" + std::string(c.stored));
    EXPECT_EQ(s.app.Left, c.left) << c.stored << " with " << c.monitors;
  }
}

// The picture falls back to Gazou.bmp in the program folder even when that file does not exist
// either. Sound keeps its own file, else takes NOTIFY.wav, else chimes.wav, else empty. Sound2
// keeps its own file, else takes chimes.wav, else whatever Sound ended up as.
TEST_F(SettingsFileTest, PictureAndSoundsFallBackToFilesThatExist) {
  const std::string notify = "C:\\Windows\\Media\\NOTIFY.wav";
  const std::string chimes = "C:\\Windows\\Media\\chimes.wav";
  struct Case {
    const char* name;
    std::set<std::string> existing;
    std::string gazou, sound, sound2;  // stored values
    std::string wantGazou, wantSound, wantSound2;
  } cases[] = {
      {"nothing exists", {}, "D:\\g.bmp", "D:\\s.wav", "D:\\s2.wav",
       "C:\\Pelimo\\Gazou.bmp", "", ""},
      {"both system sounds", {notify, chimes}, "", "", "",
       "C:\\Pelimo\\Gazou.bmp", notify, chimes},
      {"only chimes", {chimes}, "", "D:\\gone.wav", "", "C:\\Pelimo\\Gazou.bmp", chimes, chimes},
      {"own files exist", {"D:\\g.bmp", "D:\\s.wav", "D:\\s2.wav", notify, chimes}, "D:\\g.bmp",
       "D:\\s.wav", "D:\\s2.wav", "D:\\g.bmp", "D:\\s.wav", "D:\\s2.wav"},
      {"Sound2 takes Sound", {"D:\\s.wav"}, "", "D:\\s.wav", "D:\\gone.wav",
       "C:\\Pelimo\\Gazou.bmp", "D:\\s.wav", "D:\\s.wav"},
      {"Sound2 takes Sound's fallback", {notify}, "", "", "", "C:\\Pelimo\\Gazou.bmp", notify,
       notify},
  };
  for (const auto& c : cases) {
    system.existing = c.existing;
    const Settings s = LoadFile("[UserData]\r\nLeft=0\r\nVersion=178\r\nGazouPath=" + c.gazou +
                                "\r\nSound=" + c.sound + "\r\nSound2=" + c.sound2 + "\r\n");
    EXPECT_EQ(s.app.GazouPath, c.wantGazou) << c.name;
    EXPECT_EQ(s.app.Sound, c.wantSound) << c.name;
    EXPECT_EQ(s.app.Sound2, c.wantSound2) << c.name;
  }
}

// Without a Windows folder the system sounds are not tried, even though the fake reports the bare
// Media paths as existing.
TEST_F(SettingsFileTest, NoSystemSoundsWithoutAWindowsFolder) {
  system.existing = {"Media\\NOTIFY.wav", "Media\\chimes.wav"};
  Settings s;
  SystemFolders folders = Folders();
  folders.WindowsFolder.clear();
  Ini_Read(IniPath(), true, s, folders, system);
  EXPECT_EQ(s.app.Sound, "");
  EXPECT_EQ(s.app.Sound2, "");
}

TEST_F(SettingsFileTest, OpacityFollowsAlphaLevel) {
  struct Case {
    int alpha;
    int opacity;
  } cases[] = {{0, 255}, {250, 5}, {100, 155}};
  // Opacity is 255 - AlphaLevel: 250 gives 5 and 100 gives 155.
  for (const auto& c : cases) {
    SettingsLoadResult result;
    LoadFile("[UserData]\r\nLeft=0\r\nVersion=178\r\nAlphaLevel=" + std::to_string(c.alpha),
             &result);
    EXPECT_EQ(result.opacity, c.opacity) << c.alpha;
  }
}

TEST_F(SettingsFileTest, ALoadReplacesEveryFieldOfTheRecords) {
  Settings s = EveryFieldChanged();
  // Even without a file, Ini_Read overwrites every field of s, so nothing of EveryFieldChanged is
  // left.
  Ini_Read(IniPath(), true, s, Folders(), system);
  EXPECT_EQ(s, Load());
}

TEST_F(SettingsFileTest, LeftIsWrittenAloneAndEverythingElseStays) {
  const std::string before =
      "[UserData]\r\nKankaku=9\r\nLeft=5\r\nmsgNoMail=\x92\x85\r\n[X]\r\nLeft=1\r\n";
  dir.Write("Pelm.ini", before);
  // Only Left in [UserData] changes: the CP932 message bytes and the Left of section [X] stay as
  // they were.
  ASSERT_TRUE(WriteLeftSetting(IniPath(), -20).ok());
  EXPECT_EQ(dir.Read("Pelm.ini"),
            "[UserData]\r\nKankaku=9\r\nLeft=-20\r\nmsgNoMail=\x92\x85\r\n[X]\r\nLeft=1\r\n");

  RemoveFile(IniPath());
  // With no file, WriteLeftSetting creates one holding just the section and this key.
  ASSERT_TRUE(WriteLeftSetting(IniPath(), 42).ok());
  EXPECT_EQ(dir.Read("Pelm.ini"), "[UserData]\r\nLeft=42\r\n");
}

TEST_F(SettingsFileTest, WhollyScrambledFileIsConvertedOnce) {
  // XorWholeSettingsFile turns the plain file into its scrambled form. The plain file keeps each
  // password in its one-byte Encode form.
  const std::string plain = "[UserData]\r\nLeft=5\r\nKankaku=7\r\nPassWord=" + Encode("pw") +
                            "\r\n";
  dir.Write("Pelm.ini", XorWholeSettingsFile(plain));

  // Without conversion nothing of it is readable.
  EXPECT_EQ(Load(nullptr, false).app.Kankaku, 5);
  // The file stays scrambled as well.
  EXPECT_EQ(dir.Read("Pelm.ini"), XorWholeSettingsFile(plain));

  // A load with conversion writes the plain file back and reads from it, so Kankaku 7 and Left 5
  // appear.
  const Settings s = Load();
  EXPECT_EQ(s.app.Kankaku, 7);
  EXPECT_EQ(s.app.Left, 5);
  // Only the whole-file step ran: the password is still in its one-byte form.
  EXPECT_EQ(dir.Read("Pelm.ini"), plain);
  EXPECT_EQ(s.Account(1).PassWord, Encode("pw"));

  // The next load converts the passwords.
  EXPECT_EQ(Load().Account(1).PassWord, "pw");
}

// A file without Left is taken as scrambled and XORed, so its plain Kankaku 7 is lost. The load
// gives the default 5 and the file now holds the XOR of the original.
TEST_F(SettingsFileTest, FileWithoutLeftCountsAsWhollyScrambled) {
  const std::string file = "[UserData]\r\nKankaku=7\r\n";
  dir.Write("Pelm.ini", file);
  EXPECT_EQ(Load().app.Kankaku, 5);
  EXPECT_EQ(dir.Read("Pelm.ini"), XorWholeSettingsFile(file));
}

// The Encode form is decoded to plain text, and the file is rewritten with each password scrambled
// and with Version added. OpenPassWord never had that form and is left alone.
TEST_F(SettingsFileTest, OneBytePasswordsAreConvertedOnceAndStoredScrambled) {
  dir.Write("Pelm.ini", "[UserData]\r\nLeft=10\r\nPassWord=" + Encode("secret") +
                            "\r\nPassWord3=" + Encode("<abc>") + "\r\nPassWord4=\r\n" +
                            "OpenPassWord=open\r\n");
  const Settings first = Load();
  EXPECT_EQ(first.Account(1).PassWord, "secret");
  EXPECT_EQ(first.Account(3).PassWord, "<abc>");
  EXPECT_EQ(first.Account(4).PassWord, "");
  EXPECT_EQ(first.app.OpenPassWord, "open");  // never had the one-byte form

  const std::string converted = dir.Read("Pelm.ini");
  const ProfileDocument doc(converted);
  EXPECT_EQ(doc.Read("UserData", "Version"), "178");
  EXPECT_EQ(doc.Read("UserData", "PassWord"), ScramblePassword("secret"));
  EXPECT_EQ(doc.Read("UserData", "PassWord4"), "");
  // Conversion rewrites only the keys present: an empty password stays empty and a missing one
  // stays missing.
  EXPECT_EQ(doc.Read("UserData", "PassWord2"), std::nullopt);

  // A second load finds the mark: nothing changes, the passwords stay right.
  const Settings second = Load();
  EXPECT_EQ(second, first);
  EXPECT_EQ(dir.Read("Pelm.ini"), converted);
}

TEST_F(SettingsFileTest, AConversionThatCannotBeSavedStillAppliesToTheLoad) {
  const std::string file = "[UserData]\r\nLeft=10\r\nPassWord=" + Encode("secret") + "\r\n";
  dir.Write("Pelm.ini", file);
  // The folder at the temporary path makes the converted file impossible to save.
  testing::MakeFolder(AtomicWriteTempPath(IniPath()));
  SettingsLoadResult result;
  // The load still uses the decoded password, reports the save failure as its one warning and
  // leaves the file as it was.
  EXPECT_EQ(Load(&result).Account(1).PassWord, "secret");
  ASSERT_EQ(result.warnings.size(), 1u);
  EXPECT_EQ(result.warnings[0], testing::TempFileIsAFolderReason(IniPath()));
  EXPECT_EQ(dir.Read("Pelm.ini"), file);
}

// An editor may save the file as UTF-8 with a byte-order mark. That is text, not an old
// scrambled file: it must be read as such (never XORed), and the next save writes CP932.
TEST_F(SettingsFileTest, AUtf8FileWithAByteOrderMarkIsReadAsText) {
  // The file starts with the UTF-8 byte-order mark and holds both Left and Version, so neither
  // conversion may touch it.
  const std::string utf8 =
      "\xEF\xBB\xBF[UserData]\r\nID=自宅\r\nLeft=10\r\nVersion=178\r\nmsgNoMail=メールなし\r\n";
  dir.Write("Pelm.ini", utf8);
  SettingsLoadResult result;
  Settings s = Load(&result);
  EXPECT_TRUE(result.warnings.empty());
  EXPECT_EQ(s.Account(1).ID, "自宅");
  EXPECT_EQ(s.app.Left, 10);
  EXPECT_EQ(s.app.msgNoMail, "メールなし");
  EXPECT_EQ(dir.Read("Pelm.ini"), utf8);  // loading converts nothing
  EXPECT_EQ(Load(), s);                   // and a second start reads the same

  s.app.Kankaku = 7;
  ASSERT_TRUE(Save(s).ok());
  const std::string saved = dir.Read("Pelm.ini");
  // After a save the mark is gone, and the first line is [UserData] with the ID in CP932 bytes.
  EXPECT_EQ(saved.rfind("[UserData]\r\nID=\x8E\xA9\x91\xEE\r\n", 0), 0u) << saved.substr(0, 40);
  EXPECT_EQ(Load().app.Kankaku, 7);
}

TEST_F(SettingsFileTest, FilesWithVersionAreNotConverted) {
  const std::string file = "[UserData]\r\nLeft=10\r\nVersion=178\r\nPassWord=plain\r\n";
  dir.Write("Pelm.ini", file);
  // A Version key marks the file as current: ConvertLegacySettings returns kNone and the
  // Encode-looking value reads as the plain text "plain".
  EXPECT_EQ(ConvertLegacySettings(IniPath()).kind, LegacyConversion::kNone);
  EXPECT_EQ(Load().Account(1).PassWord, "plain");
  EXPECT_EQ(dir.Read("Pelm.ini"), file);
}

// A save writes Version, as the default file shows, so the next load runs no conversion and the
// password comes back unchanged.
TEST_F(SettingsFileTest, AfterASaveNoConversionEverRuns) {
  dir.Write("Pelm.ini", "[UserData]\r\nLeft=10\r\nPassWord=" + Encode("pw") + "\r\n");
  Settings s = Load();
  ASSERT_TRUE(Save(s).ok());
  EXPECT_EQ(ConvertLegacySettings(IniPath()).kind, LegacyConversion::kNone);
  EXPECT_EQ(Load().Account(1).PassWord, "pw");
}

// Siyou 0 takes part and 1 does not. Host and user must not be blank (blanks or a tab alone fail),
// the password must not be empty, and blanks around non-blank values still pass.
TEST(Settings, AnAccountTakesPartOnlyWhenActiveAndComplete) {
  struct Case {
    int siyou;
    const char* host;
    const char* user;
    const char* password;
    bool active;
  } cases[] = {
      {0, "pop.example.jp", "u", "p", true},   {1, "pop.example.jp", "u", "p", false},
      {0, "  ", "u", "p", false},              {0, "pop.example.jp", "\t", "p", false},
      {0, "pop.example.jp", "u", "", false},   {0, " pop ", " u ", " p ", true},
  };
  for (const auto& c : cases) {
    AccountSettings a;
    a.Siyou = c.siyou;
    a.Host = c.host;
    a.UserID = c.user;
    a.PassWord = c.password;
    EXPECT_EQ(AccountIsActive(a), c.active) << c.siyou << c.host << c.user << c.password;
  }
}

TEST(SettingsKeys, AccountKeysAreNumberedExceptForAccountOne) {
  // Account 1 keys carry no number, except SSL, SSL_LV and SSLVerify, which are written as SSL1,
  // SSL_LV1 and SSLVerify1.
  EXPECT_EQ(AccountKey("Host", 1), "Host");
  EXPECT_EQ(AccountKey("Host", 3), "Host3");
  EXPECT_EQ(AccountKey("SSL", 1), "SSL1");
  EXPECT_EQ(AccountKey("SSL_LV", 6), "SSL_LV6");
  const auto keys = SettingsKeysInWriteOrder();
  // 6 accounts × 11 keys + 53 other keys = 119, the number of key lines in kDefaultsFile.
  EXPECT_EQ(keys.size(), 6u * 11u + 53u);
}

}  // namespace
}  // namespace pelimo

namespace pelimo {
namespace {

// Before a value a user entered is stored, the check names the setting whose value the CP932
// file cannot hold; every other value, the default ones included, passes.
TEST(UnstorableSettings, NameTheFirstSettingWhoseValueHasNoCp932Form) {
  // Both the defaults and every changed value have a CP932 form.
  EXPECT_EQ(FindUnstorableSetting(Settings()), std::nullopt);
  EXPECT_EQ(FindUnstorableSetting(EveryFieldChanged()), std::nullopt);

  // "caf" followed by the UTF-8 bytes of é (U+00E9), which CP932 cannot hold.
  const std::string cafe = "caf\xC3\xA9";
  struct Case {
    void (*change)(Settings&, const std::string&);
    const char* key;
    int account;
  } cases[] = {
      {[](Settings& s, const std::string& v) { s.app.GazouPath = "C:\\" + v + ".bmp"; },
       "GazouPath", 0},
      {[](Settings& s, const std::string& v) { s.Account(1).PassWord = v; }, "PassWord", 1},
      {[](Settings& s, const std::string& v) { s.Account(3).ID = v; }, "ID3", 3},
      {[](Settings& s, const std::string& v) { s.Account(6).MailPort = v; }, "MailPort6", 6},
      {[](Settings& s, const std::string& v) { s.app.OpenPassWord = v; }, "OpenPassWord", 0},
      {[](Settings& s, const std::string& v) { s.app.NaisyoNoDisp_Subject = v; },
       "NaisyoNoDisp_Subject", 0},
  };
  // Each case puts é into one field. The finding names the key as written, numbered for accounts
  // 2-6, with account 0 for the app settings. The message quotes the key in 「」 and shows the code
  // point as (U+00E9).
  for (const auto& c : cases) {
    Settings s = EveryFieldChanged();
    c.change(s, cafe);
    const auto found = FindUnstorableSetting(s);
    ASSERT_TRUE(found) << c.key;
    EXPECT_EQ(found->key, c.key);
    EXPECT_EQ(found->account, c.account);
    EXPECT_EQ(found->character, U'\u00E9');
    const std::string message = UnstorableSettingMessage(*found);
    EXPECT_NE(message.find(std::string("「") + c.key + "」"), std::string::npos) << message;
    EXPECT_NE(message.find("(U+00E9)"), std::string::npos) << message;
  }

  // Two bad values: the one a save writes first is named.
  Settings s;
  s.app.SpeechOnMsg = "\xE3\x80\x9C";   // 〜 U+301C, not the CP932 wave dash U+FF5E
  // Account keys come before SpeechOnMsg in the write order, so Host2 is named even though both
  // values fail.
  s.Account(2).Host = "\xE2\x88\x92";   // − U+2212
  const auto found = FindUnstorableSetting(s);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->key, "Host2");
  EXPECT_EQ(found->character, U'\u2212');
}

}  // namespace
}  // namespace pelimo
