// The user's settings in memory: six accounts and the application-wide record. Every field
// carries the name of its key in "Pelm.ini"; a default-constructed record holds the defaults
// that do not depend on the system (the rest are filled in by Ini_Read, settings_file.h).
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace pelimo {

inline constexpr int kAccountCount = 6;

// The number that "Version" carries in every saved settings file and the error log records.
inline constexpr const char* kProgramVersion = "178";

// A colour as 0x00BBGGRR, or a system colour (0x80000000 + index), clNone or clDefault.
using ColorValue = std::uint32_t;

struct AccountSettings {
  std::string ID;
  std::int32_t Siyou = 0;  // 1 = suspended
  std::string Host;
  std::string UserID;
  std::string PassWord;    // plain here, scrambled in the file
  std::string MailerPath;  // account 1 defaults to the default mail client (Ini_Read)
  std::string MailParam;
  std::string MailPort = "110";  // kept as text, converted when a session starts
  std::int32_t SSL = 0;
  std::int32_t SSL_LV = 1;
  std::int32_t SSLVerify = 1;  // 0 = accept any server certificate (the user's explicit choice)

  bool operator==(const AccountSettings&) const = default;
};

struct AppSettings {
  // Checking
  std::int32_t Kankaku = 5;  // minutes
  std::int32_t WaitTime = 0;
  std::int32_t StartMailCheck = 0;
  std::int32_t Setuzoku = 0;
  std::int32_t NoSetuzoku = 0;
  std::int32_t TimeOut = 30;
  std::int32_t PCTime = 0;
  // Mail program
  std::int32_t MailDialog = 0;
  // Character window
  std::string GazouPath;
  std::int32_t Left = -1;
  std::int32_t AlphaLevel = 0;
  std::int32_t MostTop = 1;
  // Balloon content
  std::int32_t Kenmei = 0;
  std::int32_t chkKensu = 0;
  std::int32_t chkKensuALL = 0;
  std::int32_t Kidoku = 0;
  std::int32_t NoMailFukidasi = 0;
  std::string msgNoMail = "着信メールはありません";
  std::string msgAnyMail = "既読メールが、%d 通あります";
  std::string msgVerUp = "最新バージョンが公開されました";
  std::string msgNonKenmei = "メールが、%d 通届いています";
  // Balloon look and behaviour
  ColorValue ForeColor = 0x00000000;  // clBlack
  ColorValue BackColor = 0x00C1FFFF;
  std::string FontName = "ＭＳ Ｐゴシック";
  std::int32_t MostTopFukidasi = 0;
  std::int32_t Trans = 0;
  std::int32_t Anime = 0;
  std::int32_t DblTimeFG = 0;
  std::int32_t DblTime = 60;
  std::int32_t RightButton = 2;
  std::int32_t LeftButton = 1;
  // Sound and speech (Sound and Sound2 fall back to system sounds in Ini_Read)
  std::string Sound;
  std::string Sound2;
  std::int32_t SelectMusicOn = 0;
  std::int32_t SelectMusicOff = 0;
  std::string SpeechOnMsg = "めーるが とど^いて いま^す。";
  std::string SpeechOffMsg = "めーるは ありま^せん。";
  std::int32_t SoundOnOff = 0;
  std::int32_t NoMailSound = 0;
  std::string OsiraseMusic;
  // Secret mail
  std::int32_t Naisyo = 0;
  std::int32_t NaisyoNoDisp = 0;
  std::string NaisyoNoDisp_Name = "送信者名";
  // example.com is reserved for documentation (RFC 2606): a valid address of nobody.
  std::string NaisyoNoDisp_Address = "sender@example.com";
  std::string NaisyoNoDisp_Subject = "件名";
  // Spam
  std::int32_t meiwaku = 0;
  std::int32_t meiwakuSave2File = 0;
  // Reminders (1 = off)
  std::int32_t Schedule = 1;
  // Internet services
  std::string Proxy;
  std::int32_t Port = 0;
  // Protection of the settings dialog
  std::string OpenPassWord;  // plain here, scrambled in the file
  std::int32_t OpenPassWord_FG = 0;

  bool operator==(const AppSettings&) const = default;
};

struct Settings {
  std::array<AccountSettings, kAccountCount> accounts;  // account n is accounts[n - 1]
  AppSettings app;
  // Not a setting: these values are defaults that stand in for a settings file that exists
  // but could not be read. Saving them would overwrite the user's accounts, so Ini_Write
  // refuses; the next successful load clears it.
  bool fileUnreadable = false;

  // Accounts are numbered 1 to 6 everywhere in the program.
  AccountSettings& Account(int number) { return accounts.at(static_cast<std::size_t>(number - 1)); }
  const AccountSettings& Account(int number) const {
    return accounts.at(static_cast<std::size_t>(number - 1));
  }

  bool operator==(const Settings&) const = default;
};

// An account takes part in a check only when it is not suspended and host, user and password
// are all non-blank after trimming.
bool AccountIsActive(const AccountSettings& account);

}  // namespace pelimo
