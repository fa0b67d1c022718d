/*
 * Converts between stored settings and the dialog's draft. DraftFromSettings narrows flags to 0/1
 * and turns a few numbers into field text, and LoadDraftLists fills the four lists from their
 * files. StoreDraft turns a checked draft back into settings on top of the model, repairing bad
 * number text in the draft as it goes. The remaining helpers only shape text for tab captions and
 * for controls that read "&".
 */
#include "core/settings/settings_draft.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "core/files.h"
#include "core/lists/list_file.h"
#include "core/text/ascii.h"
#include "core/text/cp932.h"

namespace pelimo {
namespace {

// A check box shows only the lowest bit of what the file holds, and stores 1 or 0.
std::int32_t Bit0(std::int32_t value) { return value & 1; }

// The application flags shown by check boxes (every one of them stores 1/0).
constexpr std::int32_t AppSettings::*kAppFlags[] = {
    &AppSettings::MailDialog,      &AppSettings::SoundOnOff,      &AppSettings::NoMailSound,
    &AppSettings::Setuzoku,        &AppSettings::NoSetuzoku,      &AppSettings::StartMailCheck,
    &AppSettings::Kenmei,          &AppSettings::PCTime,          &AppSettings::NoMailFukidasi,
    &AppSettings::meiwaku,         &AppSettings::meiwakuSave2File, &AppSettings::Kidoku,
    &AppSettings::chkKensu,        &AppSettings::chkKensuALL,     &AppSettings::MostTop,
    &AppSettings::MostTopFukidasi, &AppSettings::Trans,           &AppSettings::Anime,
    &AppSettings::Schedule,        &AppSettings::DblTimeFG,       &AppSettings::OpenPassWord_FG,
};

}  // namespace

SettingsDraft DraftFromSettings(const Settings& settings,
                                const std::vector<std::string>& installedFonts) {
  SettingsDraft draft;
  draft.values = settings;
  for (auto& account : draft.values.accounts) {
    account.Siyou = Bit0(account.Siyou);
    account.SSL = Bit0(account.SSL);
    account.SSLVerify = Bit0(account.SSLVerify);
  }
  AppSettings& app = draft.values.app;
  // Each member pointer in kAppFlags is reduced to bit 0, so a stored 3 shows as checked and is
  // stored back as 1.
  for (auto flag : kAppFlags) app.*flag = Bit0(app.*flag);
  // Sound choices are radio pairs: 1 selects speech, anything else the file.
  app.SelectMusicOn = app.SelectMusicOn == 1 ? 1 : 0;
  app.SelectMusicOff = app.SelectMusicOff == 1 ? 1 : 0;

  // A stored 0 shows as an empty field, which StoreDraft turns back into 0 because IsWholeNumber
  // rejects empty text.
  draft.proxyPortText = settings.app.Port == 0 ? "" : std::to_string(settings.app.Port);
  draft.dblTimeText = std::to_string(settings.app.DblTime);
  draft.naisyoChoice = settings.app.Naisyo != 0 ? 1 : 0;
  // A value outside 0..2 leaves the choice empty, so StoreDraft keeps the model's value.
  if (settings.app.NaisyoNoDisp >= 0 && settings.app.NaisyoNoDisp <= 2) {
    draft.naisyoNoDispChoice = settings.app.NaisyoNoDisp;
  }
  // Only the first case-insensitive match counts; with no match selectedFont stays empty and
  // StoreDraft stores kFallbackFontName.
  for (const auto& font : installedFonts) {
    if (EqualsIgnoringAsciiCase(font, settings.app.FontName)) {
      draft.selectedFont = font;
      break;
    }
  }
  return draft;
}

void LoadDraftLists(const std::string& dataFolder, SettingsDraft& draft) {
  const struct {
    const char* file;
    std::vector<std::string> SettingsDraft::*rows;
  } lists[] = {
      {kSendToListFile, &SettingsDraft::sendTo},
      {kHimituListFile, &SettingsDraft::himitu},
      {kMeiwakuListFile, &SettingsDraft::meiwaku},
      {kScheduleListFile, &SettingsDraft::schedule},
  };
  for (const auto& list : lists) {
    if (!FileExists(dataFolder + list.file)) continue;
    draft.*list.rows = LoadListFile(dataFolder, list.file);
  }
}

bool IsWholeNumber(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text) {
    // The digit loop rejects signs and blanks, which from_chars would otherwise accept ("-5");
    // from_chars then rejects overflow, so "2147483647" passes and "2147483648" fails.
    if (c < '0' || c > '9') return false;
  }
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

Settings StoreDraft(SettingsDraft& draft, const Settings& model,
                    const std::function<std::string(const std::string&)>& shortPath) {
  Settings stored = draft.values;
  // GazouPath and Left are taken from the model because no control edits them.
  stored.app.GazouPath = model.app.GazouPath;
  stored.app.Left = model.app.Left;

  for (int k = 1; k <= kAccountCount; ++k) {
    AccountSettings& account = draft.values.Account(k);
    // The repair goes into the draft so the dialog shows "110". The copy in `stored` was taken
    // before the repair, so it is set again from the draft.
    if (!IsWholeNumber(account.MailPort)) account.MailPort = "110";
    stored.Account(k).MailPort = account.MailPort;
  }

  AppSettings& app = stored.app;
  app.Sound = shortPath(draft.values.app.Sound);
  app.Sound2 = shortPath(draft.values.app.Sound2);

  if (!IsWholeNumber(draft.dblTimeText)) draft.dblTimeText = "60";
  // The up-down beside the field holds the value inside its range.
  app.DblTime = std::clamp(std::stoi(draft.dblTimeText), 1, 60);
  draft.dblTimeText = std::to_string(app.DblTime);

  app.FontName = draft.selectedFont.value_or(kFallbackFontName);
  // The proxy port has been checked (ApplyChecks) to be empty or a whole number.
  app.Port = IsWholeNumber(draft.proxyPortText) ? std::stoi(draft.proxyPortText) : 0;
  // An empty radio group keeps the model's value.
  app.Naisyo = draft.naisyoChoice.value_or(model.app.Naisyo);
  app.NaisyoNoDisp = draft.naisyoNoDispChoice.value_or(model.app.NaisyoNoDisp);
  return stored;
}

std::string AccountTabCaption(const std::string& id) {
  // The text goes through CP932 so that the 8-byte width counts a full-width character as two.
  return Cp932ToUtf8(FitCp932(Utf8ToCp932(id), 8));
}

std::string WithoutAccelerators(const std::string& text) {
  std::string out;
  for (char c : text) {
    out += c;
    // For example, "a&b" becomes "a&&b".
    if (c == '&') out += '&';
  }
  return out;
}

}  // namespace pelimo
