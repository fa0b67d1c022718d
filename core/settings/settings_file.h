// "Pelm.ini": loading and saving every setting of settings.h. One section, [UserData]; the
// key of each setting is its field's name (account keys numbered, see AccountKey). Values
// are CP932 text; integers in decimal, colours in the notation of colors.h, passwords in the
// stored form of password.h. Saving always writes "Version=178", which also tells a later
// load that no legacy conversion is due.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/file_status.h"
#include "core/settings/settings.h"
#include "core/settings/system.h"

namespace pelimo {

inline constexpr const char* kSettingsFileName = "Pelm.ini";
inline constexpr const char* kSettingsSection = "UserData";
// Left over by an old version; every save removes it from the data folder.
inline constexpr const char* kOldAccountFileName = "Pelimo_account.ini";

// The key of an account field: the word for account 1, the word and the number for 2 to 6;
// "SSL", "SSL_LV" and "SSLVerify" carry the number for every account ("SSL1").
std::string AccountKey(std::string_view word, int accountNumber);

// Every key in the order a full save writes it (accounts 1 to 6, then the rest).
std::vector<std::string> SettingsKeysInWriteOrder();

// A settings file saved as UTF-8 with a byte-order mark (by an editor) as the CP932 text the
// rest of the code reads; any other file as it is.
std::string SettingsFileText(std::string bytes);

struct SettingsLoadResult {
  // Problems found on the way, in the program's words, for the error log. The load never
  // stops: a value that cannot be used reads as that key's default.
  std::vector<std::string> warnings;
  // What the window code applies after every load; Ini_Read itself touches no window.
  int opacity = 255;                        // 255 - AlphaLevel
  std::int64_t mailTimerIntervalMs = 0;     // Kankaku * 60000; 0 = a timer that never fires
};

// A save's outcome: the file, the step and the OS's reason when it failed
// ("<path> に書き込めません（…）"). kRefused: nothing was written because the file could not
// be read when the settings were loaded; the load has said so already.
using SettingsSaveResult = FileStatus;

// Fills `settings` from the file, every field absent from it taking its default; a missing
// file gives all defaults and creates nothing. A file that exists but cannot be read also
// gives the defaults, with a warning, and marks `settings` so that no save replaces the
// user's file with them (Settings::fileUnreadable). With `conversionAllowed` older file forms are
// converted in place first (ConvertLegacySettings). Then: a stored Left of 32767 is 100 on a
// one-monitor system; GazouPath, Sound and Sound2 naming missing files fall back to
// ProgramFolder + "Gazou.bmp" and the system sounds of WindowsFolder + "Media\".
SettingsLoadResult Ini_Read(const std::string& fileName, bool conversionAllowed,
                            Settings& settings, const SystemFolders& folders,
                            SettingsSystem& system);

// Writes every setting in SettingsKeysInWriteOrder: keys present in the file are replaced
// where they stand, new ones appended, everything else in the file kept. "Left" is
// `windowLeft`, the character window's position now, not the value last read. The new file
// replaces the old one only when complete, so a failed save leaves the old file intact.
// Afterwards, also after a failure, DataFolder + "Pelimo_account.ini" is deleted. Refused
// (kRefused) for settings loaded from a file that could not be read, and whenever the file
// cannot be read now: its content would be lost.
SettingsSaveResult Ini_Write(const std::string& fileName, const Settings& settings,
                             std::int32_t windowLeft, const std::string& dataFolder);

// Writes the key "Left" alone, as the character window does whenever it may have moved.
SettingsSaveResult WriteLeftSetting(const std::string& fileName, std::int32_t left);

// A text setting whose value has a character the CP932 file cannot hold (it would be saved
// as "?").
struct UnstorableSetting {
  std::string key;          // the key in the file: "GazouPath", "PassWord2", "ID3"
  int account = 0;          // 1 to 6 for an account's setting, 0 for the others
  char32_t character = 0;   // the first character without a CP932 form
};

// The first text or password setting, in the order of a save, whose value cannot be stored;
// nullopt when every value can. Whoever is about to store settings a user typed or chose
// (the settings dialog, a picture change) checks first and refuses with the message below.
std::optional<UnstorableSetting> FindUnstorableSetting(const Settings& settings);

// "設定「PassWord2」の値には保存できない文字「é」(U+00E9) があります…", naming the key.
std::string UnstorableSettingMessage(const UnstorableSetting& setting);

enum class LegacyConversion {
  kNone,       // current form, or no file
  kWholeFile,  // the file had no readable "Left": every byte was XORed back
  kPasswords,  // "Version" was missing: the one-byte password form was converted
};

struct LegacyConversionResult {
  LegacyConversion kind = LegacyConversion::kNone;
  bool ok = true;
  std::string error;
  bool unreadable = false;  // the file exists but could not be read at all
};

// Converts an older settings file in place. The password conversion stores the passwords in
// today's scrambled form and writes "Version" in the same save, so it can never run twice on
// one file (a second run would spoil the passwords).
LegacyConversionResult ConvertLegacySettings(const std::string& fileName);

// The same, also giving the file's content after the conversion (the content as it was when
// nothing was due), for Ini_Read to go on with even when the converted file could not be
// saved.
struct ConvertedSettingsFile {
  LegacyConversionResult result;
  std::string bytes;
};
ConvertedSettingsFile ConvertLegacySettingsAndRead(const std::string& fileName);

}  // namespace pelimo
