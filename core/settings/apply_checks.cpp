#include "core/settings/apply_checks.h"

#include "core/lists/list_file.h"
#include "core/settings/settings_file.h"
#include "core/text/ascii.h"
#include "core/text/cp932.h"
#include "core/text/utf8.h"

namespace pelimo {
namespace {

// Empty, or only spaces and control characters.
bool IsBlankText(const std::string& text) {
  for (unsigned char c : text) {
    if (c > ' ') return false;
  }
  return true;
}

std::string Upper(std::string_view text) {
  std::string out(text);
  for (auto& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

// The extension of the file name in a Windows path, from its last "." on; empty when the
// name has none.
std::string Extension(const std::string& path) {
  const auto dot = path.find_last_of(".\\/:");
  if (dot == std::string::npos || path[dot] != '.') return {};
  return path.substr(dot);
}

bool EndsWith(const std::string& text, std::string_view tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

bool IsSuspended(const SettingsDraft& draft, int k) { return draft.values.Account(k).Siyou != 0; }

CheckFailure OnAccount(int k, std::string message, const std::string& role) {
  return {std::move(message), kPageAccount, k, AccountControlName(role, k)};
}

const char* const kRule = "------------------------------";

// The passwords are equal, so showing them tells the user nothing, and the box may be read
// over a shoulder: they appear masked, always with the same number of marks.
const char* const kMaskedPassword = "********";

std::string DuplicateMessage(const AccountSettings& a, const AccountSettings& b) {
  std::string m = "設定内容(メールサーバー[POP3] , ユーザーアカウント , パスワード)が重複しています。\r\r[";
  m += a.ID + "]と[" + b.ID + "]" + "\r" + kRule + "\r";
  for (const AccountSettings* account : {&a, &b}) {
    m += "【" + account->ID + "】\r";
    m += "メールサーバー[POP3]:\t" + account->Host + "\r";
    m += "ユーザーアカウント:\t" + account->UserID + "\r";
    m += std::string("パスワード:\t\t") + kMaskedPassword + "\r";
  }
  m += kRule;
  return m;
}

std::string SslPortMessage() {
  return std::string(
             "ポートが995になっていますが、\rSSL関係ファイルが存在しない、または、[SSLを使う]に"
             "チェックが付いていない為、\r正常に動作しないと思われます。\rファイルが必要な場合、") +
         kSslDownloadPage + " より必要なファイルをダウンロードする必要があります。";
}

// Settings are stored in CP932; a character without a form there would come back as "?".
std::string NoCp932Message(const std::string& field, std::string_view value) {
  const auto bad = FirstCharWithoutCp932Form(value);
  return "「" + field + "」に Shift_JIS で表せない文字" + (bad ? DescribeCharacter(*bad) : "") +
         "が含まれているため、保存できません。\r"
         "その文字を取り除くか、別の文字に置き換えてください。";
}

struct TextField {
  const char* label;
  const char* page;
  const char* control;
  std::string AppSettings::*value;
};

// Every free text of the application record, with the page and control that edit it.
const TextField kAppTextFields[] = {
    {"プロキシのアドレス", "Proxy", "edtAddress", &AppSettings::Proxy},
    {"着信音（メールあり）", "Music", "edtMusicPath", &AppSettings::Sound},
    {"着信音（メールなし）", "Music", "edtMusicPath2", &AppSettings::Sound2},
    {"音声メッセージ（メールあり）", "Music", "edtSpeech_On", &AppSettings::SpeechOnMsg},
    {"音声メッセージ（メールなし）", "Music", "edtSpeech_Off", &AppSettings::SpeechOffMsg},
    {"メールがない時のメッセージ", "FukidasiMsg", "edtNoMail", &AppSettings::msgNoMail},
    {"既読メールのメッセージ", "FukidasiMsg", "edtAnyMail", &AppSettings::msgAnyMail},
    {"バージョンアップのメッセージ", "FukidasiMsg", "edtVerUp", &AppSettings::msgVerUp},
    {"件数表示のメッセージ", "FukidasiMsg", "edtNonKenmei", &AppSettings::msgNonKenmei},
    {"お知らせの着信音", "Schedule", "edtMusicPath3", &AppSettings::OsiraseMusic},
    {"代替送信者名", "himitu", "edtNaisyo_Name", &AppSettings::NaisyoNoDisp_Name},
    {"代替アドレス", "himitu", "edtNaisyo_Adress", &AppSettings::NaisyoNoDisp_Address},
    {"代替件名", "himitu", "edtNaisyo_Subject", &AppSettings::NaisyoNoDisp_Subject},
    {"各種設定画面のパスワード", "pass", "edtPassYokyu", &AppSettings::OpenPassWord},
};

struct AccountTextField {
  const char* label;
  const char* role;
  std::string AccountSettings::*value;
};

const AccountTextField kAccountTextFields[] = {
    {"識別名", "edtID", &AccountSettings::ID},
    {"メールサーバー(POP3)", "edtPOP3", &AccountSettings::Host},
    {"ユーザーアカウント", "edtUserNM", &AccountSettings::UserID},
    {"パスワード", "edtPassWord", &AccountSettings::PassWord},
    {"メールソフトのパス名", "edtMailSoft", &AccountSettings::MailerPath},
    {"メールソフトのパラメーター", "edtMailParam", &AccountSettings::MailParam},
    {"POP3ポート番号", "edtMailPort1", &AccountSettings::MailPort},
};

struct ListField {
  const char* label;
  const char* page;
  const char* control;
  std::vector<std::string> SettingsDraft::*rows;
};

const ListField kListFields[] = {
    {"メーリングリスト", "MailingList", "ListBox", &SettingsDraft::sendTo},
    {"ナイショ メールのアドレス", "himitu", "HListBox", &SettingsDraft::himitu},
    {"迷惑メール", "meiwaku", "lstMeiwaku", &SettingsDraft::meiwaku},
    {"お知らせメッセージ", "Schedule", "ListView", &SettingsDraft::schedule},
};

std::optional<CheckFailure> FindTextWithoutCp932Form(const SettingsDraft& draft) {
  for (int k = 1; k <= kAccountCount; ++k) {
    for (const auto& field : kAccountTextFields) {
      if (HasCp932Form(draft.values.Account(k).*field.value)) continue;
      const std::string label =
          std::string(field.label) + "（アカウント" + std::to_string(k) + "）";
      return OnAccount(k, NoCp932Message(label, draft.values.Account(k).*field.value), field.role);
    }
  }
  for (const auto& field : kAppTextFields) {
    if (HasCp932Form(draft.values.app.*field.value)) continue;
    return CheckFailure{NoCp932Message(field.label, draft.values.app.*field.value), field.page, 0,
                        field.control};
  }
  for (const auto& list : kListFields) {
    for (const auto& row : draft.*list.rows) {
      if (HasCp932Form(row)) continue;
      return CheckFailure{NoCp932Message(list.label, row), list.page, 0, list.control};
    }
  }
  return std::nullopt;
}

// A sound file is named right when it exists or when its name ends in ".wav" (a wave file
// missing now may be put there later; the store keeps an empty path for it then).
bool SoundPathAccepted(const std::string& path, ApplyEnvironment& environment) {
  return Upper(Extension(path)) == ".WAV" || environment.FileExists(path);
}

}  // namespace

std::string AccountControlName(const std::string& role, int account) {
  if (account == 1) return role;
  const std::string number = std::to_string(account);
  // Names that end in the account's digit on tab 1 carry the digit of each tab.
  if (!role.empty() && role.back() == '1') return role.substr(0, role.size() - 1) + number;
  // The show-while-typing buttons and the mail-program lists take the bare number.
  if (role == "btnShow" || role == "cboDefaultMail") return role + number;
  return role + "_" + number;
}

std::optional<CheckFailure> ApplyChecks(SettingsDraft& draft, Settings& model,
                                        ApplyEnvironment& environment) {
  AppSettings& app = draft.values.app;
  const std::string soundMessage =
      "着信音のパスを正しく指定してください。\r[参照]ボタンを押してファイルを選択してください。";

  // 1, 2: the sound files.
  if (!SoundPathAccepted(app.Sound, environment)) {
    return CheckFailure{soundMessage, kPageMusic, 0, "edtMusicPath"};
  }
  if (IsBlankText(app.Sound2)) {
    app.Sound2 = app.Sound;
  } else if (!SoundPathAccepted(app.Sound2, environment)) {
    return CheckFailure{soundMessage, kPageMusic, 0, "edtMusicPath2"};
  }

  // 3: an empty port means the usual one, and the model learns so at once.
  for (int k = 1; k <= kAccountCount; ++k) {
    if (draft.values.Account(k).MailPort.empty()) model.Account(k).MailPort = "110";
  }

  // 4: identifier and mail program of each account.
  for (int k = 1; k <= kAccountCount; ++k) {
    if (IsSuspended(draft, k)) continue;
    const AccountSettings& a = draft.values.Account(k);
    if (IsBlankText(a.ID) && !IsBlankText(a.Host + a.UserID + a.PassWord)) {
      return OnAccount(k, "識別名を入力してください。", "edtID");
    }
    if (!IsBlankText(a.ID) && !IsBlankText(a.MailerPath)) {
      const std::string upper = Upper(a.MailerPath);
      const bool program = EndsWith(upper, ".EXE") || EndsWith(upper, ".LNK");
      if (!program || !environment.FileExists(a.MailerPath)) {
        return OnAccount(k,
                         "メールソフトのパスを正しく指定してください。\r[参照]ボタンを押してファ"
                         "イルを選択してください。",
                         "edtMailSoft");
      }
    }
  }

  // 5: user names the free-mail services expect.
  for (int k = 1; k <= kAccountCount; ++k) {
    if (IsSuspended(draft, k)) continue;
    const AccountSettings& a = draft.values.Account(k);
    const bool hasAt = a.UserID.find('@') != std::string::npos;
    if (a.Host == kHotmailPop3Host && !hasAt) {
      return OnAccount(
          k, "Hotmailの場合、ユーザーアカウントはメールアドレスを入力して下さい。", "edtUserNM");
    }
    if (a.Host == kYahooJapanPop3Host && hasAt) {
      return OnAccount(k,
                       "Yahooの場合、ユーザーアカウントはメールアドレスの@より左側の内容を入力し"
                       "て下さい。",
                       "edtUserNM");
    }
  }

  // 6: the settings password.
  if (app.OpenPassWord_FG != 0 && app.OpenPassWord.empty()) {
    return CheckFailure{"パスワードを入力して下さい", kPagePass, 0, "edtPassYokyu"};
  }

  // 7: the same mailbox twice.
  for (int i = 1; i < kAccountCount; ++i) {
    for (int j = i + 1; j <= kAccountCount; ++j) {
      if (IsSuspended(draft, i) || IsSuspended(draft, j)) continue;
      const AccountSettings& a = draft.values.Account(i);
      const AccountSettings& b = draft.values.Account(j);
      if (a.Host != b.Host || a.UserID != b.UserID || a.PassWord != b.PassWord) continue;
      if (IsBlankText(a.Host + a.UserID + a.PassWord)) continue;
      return CheckFailure{DuplicateMessage(a, b), "", i, ""};
    }
  }

  // 8: the SSL port without SSL.
  for (int k = 1; k <= kAccountCount; ++k) {
    if (IsSuspended(draft, k)) continue;
    const AccountSettings& a = draft.values.Account(k);
    if (a.MailPort == "995" && (a.SSL == 0 || !environment.SslAvailable())) {
      return CheckFailure{SslPortMessage(), "", k, ""};
    }
  }

  // 9: the made-up entry for secret mail needs all three parts.
  if (draft.naisyoNoDispChoice == 2 &&
      (app.NaisyoNoDisp_Name.empty() || app.NaisyoNoDisp_Address.empty() ||
       app.NaisyoNoDisp_Subject.empty())) {
    return CheckFailure{
        "代替送信者名　または　代替アドレス　または　代替件名　を入力して下さい。", kPageHimitu,
        0, ""};
  }

  // The proxy port must become a number; refusing it is better than storing a guess.
  if (!draft.proxyPortText.empty() &&
      (!IsWholeNumber(draft.proxyPortText) || std::stoi(draft.proxyPortText) > 65535)) {
    return CheckFailure{"プロキシのポート番号は 0 から 65535 までの数字で入力して下さい。",
                        kPageProxy, 0, "edtPort"};
  }

  // Nothing may be saved that would come back changed.
  return FindTextWithoutCp932Form(draft);
}

StoreResult WriteStoredSettings(const SettingsDraft& draft, const Settings& stored,
                                std::int32_t windowLeft, const std::string& dataFolder) {
  const struct {
    const char* file;
    const std::vector<std::string>* rows;
  } lists[] = {
      {kSendToListFile, &draft.sendTo},
      {kHimituListFile, &draft.himitu},
      {kMeiwakuListFile, &draft.meiwaku},
      {kScheduleListFile, &draft.schedule},
  };
  for (const auto& list : lists) {
    const auto saved = SaveListFile(dataFolder, list.file, *list.rows);
    if (!saved.ok()) return {false, saved.reason()};
  }
  const auto saved = Ini_Write(dataFolder + kSettingsFileName, stored, windowLeft, dataFolder);
  if (!saved.ok()) return {false, saved.reason()};
  return {};
}

}  // namespace pelimo
