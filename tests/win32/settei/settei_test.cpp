// The settings dialog driven as a user would: through window messages to its real controls,
// inside its own modal loop, with the message boxes answered by a recording prompt.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "core/files.h"
#include "core/lists/list_file.h"
#include "core/settings/export_file.h"
#include "core/settings/password.h"
#include "core/settings/settings_file.h"
#include "core/text/cp932.h"
#include "tests/support/win32_files.h"
#include "tests/win32/settei/settei_fixture.h"
#include "ui/win32/base/controls.h"
#include "ui/win32/settings/form_password.h"
#include "ui/win32/settings/form_settei.h"
#include "ui/win32/settings/open_settings.h"
#include "platform/win32/wide.h"

namespace pelimo {
namespace {

using test::Click;
using test::ReadFile;
using test::RunModal;
using test::Screenshot;
using test::Type;
using test::WriteFile;

// unqueued is set to true, so every yes/no question without a queued answer is answered yes.
class SetteiTest : public test::SetteiFixture {
 protected:
  SetteiTest() : SetteiFixture("settei") { prompts_.unqueued = true; }

  // This hides the fixture's Host. It turns SSL on, supplies a two-line check log, and gives file
  // choosers that return whatever exportPath_ and importPath_ hold; an empty path means the
  // chooser returns "".
  SetteiHost Host() {
    SetteiHost host = SetteiFixture::Host();
    host.sslAvailable = true;
    // The lines are separated by "\n" only; the Debug page test expects them shown with "\r\n".
    host.checkLog = "check log line 1\nline 2";
    host.chooseExportFile = [this](HWND) { return exportPath_; };
    host.chooseImportFile = [this](HWND) { return importPath_; };
    return host;
  }

  std::vector<std::string> Messages() const { return prompts_.ShownTexts(); }

