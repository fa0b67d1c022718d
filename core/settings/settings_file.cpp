/*
 * Maps Settings to and from the profile file's settings section through two tables of Field
 * entries, one entry per key. Ini_Read and Ini_Write both walk accounts 1 to 6 and then the
 * application keys. Reading starts from a default Settings, lets each key present overwrite its
 * field, and then applies fallbacks that depend on the system. Writing loads the current file as a
 * ProfileDocument and rewrites each key in place, so other content survives, then saves the whole
 * file atomically. A file that exists but cannot be read marks the settings so no save replaces
 * it. Old files are converted on load and the result is written back.
 */
#include "core/settings/settings_file.h"

#include <array>
#include <type_traits>

#include "core/files.h"
#include "core/lists/list_file.h"
#include "core/settings/colors.h"
#include "core/settings/derived.h"
#include "core/settings/password.h"
#include "core/settings/profile_file.h"
#include "core/text/cp932.h"

namespace pelimo {
namespace {

// kVersion has no field: reading ignores it and writing always stores kProgramVersion.
enum class Kind { kText, kInteger, kColor, kPassword, kVersion };

// One key of the file and the field it maps to. Exactly one member pointer is set, matching
// the kind (none for the "Version" marker).
template <class Record>
struct Field {
  const char* key;
  Kind kind;
  std::string Record::*text = nullptr;
  std::int32_t Record::*integer = nullptr;
  ColorValue Record::*color = nullptr;
  // Account 1 normally uses the bare key; these keys carry the number even for account 1, for
  // example "SSL1" beside "Host".
  bool alwaysNumbered = false;  // account keys only
};

template <class R>
constexpr Field<R> TextKey(const char* key, std::string R::*m) {
  return {key, Kind::kText, m, nullptr, nullptr};
}
template <class R>
constexpr Field<R> PasswordKey(const char* key, std::string R::*m) {
  return {key, Kind::kPassword, m, nullptr, nullptr};
}
template <class R>
constexpr Field<R> IntKey(const char* key, std::int32_t R::*m, bool alwaysNumbered = false) {
  return {key, Kind::kInteger, nullptr, m, nullptr, alwaysNumbered};
}
template <class R>
constexpr Field<R> ColorKey(const char* key, ColorValue R::*m) {
  return {key, Kind::kColor, nullptr, nullptr, m};
}

using A = AccountSettings;
using S = AppSettings;

// In the order of a full save.
constexpr std::array kAccountFields = {
    TextKey<A>("ID", &A::ID),
    IntKey<A>("Siyou", &A::Siyou),
    TextKey<A>("Host", &A::Host),
    PasswordKey<A>("PassWord", &A::PassWord),
    TextKey<A>("UserID", &A::UserID),
    TextKey<A>("MailerPath", &A::MailerPath),
    TextKey<A>("MailParam", &A::MailParam),
    TextKey<A>("MailPort", &A::MailPort),
    IntKey<A>("SSL", &A::SSL, true),
    IntKey<A>("SSL_LV", &A::SSL_LV, true),
    IntKey<A>("SSLVerify", &A::SSLVerify, true),
};

constexpr std::array kAppFields = {
    TextKey<S>("Proxy", &S::Proxy),
    IntKey<S>("Port", &S::Port),
    IntKey<S>("Kankaku", &S::Kankaku),
    TextKey<S>("GazouPath", &S::GazouPath),
    IntKey<S>("SoundOnOff", &S::SoundOnOff),
    IntKey<S>("NoMailSound", &S::NoMailSound),
    IntKey<S>("Setuzoku", &S::Setuzoku),
    IntKey<S>("StartMailCheck", &S::StartMailCheck),
    TextKey<S>("Sound", &S::Sound),
    TextKey<S>("Sound2", &S::Sound2),
    IntKey<S>("SelectMusicOn", &S::SelectMusicOn),
    IntKey<S>("SelectMusicOff", &S::SelectMusicOff),
    TextKey<S>("SpeechOnMsg", &S::SpeechOnMsg),
    TextKey<S>("SpeechOffMsg", &S::SpeechOffMsg),
    IntKey<S>("MailDialog", &S::MailDialog),
    IntKey<S>("Left", &S::Left),
    IntKey<S>("Kenmei", &S::Kenmei),
    IntKey<S>("WaitTime", &S::WaitTime),
    IntKey<S>("PCTime", &S::PCTime),
    ColorKey<S>("ForeColor", &S::ForeColor),
    ColorKey<S>("BackColor", &S::BackColor),
    IntKey<S>("meiwaku", &S::meiwaku),
    IntKey<S>("meiwakuSave2File", &S::meiwakuSave2File),
    IntKey<S>("Kidoku", &S::Kidoku),
    IntKey<S>("AlphaLevel", &S::AlphaLevel),
    IntKey<S>("NoMailFukidasi", &S::NoMailFukidasi),
    TextKey<S>("msgNoMail", &S::msgNoMail),
    TextKey<S>("msgAnyMail", &S::msgAnyMail),
    TextKey<S>("msgVerUp", &S::msgVerUp),
    TextKey<S>("msgNonKenmei", &S::msgNonKenmei),
    TextKey<S>("FontName", &S::FontName),
    IntKey<S>("chkKensu", &S::chkKensu),
    IntKey<S>("chkKensuALL", &S::chkKensuALL),
    IntKey<S>("NoSetuzoku", &S::NoSetuzoku),
    IntKey<S>("MostTop", &S::MostTop),
    IntKey<S>("MostTopFukidasi", &S::MostTopFukidasi),
    Field<S>{"Version", Kind::kVersion},
    IntKey<S>("Trans", &S::Trans),
    IntKey<S>("Anime", &S::Anime),
    IntKey<S>("Schedule", &S::Schedule),
    TextKey<S>("OsiraseMusic", &S::OsiraseMusic),
    IntKey<S>("DblTimeFG", &S::DblTimeFG),
    IntKey<S>("DblTime", &S::DblTime),
    IntKey<S>("RightButton", &S::RightButton),
    IntKey<S>("LeftButton", &S::LeftButton),
    IntKey<S>("TimeOut", &S::TimeOut),
    IntKey<S>("Naisyo", &S::Naisyo),
    IntKey<S>("NaisyoNoDisp", &S::NaisyoNoDisp),
    TextKey<S>("NaisyoNoDisp_Name", &S::NaisyoNoDisp_Name),
    TextKey<S>("NaisyoNoDisp_Address", &S::NaisyoNoDisp_Address),
    TextKey<S>("NaisyoNoDisp_Subject", &S::NaisyoNoDisp_Subject),
    PasswordKey<S>("OpenPassWord", &S::OpenPassWord),
    IntKey<S>("OpenPassWord_FG", &S::OpenPassWord_FG),
};

// Builds the key name used in the file. For example, Host gives "Host" for account 1 and "Host3"
// for account 3, SSL gives "SSL1" for account 1, and account number 0 always gives the bare name.
template <class R>
std::string KeyOf(const Field<R>& field, int accountNumber) {
  if (accountNumber == 0) return field.key;  // application setting
  if (accountNumber == 1 && !field.alwaysNumbered) return field.key;
  return field.key + std::to_string(accountNumber);
}

// Reads one key into the record; keys absent from the file leave the record's default.
template <class R>
void ReadField(const ProfileDocument& doc, const Field<R>& field, int accountNumber,
               const std::string& fileName, R& record, std::vector<std::string>& warnings) {
  const std::string key = KeyOf(field, accountNumber);
  // A stored password is "<" Base64 ">" and grows by a third: cut at the usual value limit,
  // a password over about 1,530 bytes would lose its closing mark and read back as the
  // stored text itself. It is written whole, so it is read whole.
  const auto raw = doc.Read(kSettingsSection, key,
                            field.kind == Kind::kPassword ? std::string::npos
                                                         : kMaxProfileValueBytes);
  // An absent key keeps the default that the record was built with.
  if (!raw) return;
  switch (field.kind) {
    case Kind::kText:
      record.*field.text = Cp932ToUtf8(*raw);
      break;
    case Kind::kPassword:
      record.*field.text = UnscramblePassword(Cp932ToUtf8(*raw));
      break;
    case Kind::kInteger:
      // Text that does not parse keeps the default without a warning, unlike a colour.
      if (const auto n = ParseSettingsInteger(*raw)) record.*field.integer = *n;
      break;
    case Kind::kColor:
      if (const auto c = ColorFromText(*raw)) {
        record.*field.color = *c;
      } else {
        warnings.push_back(fileName + " の " + key + " の値「" + Cp932ToUtf8(*raw) +
                           "」は色として読めません。既定の色を使います");
      }
      break;
    case Kind::kVersion:
      break;
  }
}

template <class R>
void WriteField(ProfileDocument& doc, const Field<R>& field, int accountNumber, const R& record,
                std::int32_t windowLeft) {
  const std::string key = KeyOf(field, accountNumber);
  std::string value;
  switch (field.kind) {
    case Kind::kText:
      value = Utf8ToCp932(record.*field.text);
      break;
    case Kind::kPassword:
      value = ScramblePassword(record.*field.text);
      break;
    case Kind::kInteger:
      value = std::to_string(record.*field.integer);
      break;
    case Kind::kColor:
      value = ColorToText(record.*field.color);
      break;
    case Kind::kVersion:
      value = kProgramVersion;
      break;
  }
  // The comparison with &AppSettings::Left compiles only when the record is AppSettings, hence if
  // constexpr.
  if constexpr (std::is_same_v<R, AppSettings>) {
    // Where the character stands now; the record may still hold the position last read.
    if (field.integer == &AppSettings::Left) value = std::to_string(windowLeft);
  }
  doc.Write(kSettingsSection, key, value);
}

// The file as a document: empty when it does not exist; the failure when it exists but
// cannot be read (a save must then not replace it with a document that lost its content).
FileResult<ProfileDocument> LoadDocument(const std::string& fileName) {
  // A missing file gives an empty document, so the first save creates the file. Any other read
  // failure becomes kRefused with the reason extended.
  auto bytes = ReadDataFile(fileName);
  if (bytes.ok()) return ProfileDocument(SettingsFileText(std::move(*bytes)));
  if (bytes.status().kind() == FileErrorKind::kMissing) return ProfileDocument();
  return FileStatus{FileErrorKind::kRefused, bytes.status().reason() + "。上書きすると設定が失われるため、保存しません"};
}

void ApplyFileFallbacks(AppSettings& app, const SystemFolders& folders, SettingsSystem& system) {
  // When the image file is absent, the character falls back to Gazou.bmp in the program folder.
  if (!system.FileExists(app.GazouPath)) app.GazouPath = folders.ProgramFolder + "Gazou.bmp";

  // Without a Windows folder there are no system sounds to fall back to.
  const auto systemSound = [&](const char* name) -> std::optional<std::string> {
    if (folders.WindowsFolder.empty()) return std::nullopt;
    std::string path = folders.WindowsFolder + "Media\\" + name;
    if (!system.FileExists(path)) return std::nullopt;
    return path;
  };
  if (!system.FileExists(app.Sound)) {
    // Sound tries NOTIFY.wav, then chimes.wav, and otherwise becomes empty.
    app.Sound = systemSound("NOTIFY.wav").value_or(systemSound("chimes.wav").value_or(""));
  }
  if (!system.FileExists(app.Sound2)) {
    // Sound2 tries chimes.wav and otherwise takes whatever Sound became above, so Sound must be
    // settled first.
    app.Sound2 = systemSound("chimes.wav").value_or(app.Sound);
  }
}

}  // namespace

std::string SettingsFileText(std::string bytes) {
  static constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
  // Without a UTF-8 byte-order mark the bytes are returned unchanged; with one, the mark is
  // dropped and the rest is converted to CP932.
  if (std::string_view(bytes).substr(0, kUtf8Mark.size()) != kUtf8Mark) return bytes;
  return Utf8ToCp932(std::string_view(bytes).substr(kUtf8Mark.size()));
}

// A word from the account table follows that table's numbering rule. Any other word is bare for
// account 1 and numbered otherwise, for example "Foo2".
std::string AccountKey(std::string_view word, int accountNumber) {
  for (const auto& field : kAccountFields) {
    if (word == field.key) return KeyOf(field, accountNumber);
  }
  return accountNumber == 1 ? std::string(word) : std::string(word) + std::to_string(accountNumber);
}

std::vector<std::string> SettingsKeysInWriteOrder() {
  std::vector<std::string> keys;
  for (int n = 1; n <= kAccountCount; ++n) {
    for (const auto& field : kAccountFields) keys.push_back(KeyOf(field, n));
  }
  for (const auto& field : kAppFields) keys.push_back(field.key);
  return keys;
}

// Only text and password fields are checked, accounts 1 to 6 first and then the application keys;
// the first value holding a character with no CP932 form is reported, with number 0 for an
// application key.
std::optional<UnstorableSetting> FindUnstorableSetting(const Settings& settings) {
  const auto check = [](const auto& field, int number,
                        const auto& record) -> std::optional<UnstorableSetting> {
    if (field.kind != Kind::kText && field.kind != Kind::kPassword) return std::nullopt;
    const auto missing = FirstCharWithoutCp932Form(record.*field.text);
    if (!missing) return std::nullopt;
    return UnstorableSetting{KeyOf(field, number), number, *missing};
  };
  for (int n = 1; n <= kAccountCount; ++n) {
    for (const auto& field : kAccountFields) {
      if (auto found = check(field, n, settings.Account(n))) return found;
    }
  }
  for (const auto& field : kAppFields) {
    if (auto found = check(field, 0, settings.app)) return found;
  }
  return std::nullopt;
}

std::string UnstorableSettingMessage(const UnstorableSetting& setting) {
  return "設定「" + setting.key + "」の値には保存できない文字" +
         DescribeCharacter(setting.character) +
         " があります。Shift_JIS で書ける文字に直してください";
}

SettingsLoadResult Ini_Read(const std::string& fileName, bool conversionAllowed,
                            Settings& settings, const SystemFolders& folders,
                            SettingsSystem& system) {
  SettingsLoadResult result;
  ProfileDocument doc;
  bool unreadable = false;
  if (FileExists(fileName)) {
    // A conversion that cannot be saved still applies to this load.
    std::optional<std::string> bytes;
    std::string readError;
    // The conversion path also supplies the bytes. A failed save of the converted file only adds a
    // warning, and the converted bytes are still used; only an unreadable file leaves `bytes`
    // empty.
    if (conversionAllowed) {
      auto converted = ConvertLegacySettingsAndRead(fileName);
      if (!converted.result.unreadable) {
        if (!converted.result.ok) result.warnings.push_back(converted.result.error);
        bytes = std::move(converted.bytes);
      } else {
        readError = converted.result.error;
      }
    } else if (auto read = ReadDataFile(fileName); read.ok()) {
      bytes = SettingsFileText(std::move(*read));
    } else {
      readError = read.status().reason();
    }
    // Without bytes the document stays empty, so every field keeps its default and fileUnreadable
    // later stops Ini_Write from saving over the file.
    if (bytes) {
      doc = ProfileDocument(*bytes);
    } else {
      unreadable = true;
      result.warnings.push_back(readError +
                                "。既定の設定で動きますが、このファイルには保存しません");
    }
  }

  // Built apart from `settings` and moved in at the end, so no value the caller held earlier mixes
  // with the loaded ones.
  Settings loaded;
  for (int n = 1; n <= kAccountCount; ++n) {
    for (const auto& field : kAccountFields) {
      ReadField(doc, field, n, fileName, loaded.Account(n), result.warnings);
    }
  }
  for (const auto& field : kAppFields) {
    ReadField(doc, field, 0, fileName, loaded.app, result.warnings);
  }
  // Only account 1 gets the system's mail client; asking the registry costs nothing then.
  if (!doc.Read(kSettingsSection, AccountKey("MailerPath", 1))) {
    loaded.Account(1).MailerPath = system.DefaultMailerPath();
  }

  AppSettings& app = loaded.app;
  // 32767 parks the character off screen for a second monitor that may be gone.
  if (app.Left == 32767 && system.MonitorCount() == 1) app.Left = 100;
  result.opacity = CharacterOpacity(app);
  ApplyFileFallbacks(app, folders, system);
  result.mailTimerIntervalMs = MailIntervalMs(app);

  loaded.fileUnreadable = unreadable;
  settings = std::move(loaded);
  return result;
}

SettingsSaveResult Ini_Write(const std::string& fileName, const Settings& settings,
                             std::int32_t windowLeft, const std::string& dataFolder) {
  SettingsSaveResult result;
  // Defaults that stood in for an unreadable file are never written over it.
  if (settings.fileUnreadable) {
    result = {FileErrorKind::kRefused,
              fileName + " は読み込めなかったため、保存しません（既定の設定で上書きしないため）"};
  } else if (auto doc = LoadDocument(fileName); doc.ok()) {
    for (int n = 1; n <= kAccountCount; ++n) {
      for (const auto& field : kAccountFields) {
        WriteField(*doc, field, n, settings.Account(n), windowLeft);
      }
    }
    for (const auto& field : kAppFields) WriteField(*doc, field, 0, settings.app, windowLeft);
    result = SaveFileAtomically(fileName, doc->Bytes());
  } else {
    result = doc.status();
  }
  // Runs whichever branch was taken above, a refused save included.
  RemoveFile(dataFolder + kOldAccountFileName);
  return result;
}

// Changes only the Left key and keeps every other byte of the file; a file that exists but cannot
// be read is left untouched.
SettingsSaveResult WriteLeftSetting(const std::string& fileName, std::int32_t left) {
  auto doc = LoadDocument(fileName);
  if (!doc.ok()) return doc.status();
  doc->Write(kSettingsSection, "Left", std::to_string(left));
  return SaveFileAtomically(fileName, doc->Bytes());
}

namespace {

struct ConvertedFile {
  LegacyConversion kind = LegacyConversion::kNone;
  std::string bytes;  // the converted file; empty for None
};

// Chooses the conversion from two keys. A file with no Left value is taken as scrambled as a whole
// and XORed back. A file with both Left and Version needs nothing. A file with Left but no Version
// has its passwords scrambled and gets a Version.
ConvertedFile ConvertLegacyBytes(const std::string& bytes) {
  ProfileDocument doc(bytes);
  const auto left = doc.Read(kSettingsSection, "Left");
  const auto version = doc.Read(kSettingsSection, "Version");
  if (!left || left->empty()) return {LegacyConversion::kWholeFile, XorWholeSettingsFile(bytes)};
  if (version && !version->empty()) return {};

  for (int n = 1; n <= kAccountCount; ++n) {
    const std::string key = AccountKey("PassWord", n);
    const auto old = doc.Read(kSettingsSection, key);
    // A password key absent for this account is skipped; an empty value stays empty.
    if (!old) continue;
    // Straight to the scrambled form: a plain password in brackets would otherwise be
    // mistaken for a scrambled one, and the file would hold passwords in clear.
    const std::string plain = Encode(*old);
    doc.Write(kSettingsSection, key,
              plain.empty() ? std::string() : "<" + Base64Encode(ScrambleBytes(plain)) + ">");
  }
  // After this the file reads as current, so the next load makes no conversion.
  doc.Write(kSettingsSection, "Version", kProgramVersion);
  return {LegacyConversion::kPasswords, doc.Bytes()};
}

}  // namespace

LegacyConversionResult ConvertLegacySettings(const std::string& fileName) {
  return ConvertLegacySettingsAndRead(fileName).result;
}

ConvertedSettingsFile ConvertLegacySettingsAndRead(const std::string& fileName) {
  ConvertedSettingsFile out;
  auto read = ReadDataFile(fileName);
  if (!read.ok()) {
    // A missing file gives the default result and no bytes; any other read error is flagged
    // unreadable, with its reason.
    if (read.status().kind() != FileErrorKind::kMissing) {
      out.result = {LegacyConversion::kNone, false, read.status().reason(), true};
    }
    return out;
  }
  // A byte-order mark says UTF-8 text, not an old scrambled file (whose bytes are XORed and
  // would otherwise be taken for one). It is read as text; the next save writes CP932.
  std::string bytes = SettingsFileText(std::move(*read));
  ConvertedFile converted = ConvertLegacyBytes(bytes);
  out.result.kind = converted.kind;
  // Nothing to convert: the text read is passed on, and the file is not rewritten.
  if (converted.kind == LegacyConversion::kNone) {
    out.bytes = std::move(bytes);
    return out;
  }
  // A failed save only marks the result as failed; the converted bytes are still returned for this
  // load.
  if (const FileStatus saved = SaveFileAtomically(fileName, converted.bytes); !saved.ok()) {
    out.result.ok = false;
    out.result.error = saved.reason();
  }
  out.bytes = std::move(converted.bytes);
  return out;
}

}  // namespace pelimo
