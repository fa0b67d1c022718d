/*
 * Tests the checks run before a settings draft is applied. Each table case starts from a draft
 * that passes, edits the draft and a fake environment, and expects either no failure or the single
 * CheckFailure with its message, page, tab index and control to focus. The first failing check
 * decides the result, so several cases pin down the order: sound 1 before sound 2, and account
 * tabs in number order. Further tests cover what ApplyChecks writes back into the draft and the
 * model, the naming scheme of AccountControlName, and WriteStoredSettings writing the list files
 * and Pelm.ini into a temporary folder and stopping at the first write that fails.
 */
#include "core/settings/apply_checks.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "core/lists/list_file.h"
#include "core/settings/settings_file.h"
#include "tests/portable/settings/test_support.h"

namespace pelimo {
namespace {

using testing::TempFolder;

// File lookups are exact string matches against the set, so a path only exists with the letter
// case written here. ssl decides whether SSL support is reported as available.
class FakeEnvironment : public ApplyEnvironment {
 public:
  std::set<std::string> files = {"C:\\Mail\\mailer.exe", "C:\\Mail\\Mailer.LNK",
                                 "C:\\Sounds\\ring.mp3", "C:\\Mail\\tool.bat"};
  bool ssl = true;
  bool FileExists(const std::string& path) override { return files.count(path) > 0; }
  bool SslAvailable() override { return ssl; }
};

// A draft that passes every check: all accounts blank, a wave file for mail.
SettingsDraft PassingDraft() {
  // Default settings with empty lists. Both sounds get .wav paths, which the checks do not look up
  // (see the .WaV case), so neither needs to be in the fake file set.
  SettingsDraft draft = DraftFromSettings(Settings{}, {});
  draft.values.app.Sound = "C:\\Windows\\Media\\notify.wav";
  draft.values.app.Sound2 = "C:\\Windows\\Media\\chimes.wav";
  return draft;
}

// Sets the four fields that the identifier, provider and duplicate-mailbox checks read on account
// tab k. An empty string leaves that field blank.
void FillAccount(SettingsDraft& d, int k, const std::string& id, const std::string& host,
                 const std::string& user, const std::string& password) {
  auto& a = d.values.Account(k);
  a.ID = id;
  a.Host = host;
  a.UserID = user;
  a.PassWord = password;
}

// Dialog messages use a lone \r as their line break, and expected failures must match them byte
// for byte.
const char* const kSoundMessage =
    "着信音のパスを正しく指定してください。\r[参照]ボタンを押してファイルを選択してください。";
const char* const kMailerMessage =
    "メールソフトのパスを正しく指定してください。\r[参照]ボタンを押してファイルを選択してくださ"
    "い。";
const char* const kSslMessage =
    "ポートが995になっていますが、\rSSL関係ファイルが存在しない、または、[SSLを使う]にチェックが"
    "付いていない為、\r正常に動作しないと思われます。\rファイルが必要な場合、"
    "https://pelimo.example.com/download/ より必要なファイルをダウンロードする必要があります。";

// An expected value of nullopt means every check passes for the edited draft.
struct CheckCase {
  const char* name;
  std::function<void(SettingsDraft&, FakeEnvironment&)> edit;
  std::optional<CheckFailure> expected;
};

TEST(ApplyChecks, EveryCheckWithItsMessagePageTabAndFocus) {
  const std::vector<CheckCase> cases = {
      {"all blank passes", [](SettingsDraft&, FakeEnvironment&) {}, std::nullopt},
      {"sound: empty path", [](SettingsDraft& d, FakeEnvironment&) { d.values.app.Sound = ""; },
       CheckFailure{kSoundMessage, "Music", 0, "edtMusicPath"}},
      {"sound: missing mp3",
       [](SettingsDraft& d, FakeEnvironment&) { d.values.app.Sound = "C:\\x.mp3"; },
       CheckFailure{kSoundMessage, "Music", 0, "edtMusicPath"}},
      {"sound: existing mp3 passes",
       [](SettingsDraft& d, FakeEnvironment&) { d.values.app.Sound = "C:\\Sounds\\ring.mp3"; },
       std::nullopt},
      {"sound: a missing .WaV is not looked for",
       [](SettingsDraft& d, FakeEnvironment&) { d.values.app.Sound = "D:\\gone.WaV"; },
       std::nullopt},
      {"sound: a dot in the folder is no extension",
       [](SettingsDraft& d, FakeEnvironment&) { d.values.app.Sound = "C:\\a.wav\\ring"; },
       CheckFailure{kSoundMessage, "Music", 0, "edtMusicPath"}},
      {"sound 2: missing file",
       [](SettingsDraft& d, FakeEnvironment&) { d.values.app.Sound2 = "C:\\y.mid"; },
       CheckFailure{kSoundMessage, "Music", 0, "edtMusicPath2"}},
      {"sound 1 is checked before sound 2",
       [](SettingsDraft& d, FakeEnvironment&) {
         // Both paths are missing, yet the failure focuses the first sound's control, showing the
         // order of the checks.
         d.values.app.Sound = "C:\\x.mid";
         d.values.app.Sound2 = "C:\\y.mid";
       },
       CheckFailure{kSoundMessage, "Music", 0, "edtMusicPath"}},
      {"identifier missing on tab 3",
       [](SettingsDraft& d, FakeEnvironment&) { FillAccount(d, 3, " ", "pop.a.jp", "u", "p"); },
       CheckFailure{"識別名を入力してください。", "Account", 3, "edtID_3"}},
      {"identifier missing: only a password is enough",
       [](SettingsDraft& d, FakeEnvironment&) { FillAccount(d, 1, "", "", "", "p"); },
       CheckFailure{"識別名を入力してください。", "Account", 1, "edtID"}},
      {"identifier missing on a suspended account passes",
       [](SettingsDraft& d, FakeEnvironment&) {
         FillAccount(d, 3, "", "pop.a.jp", "u", "p");
         // Siyou set to 1 puts the account in the state the case calls suspended, and such an
         // account skips the identifier check.
         d.values.Account(3).Siyou = 1;
       },
       std::nullopt},
      {"mail program: .bat refused",
       [](SettingsDraft& d, FakeEnvironment&) {
         // A .bat path fails even though the fake environment lists it as existing: the extension
         // alone refuses it.
         FillAccount(d, 2, "仕事", "pop.a.jp", "u", "p");
         d.values.Account(2).MailerPath = "C:\\Mail\\tool.bat";
       },
       CheckFailure{kMailerMessage, "Account", 2, "edtMailSoft_2"}},
      {"mail program: missing .exe refused",
       [](SettingsDraft& d, FakeEnvironment&) {
         // An identifier alone, with no host, user or password, is enough for the mail program
         // path to be checked.
         FillAccount(d, 6, "x", "", "", "");
         d.values.Account(6).MailerPath = "C:\\Mail\\other.exe";
       },
       CheckFailure{kMailerMessage, "Account", 6, "edtMailSoft_6"}},
      {"mail program: existing .LNK and .exe pass, empty passes",
       [](SettingsDraft& d, FakeEnvironment&) {
         // Three accounts, with a .LNK that exists, an .exe that exists and no path at all, all
         // pass.
         FillAccount(d, 1, "a", "h1", "u", "p");
         d.values.Account(1).MailerPath = "C:\\Mail\\Mailer.LNK";
         FillAccount(d, 2, "b", "h2", "u", "p");
         d.values.Account(2).MailerPath = "C:\\Mail\\mailer.exe";
         FillAccount(d, 3, "c", "h3", "u", "p");
       },
       std::nullopt},
      {"mail program: not looked at without an identifier",
       [](SettingsDraft& d, FakeEnvironment&) { d.values.Account(4).MailerPath = "x.bat"; },
       std::nullopt},
      {"account 2's identifier before account 3's program",
       [](SettingsDraft& d, FakeEnvironment&) {
         // Account 3 is filled first here, yet account 2's missing identifier is reported, because
         // the checks follow tab order, not the order of edits.
         FillAccount(d, 3, "c", "h", "u", "p");
         d.values.Account(3).MailerPath = "x.bat";
         FillAccount(d, 2, "", "h2", "u", "p");
       },
       CheckFailure{"識別名を入力してください。", "Account", 2, "edtID_2"}},
      {"Hotmail wants the whole address",
       [](SettingsDraft& d, FakeEnvironment&) {
         // A user with no "@" on this exact host asks for the whole address.
         FillAccount(d, 2, "h", "outlook.office365.com", "taro", "p");
       },
       CheckFailure{"Hotmailの場合、ユーザーアカウントはメールアドレスを入力して下さい。",
                    "Account", 2, "edtUserNM_2"}},
      {"Hotmail host compared with its letter case",
       [](SettingsDraft& d, FakeEnvironment&) {
         // The same host with a capital letter is not recognised, so no address is required.
         FillAccount(d, 2, "h", "Outlook.office365.com", "taro", "p");
       },
       std::nullopt},
      {"Yahoo wants the part before @",
       [](SettingsDraft& d, FakeEnvironment&) {
         // A user containing "@" on this host is refused.
         FillAccount(d, 5, "y", "pop.mail.yahoo.co.jp", "taro@yahoo.co.jp", "p");
       },
       CheckFailure{"Yahooの場合、ユーザーアカウントはメールアドレスの@より左側の内容を入力し"
                    "て下さい。",
                    "Account", 5, "edtUserNM_5"}},
      {"settings password missing",
       [](SettingsDraft& d, FakeEnvironment&) { d.values.app.OpenPassWord_FG = 1; },
       CheckFailure{"パスワードを入力して下さい", "pass", 0, "edtPassYokyu"}},
      {"settings password of one space passes",
       [](SettingsDraft& d, FakeEnvironment&) {
         // A single space counts as an entered password.
         d.values.app.OpenPassWord_FG = 1;
         d.values.app.OpenPassWord = " ";
       },
       std::nullopt},
      {"the same mailbox twice: the first tab of the pair",
       [](SettingsDraft& d, FakeEnvironment&) {
         // Same host, user and password on tabs 2 and 5. The failure points at tab 2, with no page
         // or control, and the password is masked in the message.
         FillAccount(d, 2, "a", "pop.x.jp", "u", "secret");
         FillAccount(d, 5, "b", "pop.x.jp", "u", "secret");
       },
       CheckFailure{"設定内容(メールサーバー[POP3] , ユーザーアカウント , パスワード)が重複してい"
                    "ます。\r\r[a]と[b]\r------------------------------\r"
                    "【a】\rメールサーバー[POP3]:\tpop.x.jp\rユーザーアカウント:\tu\r"
                    "パスワード:\t\t********\r"
                    "【b】\rメールサーバー[POP3]:\tpop.x.jp\rユーザーアカウント:\tu\r"
                    "パスワード:\t\t********\r------------------------------",
                    "", 2, ""}},
      {"the same mailbox on a suspended account passes",
       [](SettingsDraft& d, FakeEnvironment&) {
         // The pair on tab 5 is in the suspended state, so no duplicate is reported.
         FillAccount(d, 2, "a", "pop.x.jp", "u", "p");
         FillAccount(d, 5, "b", "pop.x.jp", "u", "p");
         d.values.Account(5).Siyou = 1;
       },
       std::nullopt},
      {"values that only run together are no duplicate",
       [](SettingsDraft& d, FakeEnvironment&) {
         // Host plus user joins to "a.bcd" on both accounts, so the fields must be compared one by
         // one and not as one joined string.
         FillAccount(d, 1, "a", "a.b", "cd", "p");
         FillAccount(d, 2, "b", "a.bc", "d", "p");
       },
       std::nullopt},
      {"SSL port without the box",
       [](SettingsDraft& d, FakeEnvironment&) { d.values.Account(4).MailPort = "995"; },
       CheckFailure{kSslMessage, "", 4, ""}},
      {"SSL port with the box but no SSL libraries",
       [](SettingsDraft& d, FakeEnvironment& e) {
         // SSL is ticked, but the fake environment has no SSL support, so port 995 still fails.
         d.values.Account(1).MailPort = "995";
         d.values.Account(1).SSL = 1;
         e.ssl = false;
       },
       CheckFailure{kSslMessage, "", 1, ""}},
      {"SSL port with the box passes; 0995 is not the SSL port",
       [](SettingsDraft& d, FakeEnvironment&) {
         // "0995" is compared as text, not as a number, so it does not trigger the SSL check.
         d.values.Account(1).MailPort = "995";
         d.values.Account(1).SSL = 1;
         d.values.Account(2).MailPort = "0995";
       },
       std::nullopt},
      {"secret-mail entry needs its three parts",
       [](SettingsDraft& d, FakeEnvironment&) {
         // Choice 2 requires the three substitute fields, and clearing just the address is enough
         // to fail.
         d.naisyoNoDispChoice = 2;
         d.values.app.NaisyoNoDisp_Address = "";
       },
       CheckFailure{"代替送信者名　または　代替アドレス　または　代替件名　を入力して下さい。",
                    "himitu", 0, ""}},
      {"secret-mail subject of one space passes",
       [](SettingsDraft& d, FakeEnvironment&) {
         // A subject of one space counts as filled in.
         d.naisyoNoDispChoice = 2;
         d.values.app.NaisyoNoDisp_Subject = " ";
       },
       std::nullopt},
      {"proxy port that is no number",
       [](SettingsDraft& d, FakeEnvironment&) { d.proxyPortText = "80a"; },
       CheckFailure{"プロキシのポート番号は 0 から 65535 までの数字で入力して下さい。", "Proxy", 0,
                    "edtPort"}},
      {"proxy port out of range",
       [](SettingsDraft& d, FakeEnvironment&) { d.proxyPortText = "70000"; },
       CheckFailure{"プロキシのポート番号は 0 から 65535 までの数字で入力して下さい。", "Proxy", 0,
                    "edtPort"}},
      {"a password without a Shift_JIS form names its field and tab",
       [](SettingsDraft& d, FakeEnvironment&) { FillAccount(d, 2, "a", "h", "u", "pass\u00e9\u0100"); },
       CheckFailure{"「パスワード（アカウント2）」に Shift_JIS で表せない文字「é」(U+00E9)が含まれているため、"
                    "保存できません。\rその文字を取り除くか、別の文字に置き換えてください。",
                    "Account", 2, "edtPassWord_2"}},
      {"a sound path without a Shift_JIS form",
       [](SettingsDraft& d, FakeEnvironment&) { d.values.app.Sound = "C:\\\U0001F600.wav"; },
       CheckFailure{"「着信音（メールあり）」に Shift_JIS で表せない文字「😀」(U+01F600)が含まれているため、"
                    "保存できません。\rその文字を取り除くか、別の文字に置き換えてください。",
                    "Music", 0, "edtMusicPath"}},
      {"a spam entry without a Shift_JIS form",
       [](SettingsDraft& d, FakeEnvironment&) { d.meiwaku = {"ok", "\u20ac\u00a0"}; },
       CheckFailure{"「迷惑メール」に Shift_JIS で表せない文字「€」(U+20AC)が含まれているため、"
                    "保存できません。\rその文字を取り除くか、別の文字に置き換えてください。",
                    "meiwaku", 0, "lstMeiwaku"}},
      {"circled digits and NEC rows are CP932",
       [](SettingsDraft& d, FakeEnvironment&) {
         // Characters found only in the CP932 extensions must be accepted, not treated as outside
         // Shift_JIS.
         FillAccount(d, 1, "①㈱髙", "h", "u", "p");
       },
       std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SettingsDraft draft = PassingDraft();
    FakeEnvironment environment;
    c.edit(draft, environment);
    Settings model;
    EXPECT_EQ(ApplyChecks(draft, model, environment), c.expected);
  }
}

// A Sound2 of one space counts as empty and is replaced in the draft itself by the first sound's
// path, while the checks still pass.
TEST(ApplyChecks, AnEmptySecondSoundTakesTheFirst) {
  SettingsDraft draft = PassingDraft();
  draft.values.app.Sound2 = " ";
  FakeEnvironment environment;
  Settings model;
  EXPECT_EQ(ApplyChecks(draft, model, environment), std::nullopt);
  EXPECT_EQ(draft.values.app.Sound2, "C:\\Windows\\Media\\notify.wav");
}

// The port fill-in happens before the settings-password check fails. Account 3's empty draft port
// becomes "110" in the model, and account 4's model port is left as it was.
TEST(ApplyChecks, AnEmptyPortReachesTheModelEvenWhenALaterCheckFails) {
  SettingsDraft draft = PassingDraft();
  draft.values.Account(3).MailPort = "";
  draft.values.app.OpenPassWord_FG = 1;  // fails later
  Settings model;
  model.Account(3).MailPort = "";
  model.Account(4).MailPort = "";  // only the empty fields count, not the model
  FakeEnvironment environment;
  ASSERT_TRUE(ApplyChecks(draft, model, environment).has_value());
  EXPECT_EQ(model.Account(3).MailPort, "110");
  EXPECT_EQ(model.Account(4).MailPort, "");
}

// Account 1 keeps the role name unchanged. For other accounts, some roles take "_N", a role ending
// in "1" has that digit replaced by N, and some take N appended directly.
TEST(AccountControlName, FollowsTheDialogsNaming) {
  const struct {
    const char* role;
    int account;
    const char* name;
  } cases[] = {
      {"edtID", 1, "edtID"},          {"edtID", 2, "edtID_2"},
      {"chkSiyou", 6, "chkSiyou_6"},  {"edtMailPort1", 3, "edtMailPort3"},
      {"chkSSL1", 2, "chkSSL2"},      {"cboSSL1", 6, "cboSSL6"},
      {"btnShow", 4, "btnShow4"},     {"cboDefaultMail", 5, "cboDefaultMail5"},
      {"btnMail", 2, "btnMail_2"},    {"Accunt_1", 5, "Accunt_5"},
  };
  for (const auto& c : cases) EXPECT_EQ(AccountControlName(c.role, c.account), c.name);
}

TEST(WriteStoredSettings, WritesTheListsAndTheSettingsFile) {
  TempFolder folder;
  SettingsDraft draft = PassingDraft();
  draft.sendTo = {"ml@example.jp"};
  draft.himitu = {};
  draft.meiwaku = {"未承諾広告", " spaced "};
  // The string literal is split so that 'b' is not read as part of the \x01 hex escape. The
  // control byte must reach the file unchanged.
  draft.schedule = {"07:05C    a\x01" "b"};
  Settings stored = draft.values;
  stored.Account(1).ID = "自宅";
  // 40 is the Left value expected in Pelm.ini, and the stored settings, not the draft, give the ID
  // that is written.
  ASSERT_TRUE(WriteStoredSettings(draft, stored, 40, folder.path()).ok);
  EXPECT_EQ(folder.Read("SendTo.lst"), "ml@example.jp\r\n");
  // An empty list still produces a file, with empty contents.
  EXPECT_EQ(folder.Read("Himitu.lst"), "");
  // The Japanese entry is written as its Shift_JIS bytes, and the surrounding spaces of the second
  // entry are kept. Each line ends in CRLF.
  EXPECT_EQ(folder.Read("Meiwaku.lst"), "\x96\xa2\x8f\xb3\x91\xf8\x8d\x4c\x8d\x90\r\n spaced \r\n");
  EXPECT_EQ(folder.Read("Schedule.lst"), "07:05C    a\x01" "b\r\n");
  const std::string ini = folder.Read("Pelm.ini");
  // The ID from the stored settings appears in the ini file in Shift_JIS.
  EXPECT_NE(ini.find("ID=\x8e\xa9\x91\xee\r\n"), std::string::npos);
  EXPECT_NE(ini.find("Left=40\r\n"), std::string::npos);
}

TEST(WriteStoredSettings, AFailedWriteNamesTheFileAndStopsThere) {
  TempFolder folder;
  // A folder where "Meiwaku.lst" should be cannot be replaced by a file.
  testing::MakeFolder(folder.file("Meiwaku.lst"));
  SettingsDraft draft = PassingDraft();
  draft.sendTo = {"a@b.c"};
  // The path of the list file is blocked by a folder, so that write must fail with an error naming
  // the file.
  const auto result = WriteStoredSettings(draft, draft.values, 0, folder.path());
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.error.find("Meiwaku.lst"), std::string::npos) << result.error;
  // SendTo.lst was written before the failure and is left in place.
  EXPECT_EQ(folder.Read("SendTo.lst"), "a@b.c\r\n");  // written before the failure
  // Pelm.ini is never written, because writing stops at the failed list file.
  EXPECT_EQ(folder.Read("Pelm.ini"), "<missing>");
}

}  // namespace
}  // namespace pelimo