  std::string exportPath_;
  std::string importPath_;
};

// Every key away from its default, two accounts with SSL and suspension, all four lists.
Settings RichSettings(const std::function<std::string(const std::string&)>& sound,
                      const std::string& folder) {
  Settings s;
  WriteFile(folder + "mailer.exe", "MZ");
  // Each account is set differently. Account 2 gets an ampersand and a long name for the tab
  // caption checks, account 4 is suspended, and accounts 3 and 5 use SSL. Account 5 also uses port
  // 1995 with verification off.
  for (int k = 1; k <= kAccountCount; ++k) {
    AccountSettings& a = s.Account(k);
    a.ID = k == 2 ? "R&D 仕事用のアカウント" : "口座" + std::to_string(k);
    a.Siyou = k == 4 ? 1 : 0;
    a.Host = "pop" + std::to_string(k) + ".example.jp";
    a.UserID = "user" + std::to_string(k);
    a.PassWord = "pw-" + std::to_string(k) + "＜秘密＞";
    a.MailerPath = folder + "mailer.exe";
    a.MailParam = "/check " + std::to_string(k);
    a.MailPort = k == 3 ? "995" : (k == 5 ? "1995" : "110");
    a.SSL = (k == 3 || k == 5) ? 1 : 0;
    a.SSL_LV = k % 2;
    a.SSLVerify = k == 5 ? 0 : 1;
  }
  AppSettings& p = s.app;
  p.Kankaku = 17; p.WaitTime = 42; p.StartMailCheck = 1; p.Setuzoku = 1; p.NoSetuzoku = 1;
  p.TimeOut = 77; p.PCTime = 1; p.MailDialog = 1;
  p.GazouPath = folder + "chara.bmp";
  WriteFile(p.GazouPath, "BM");
  p.Left = 321; p.AlphaLevel = 100; p.MostTop = 0;
  p.Kenmei = 1; p.chkKensu = 1; p.chkKensuALL = 1; p.Kidoku = 1; p.NoMailFukidasi = 1;
  p.msgNoMail = "なし"; p.msgAnyMail = "既読 %d"; p.msgVerUp = "新版"; p.msgNonKenmei = "%d 通";
  p.ForeColor = 0x00123456; p.BackColor = 0x00FFDFFF; p.FontName = "MS UI Gothic";
  p.MostTopFukidasi = 1; p.Trans = 1; p.Anime = 1; p.DblTimeFG = 1; p.DblTime = 33;
  p.RightButton = 0; p.LeftButton = 3;
  // The sound helper comes from the caller, so both wave files exist and are stored under their
  // short names, as the dialog's store step keeps them.
  p.Sound = sound("ring.wav"); p.Sound2 = sound("none.wav");
  p.SelectMusicOn = 1; p.SelectMusicOff = 1;
  p.SpeechOnMsg = "きた"; p.SpeechOffMsg = "ない"; p.SoundOnOff = 1; p.NoMailSound = 1;
  p.OsiraseMusic = folder + "remind.wav";
  p.Naisyo = 1; p.NaisyoNoDisp = 2;
  p.NaisyoNoDisp_Name = "名前"; p.NaisyoNoDisp_Address = "a@b.jp"; p.NaisyoNoDisp_Subject = "件";
  p.meiwaku = 1; p.meiwakuSave2File = 1; p.Schedule = 0;
  p.Proxy = "proxy.example.jp"; p.Port = 8080;
  p.OpenPassWord = "gate"; p.OpenPassWord_FG = 1;
  return s;
}

// The rich settings are written and then read back, and the result must equal the original before
// the dialog runs. OK must then leave the ini file and all four lists unchanged byte for byte.
TEST_F(SetteiTest, LoadThenOkWritesTheSameFiles) {
  const Settings rich =
      RichSettings([this](const std::string& n) { return Sound(n); }, folder_.path());
  ASSERT_TRUE(Ini_Write(File("Pelm.ini"), rich, rich.app.Left, folder_.path()).ok());
  WriteFile(File("SendTo.lst"), "ml@example.jp\r\nother@list.jp\r\n");
  WriteFile(File("Himitu.lst"), Utf8ToCp932("secret@example.jp\r\n内緒@例.jp\r\n"));
  WriteFile(File("Meiwaku.lst"), Utf8ToCp932("未承諾広告※\r\n  spaced  \r\n口座1*spam@x.jp*\r\n"));
  // The schedule text has a 0x01 byte inside it, so the rewrite must carry control bytes through.
  WriteFile(File("Schedule.lst"), Utf8ToCp932("07:05C    朝\x01会議\r\n23:59A    寝る\r\n"));
  const std::string files[] = {"Pelm.ini", "SendTo.lst", "Himitu.lst", "Meiwaku.lst", "Schedule.lst"};
  std::map<std::string, std::string> before;
  for (const auto& f : files) before[f] = ReadFile(File(f));
  Ini_Read(File("Pelm.ini"), true, settings_, folders_, system_);
  ASSERT_EQ(settings_, rich);

  TFormSettei dialog(Host());
  const int result = RunModal(dialog, [&] {
    AccountPage& page = dialog.accountPage();
    // Tab captions: 8 bytes, "&" shown as itself.
    EXPECT_EQ(page.TabCaptionShown(1), "口座1   ");
    // Captions are cut to 8 Shift_JIS bytes. "口座1" is 2+2+1 = 5 bytes, padded with three spaces.
    // "R&D 仕事" is 3+1+4 = 8 bytes, so the rest of the name is dropped, and the & is doubled so it
    // shows as itself.
    EXPECT_EQ(page.TabCaptionShown(2), "R&&D 仕事");
    // Port 1995 with SSL stays 1995; the suspended account's fields are disabled.
    EXPECT_EQ(win32::ControlText(page.Tab(5).hwnd(), kEdtMailPort), "1995");
    // Account 4 is suspended, so its server field is disabled.
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(page.Tab(4).hwnd(), kEdtPOP3)));
    // The SSL level combo is enabled only on tabs whose SSL box is on: account 3 has it on,
    // account 1 has it off.
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(page.Tab(3).hwnd(), kCboSSL)));
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(page.Tab(1).hwnd(), kCboSSL)));
    page.SelectTab(2);
    dialog.ShowPage("ACCOUNT");
    Screenshot("account_page");
    dialog.ShowPage("fukidasicolor");
    Screenshot("balloon_colour_page");
    Click(dialog.hwnd(), TFormSettei::kBtnOK);
  });
  EXPECT_EQ(result, IDOK);
  // A successful load-and-OK shows no message box at all.
  EXPECT_EQ(Messages(), std::vector<std::string>{});
  for (const auto& f : files) EXPECT_EQ(ReadFile(File(f)), before[f]) << f;
  EXPECT_EQ(settings_, rich);
}

// An ini file with values outside the dialog's choices is read, the dialog is closed with OK, and
// the stored file is read back into a separate Settings.
TEST_F(SetteiTest, ValuesTheDialogCannotShowAreStoredAsItShowsThem) {
  // Siyou 2 shows a cleared box, NaisyoNoDisp 3 no choice, an unknown font no selection.
  WriteFile(File("Pelm.ini"), "[UserData]\r\nLeft=5\r\nVersion=178\r\nSiyou=2\r\nNaisyoNoDisp=3\r\n"
                              "FontName=NoSuchFont\r\nSound=x.wav\r\nMailPort=\r\n");
  Ini_Read(File("Pelm.ini"), true, settings_, folders_, system_);
  settings_.app.Sound = "C:\\gone\\x.wav";
  TFormSettei dialog(Host());
  // Even with values the dialog cannot show, OK passes its checks and writes the files.
  RunModal(dialog, [&] { Click(dialog.hwnd(), TFormSettei::kBtnOK); });
  Settings stored;
  Ini_Read(File("Pelm.ini"), true, stored, folders_, system_);
  EXPECT_EQ(stored.Account(1).Siyou, 0);
  EXPECT_EQ(stored.app.NaisyoNoDisp, 3);
  EXPECT_EQ(stored.app.FontName, "ＭＳ ゴシック");
  // An empty MailPort is stored as 110.
  EXPECT_EQ(stored.Account(1).MailPort, "110");
  EXPECT_EQ(settings_.app.Sound, "");  // a missing wave file has no short form
  // OK writes the list files even when none existed before, so SendTo.lst now exists and is empty.
  EXPECT_EQ(ReadFile(File("SendTo.lst")), "");
}

// One case of a check that must fail on OK, with where the dialog should then stand.
struct CheckCase {
  const char* name;
  std::function<void(TFormSettei&)> edit;
  const char* message;  // the start of the message shown
  const char* page;     // the page shown afterwards
  int tab;              // the active account tab afterwards
  int focusId;          // the focused control's id (0: not checked)
};

TEST_F(SetteiTest, ChecksShowTheirMessagePageTabAndFocus) {
  const std::string wave = Sound("ok.wav");
  // Each case below gives the edit to make, the start of the error message, the page, the account
  // tab and the control that should have focus.
  const CheckCase cases[] = {
      {"identifier missing",
       [](TFormSettei& d) {
         // Account 3 gets a server and a user but no identifier.
         HWND tab = d.accountPage().Tab(3).hwnd();
         Type(tab, kEdtPOP3, "pop.example.jp");
         Type(tab, kEdtUserNM, "u");
       },
       "識別名を入力してください。", "Account", 3, kEdtID},
      {"proxy port that is no number",
       [](TFormSettei& d) { Type(d.FindPage("Proxy")->hwnd(), kEdtPort, "80x"); },
       "プロキシのポート番号は", "Proxy", 1, kEdtPort},
      {"the same mailbox twice, from another page",
       [](TFormSettei& d) {
         // Tabs 2 and 6 get the same server, user and password, and OK is pressed from the Chara
         // page. The dialog stays on Chara with tab 2 active.
         for (int k : {2, 6}) {
           HWND tab = d.accountPage().Tab(k).hwnd();
           Type(tab, kEdtID, "id" + std::to_string(k));
           Type(tab, kEdtPOP3, "pop.example.jp");
           Type(tab, kEdtUserNM, "u");
           Type(tab, kEdtPassWord, "p");
         }
         d.ShowPage("Chara");
       },
       "設定内容(メールサーバー[POP3] , ユーザーアカウント , パスワード)が重複しています。",
       "Chara", 2, 0},
      {"settings password switched on but empty",
       [](TFormSettei& d) { Click(d.FindPage("pass")->hwnd(), kChkPassYoukyu); },
       "パスワードを入力して下さい", "pass", 1, kEdtPassYokyu},
      {"port 995 typed with the SSL box cleared",
       [](TFormSettei& d) {
         HWND tab = d.accountPage().Tab(4).hwnd();
         // Each click on the SSL box rewrites the port, so after two clicks the box is off and the
         // port reads 110. Typing 995 afterwards creates the mismatch.
         Click(tab, kChkSSL);  // on: 995
         EXPECT_EQ(win32::ControlText(tab, kEdtMailPort), "995");
         Click(tab, kChkSSL);  // off: 110
         Type(tab, kEdtMailPort, "995");
       },
       "ポートが995になっていますが、", "Account", 4, 0},
      {"a password without a Shift_JIS form",
       [](TFormSettei& d) {
         HWND tab = d.accountPage().Tab(5).hwnd();
         Type(tab, kEdtID, "x");
         // U+00E9 has no Shift_JIS form, so the message names both the field and account 5.
         Type(tab, kEdtPassWord, "p\u00e9");
       },
       "「パスワード（アカウント5）」に Shift_JIS で表せない文字「é」(U+00E9)", "Account", 5, kEdtPassWord},
  };
  // Every case starts from default settings with only an existing wave file set, and with no
  // recorded messages.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    prompts_.shown.clear();
    settings_ = Settings{};
    settings_.app.Sound = wave;
    TFormSettei dialog(Host());
    const int result = RunModal(dialog, [&] {
      c.edit(dialog);
      Click(dialog.hwnd(), TFormSettei::kBtnOK);
      ASSERT_EQ(prompts_.shown.size(), 1u);
      EXPECT_EQ(prompts_.shown[0].first, MessageKind::kError);
      // rfind with position 0 only matches at the start, so this checks that the message begins
      // with the case's text.
      EXPECT_EQ(prompts_.shown[0].second.rfind(c.message, 0), 0u) << prompts_.shown[0].second;
      EXPECT_EQ(dialog.ActivePageName(), c.page);
      EXPECT_EQ(dialog.SelectedNodePage(), c.page) << "the tree's highlight follows the page";
      EXPECT_EQ(dialog.accountPage().ActiveTab(), c.tab);
      if (c.focusId != 0) {
        EXPECT_EQ(::GetDlgCtrlID(::GetFocus()), c.focusId);
      }
      EXPECT_NE(dialog.hwnd(), nullptr);  // still open
      // The only way out is Cancel, which is why the result must be IDCANCEL.
      Click(dialog.hwnd(), IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
    // A failed OK writes nothing, so no ini file appears after any case.
    EXPECT_FALSE(FileExists(File("Pelm.ini")));
  }
}

TEST_F(SetteiTest, EmptyPortFallbackSurvivesACancel) {
  settings_.app.Sound = Sound("ok.wav");
  // An empty settings password switched on makes OK fail at a later check. The empty port has
  // already been handled by then.
  settings_.app.OpenPassWord_FG = 1;  // makes OK fail after the port step
  TFormSettei dialog(Host());
  RunModal(dialog, [&] {
    Type(dialog.accountPage().Tab(2).hwnd(), kEdtMailPort, "");
    // The stored port is cleared too, so the 110 seen after Cancel can only come from OK's port
    // step.
    settings_.Account(2).MailPort = "";
    Click(dialog.hwnd(), TFormSettei::kBtnOK);
    Click(dialog.hwnd(), IDCANCEL);
  });
  EXPECT_EQ(settings_.Account(2).MailPort, "110");
}

TEST_F(SetteiTest, AFailedWriteNamesTheFileAndKeepsTheDialogOpen) {
  settings_.app.Sound = Sound("ok.wav");
  ::CreateDirectoryW(win32::ToWide(File("Meiwaku.lst")).c_str(), nullptr);
  const Settings before = settings_;
  TFormSettei dialog(Host());
  const int result = RunModal(dialog, [&] {
    Type(dialog.FindPage("Proxy")->hwnd(), kEdtAddress, "typed.example.jp");
    Click(dialog.hwnd(), TFormSettei::kBtnOK);
    // The one message shown names the failing file. The typed address survives and the dialog
    // stays open.
    ASSERT_EQ(prompts_.shown.size(), 1u);
    EXPECT_NE(prompts_.shown[0].second.find("Meiwaku.lst"), std::string::npos);
    EXPECT_NE(dialog.hwnd(), nullptr);
    EXPECT_EQ(win32::ControlText(dialog.FindPage("Proxy")->hwnd(), kEdtAddress), "typed.example.jp");
    Click(dialog.hwnd(), IDCANCEL);
  });
  EXPECT_EQ(result, IDCANCEL);
  // A write that fails partway leaves settings_ as it was before OK.
  EXPECT_EQ(settings_, before);
}

TEST_F(SetteiTest, ExportAndImportRoundTrip) {
  settings_.app.Sound = Sound("ok.wav");
  WriteFile(File("Himitu.lst"), "h@x.jp\r\n");
  WriteFile(File("Schedule.lst"), "07:05C    a\x01" "b\r\n");
  exportPath_ = File("設定ファイル.pelm");
  TFormSettei dialog(Host());
  RunModal(dialog, [&] {
    Type(dialog.accountPage().Tab(1).hwnd(), kEdtID, "自宅");
    // Save exports through the chooser's path with a single confirmation message. The export
    // starts with the marker line naming Pelm.Ini.
    Click(dialog.hwnd(), TFormSettei::kBtnSave);
    Click(dialog.hwnd(), IDCANCEL);
  });
  EXPECT_EQ(Messages(), std::vector<std::string>{"設定内容をファイルに保存しました。"});
  const std::string exported = ReadFile(exportPath_);
  const std::string mark = "-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=";
  EXPECT_EQ(exported.rfind(mark + "Pelm.Ini\r\n", 0), 0u);
  const std::string files[] = {"Pelm.ini", "Himitu.lst", "Meiwaku.lst", "Schedule.lst", "SendTo.lst"};
  std::map<std::string, std::string> saved;
  // The files on disk after the save are the reference that the later import must restore.
  for (const auto& f : files) saved[f] = ReadFile(File(f));
  EXPECT_EQ(saved["Schedule.lst"], "07:05C    a\x01" "b\r\n");

  // Everything changed afterwards comes back with the import, and the dialog shows it.
  for (const auto& f : files) WriteFile(File(f), "");
  // Both the files and settings_ are emptied, so anything that comes back must come from the
  // import.
  settings_ = Settings{};
  importPath_ = exportPath_;
  prompts_.shown.clear();
  TFormSettei again(Host());
  RunModal(again, [&] {
    again.ShowPage("Music");
    Click(again.hwnd(), TFormSettei::kBtnLoad);
    // An import switches the dialog from the Music page to Account and refills the controls.
    EXPECT_EQ(again.ActivePageName(), "Account");
    EXPECT_EQ(win32::ControlText(again.accountPage().Tab(1).hwnd(), kEdtID), "自宅");
    // "自宅" is 4 Shift_JIS bytes, padded with four spaces to 8.
    EXPECT_EQ(again.accountPage().TabCaptionShown(1), "自宅    ");
    Click(again.hwnd(), IDCANCEL);
  });
  // A successful import shows no message.
  EXPECT_EQ(Messages(), std::vector<std::string>{});
  for (const auto& f : files) EXPECT_EQ(ReadFile(File(f)), saved[f]) << f;
  EXPECT_EQ(settings_.Account(1).ID, "自宅");
}

TEST_F(SetteiTest, AnImportWithAForeignSectionWritesNothing) {
  WriteFile(File("SendTo.lst"), "mine@x.jp\r\n");
  importPath_ = File("bad.pelm");
  // The first section is valid, but the second names a path outside the folder, so the whole
  // import is refused and SendTo.lst keeps its old content.
  WriteFile(importPath_, "-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=SendTo.lst\r\nnew@x.jp\r\n"
                         "-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=..\\outside.txt\r\nx\r\n");
  TFormSettei dialog(Host());
  RunModal(dialog, [&] {
    Click(dialog.hwnd(), TFormSettei::kBtnLoad);
    Click(dialog.hwnd(), IDCANCEL);
  });
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_NE(Messages()[0].find("..\\outside.txt"), std::string::npos);
  EXPECT_EQ(ReadFile(File("SendTo.lst")), "mine@x.jp\r\n");

  // Importing from a path that does not exist shows a single "does not exist" message.
  importPath_ = File("missing.pelm");
  prompts_.shown.clear();
  TFormSettei again(Host());
  RunModal(again, [&] {
    Click(again.hwnd(), TFormSettei::kBtnLoad);
    Click(again.hwnd(), IDCANCEL);
  });
  EXPECT_EQ(Messages(), std::vector<std::string>{"設定ファイルが存在しません。"});
}

TEST_F(SetteiTest, TreeShowsEveryPageByItsNodeAndOthersIsEmpty) {
  TFormSettei dialog(Host());
  RunModal(dialog, [&] {
    // The tree has focus when the dialog opens, and it holds 18 nodes that use 8 images.
    const HWND tree = ::GetDlgItem(dialog.hwnd(), TFormSettei::kTreeView);
    EXPECT_EQ(::GetFocus(), tree);
    EXPECT_EQ(TreeView_GetCount(tree), 18u);
    EXPECT_EQ(ImageList_GetImageCount(TreeView_GetImageList(tree, TVSIL_NORMAL)), 8);
    // The tree is fully expanded, so walking the visible nodes visits every one.
    std::vector<std::string> shown;
    for (HTREEITEM item = TreeView_GetRoot(tree); item; item = TreeView_GetNextVisible(tree, item)) {
      // Selecting a node switches the page, so the names are collected in tree order.
      TreeView_SelectItem(tree, item);
      shown.push_back(dialog.ActivePageName());
      Screenshot("page_" + dialog.ActivePageName());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{
                         "Account", "Proxy", "Music", "MailSoft", "Dialup", "Mouse", "Chara",
                         "Fukidasi", "FukidasiMsg", "fukidasiColor", "None", "pass", "Time",
                         "meiwaku", "MailingList", "himitu", "Schedule", "Debug"}));
    // The host's "\n" line break is shown in the memo as "\r\n".
    EXPECT_EQ(win32::ControlText(dialog.FindPage("Debug")->hwnd(), kMemoDebug),
              "check log line 1\r\nline 2");
    // Escape closes like キャンセル.
    ::SendMessageW(dialog.hwnd(), WM_COMMAND, IDCANCEL, 0);
  });
}

TEST_F(SetteiTest, DetailButtonFollowsTheActiveTabsSuspendBox) {
  settings_.Account(3).Siyou = 1;
  AccountSettings handed;
  SetteiHost host = Host();
  // The mail-list callback records the account it is handed, so the test can see which values the
  // Detail button passes on.
  host.showMailList = [&](HWND, const AccountSettings& account) { handed = account; };
  TFormSettei dialog(std::move(host));
  RunModal(dialog, [&] {
    AccountPage& page = dialog.accountPage();
    const HWND detail = ::GetDlgItem(page.hwnd(), kBtnDetail);
    EXPECT_TRUE(::IsWindowEnabled(detail));
    page.SelectTab(3);
    // Tab 3 is suspended, so the Detail button is disabled while it is active. Ticking its box
    // re-enables both the button and the fields.
    EXPECT_FALSE(::IsWindowEnabled(detail));
    Click(page.Tab(3).hwnd(), kChkSiyou);  // resumed by the user
    EXPECT_TRUE(::IsWindowEnabled(detail));
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(page.Tab(3).hwnd(), kEdtPOP3)));
    Type(page.Tab(3).hwnd(), kEdtPOP3, "typed.example.jp");
    Click(page.hwnd(), kBtnDetail);
    Click(dialog.hwnd(), IDCANCEL);
  });
  // The callback gets the typed but unsaved server. Cancel then leaves settings_ untouched.
  EXPECT_EQ(handed.Host, "typed.example.jp");
  EXPECT_EQ(settings_.Account(3).Host, "");  // nothing stored by looking

  prompts_.shown.clear();
  TFormSettei withoutList(Host());
  RunModal(withoutList, [&] {
    // A host without showMailList answers Detail with a not-ready message.
    Click(withoutList.accountPage().hwnd(), kBtnDetail);
    Click(withoutList.hwnd(), IDCANCEL);
  });
  EXPECT_EQ(Messages(), std::vector<std::string>{"着信メール一覧の機能はまだ準備中です"});
}

TEST_F(SetteiTest, WithoutSslNoSslControlIsShownAndTheSettingsStay) {
  settings_.app.Sound = Sound("ok.wav");
  settings_.Account(2).SSL = 1;
  settings_.Account(2).SSL_LV = 0;
  SetteiHost host = Host();
  // With SSL unavailable, the SSL box and combo are hidden on every account tab. OK still keeps
  // account 2's SSL values.
  host.sslAvailable = false;
  TFormSettei dialog(std::move(host));
  RunModal(dialog, [&] {
    for (int k = 1; k <= kAccountCount; ++k) {
      EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(dialog.accountPage().Tab(k).hwnd(), kChkSSL)));
      EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(dialog.accountPage().Tab(k).hwnd(), kCboSSL)));
    }
    Click(dialog.hwnd(), TFormSettei::kBtnOK);
  });
  EXPECT_EQ(settings_.Account(2).SSL, 1);
  EXPECT_EQ(settings_.Account(2).SSL_LV, 0);
}

TEST(PasswordPrompt, OkGivesTheTextCancelAndEscapeGiveNothing) {
  const struct {
    const char* name;
    // how selects the way the prompt is closed; expected is what EnteredText must then return.
    int how;  // IDOK, IDCANCEL, or 0 for Escape
    const char* expected;
  } cases[] = {{"OK", IDOK, "Secret"}, {"Cancel", IDCANCEL, ""}, {"Escape", 0, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TFormPassWord prompt(/*masked=*/true);
    RunModal(prompt, [&] {
      const HWND edit = ::GetDlgItem(prompt.hwnd(), TFormPassWord::kEditPassWord);
      EXPECT_EQ(::GetFocus(), edit);
      // The masked prompt shows '*' in place of each character, and its edit has focus.
      EXPECT_EQ(::SendMessageW(edit, EM_GETPASSWORDCHAR, 0, 0), '*');
      // Each character is sent as WM_CHAR, as typing would send it.
      for (wchar_t ch : std::wstring(L"Secret")) ::SendMessageW(edit, WM_CHAR, ch, 0);
      // Only the OK case takes a picture, so the picture is taken once.
      if (c.how == IDOK && std::string(c.name) == "OK") Screenshot("password_prompt");
      if (c.how == 0) {
        ::PostMessageW(edit, WM_KEYDOWN, VK_ESCAPE, 0);
      } else {
        // Escape is posted rather than sent, so it arrives through the modal loop as a key press
        // would. Both Cancel and Escape must leave the text empty.
        Click(prompt.hwnd(), c.how);
      }
    });
    EXPECT_EQ(prompt.EnteredText(), c.expected);
  }
}

}  // namespace
}  // namespace pelimo
