/*
 * Checks the settings dialog's draft. DraftFromSettings turns a Settings into editable values,
 * list selections and typed text fields, and StoreDraft turns an edited draft back into a
 * Settings. StoreDraft takes values the dialog does not edit from the settings it is given, and
 * takes the sound paths through a short-path function passed by the caller. Also covered are
 * loading the address lists into a draft and the eight-byte account tab caption.
 */
#include "core/settings/settings_draft.h"

#include <gtest/gtest.h>

#include "tests/portable/settings/test_support.h"

namespace pelimo {
namespace {

using testing::TempFolder;

// The two short-path functions StoreDraft is given here: NoShortForm returns empty for every path
// and SamePath returns the path unchanged.
std::string NoShortForm(const std::string&) { return ""; }
std::string SamePath(const std::string& path) { return path; }

// Check boxes keep only bit 0 of the stored value. 2 and 6 show 0, while 3, 5 and 7 show 1, and
// storing writes that 0 or 1, so a stored 2 comes back as 0.
TEST(SettingsDraft, ControlsShowOnlyTheLowestBitAndStoreOneOrZero) {
  Settings settings;
  settings.Account(2).Siyou = 2;
  settings.Account(3).Siyou = 3;
  settings.Account(1).SSL = 5;
  settings.app.Kidoku = 6;
  settings.app.MostTop = 7;
  SettingsDraft draft = DraftFromSettings(settings, {});
  EXPECT_EQ(draft.values.Account(2).Siyou, 0);
  EXPECT_EQ(draft.values.Account(3).Siyou, 1);
  EXPECT_EQ(draft.values.Account(1).SSL, 1);
  EXPECT_EQ(draft.values.app.Kidoku, 0);
  EXPECT_EQ(draft.values.app.MostTop, 1);
  const Settings stored = StoreDraft(draft, settings, SamePath);
  EXPECT_EQ(stored.Account(2).Siyou, 0);
  EXPECT_EQ(stored.Account(3).Siyou, 1);
}

// A stored NaisyoNoDisp of 3 selects nothing (nullopt), and storing with nothing selected keeps
// the 3. Naisyo 4 shows choice 1 and is stored as 1.
TEST(SettingsDraft, ChoicesWithNothingSelectedKeepTheStoredValue) {
  Settings settings;
  settings.app.NaisyoNoDisp = 3;
  settings.app.Naisyo = 4;
  SettingsDraft draft = DraftFromSettings(settings, {});
  EXPECT_EQ(draft.naisyoNoDispChoice, std::nullopt);
  EXPECT_EQ(draft.naisyoChoice, 1);
  Settings stored = StoreDraft(draft, settings, SamePath);
  EXPECT_EQ(stored.app.NaisyoNoDisp, 3);
  EXPECT_EQ(stored.app.Naisyo, 1);

  // Once a choice is made, StoreDraft stores it as it is.
  draft.naisyoNoDispChoice = 2;
  draft.naisyoChoice = 0;
  stored = StoreDraft(draft, settings, SamePath);
  EXPECT_EQ(stored.app.NaisyoNoDisp, 2);
  EXPECT_EQ(stored.app.Naisyo, 0);
}

// The stored font name matches an installed name regardless of case, and storing writes the
// installed spelling. With no match nothing is selected and storing writes "ＭＳ ゴシック".
TEST(SettingsDraft, FontListSelectsTheInstalledSpellingOrFallsBack) {
  Settings settings;
  settings.app.FontName = "meiryo ui";
  const std::vector<std::string> fonts = {"Arial", "Meiryo UI", "ＭＳ ゴシック"};
  SettingsDraft draft = DraftFromSettings(settings, fonts);
  EXPECT_EQ(draft.selectedFont, "Meiryo UI");
  EXPECT_EQ(StoreDraft(draft, settings, SamePath).app.FontName, "Meiryo UI");

  settings.app.FontName = "Not Installed";
  draft = DraftFromSettings(settings, fonts);
  EXPECT_EQ(draft.selectedFont, std::nullopt);
  EXPECT_EQ(StoreDraft(draft, settings, SamePath).app.FontName, "ＭＳ ゴシック");
}

// A mail port of digits is kept as typed, leading zero included. An empty, non-numeric, negative
// or blank-led port becomes "110". DblTime text that is empty, non-numeric or "99" becomes 60, and
// "0" becomes 1. An empty proxy port stores 0.
TEST(SettingsDraft, StoreConvertsTheTypedNumbers) {
  const struct {
    const char* mailPort;
    const char* storedPort;
    const char* dblTime;
    int storedDblTime;
    const char* proxyPort;
    int storedProxyPort;
  } cases[] = {
      {"995", "995", "30", 30, "", 0},
      {"0995", "0995", "1", 1, "8080", 8080},
      {"", "110", "", 60, "0", 0},
      {"pop", "110", "x", 60, "", 0},
      {"-1", "110", "99", 60, "", 0},
      {" 110", "110", "0", 1, "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mailPort);
    Settings model;
    SettingsDraft draft = DraftFromSettings(model, {});
    draft.values.Account(4).MailPort = c.mailPort;
    draft.dblTimeText = c.dblTime;
    draft.proxyPortText = c.proxyPort;
    const Settings stored = StoreDraft(draft, model, SamePath);
    EXPECT_EQ(stored.Account(4).MailPort, c.storedPort);
    // StoreDraft also writes the corrected port back into the draft, so the field shows the value
    // that was stored.
    EXPECT_EQ(draft.values.Account(4).MailPort, c.storedPort);  // the field shows it too
    EXPECT_EQ(stored.app.DblTime, c.storedDblTime);
    EXPECT_EQ(stored.app.Port, c.storedProxyPort);
  }
}

// Port 0 shows as an empty field, and an empty field stores 0, so the two directions agree.
TEST(SettingsDraft, ProxyPortZeroShowsAnEmptyField) {
  Settings model;
  EXPECT_EQ(DraftFromSettings(model, {}).proxyPortText, "");
  model.app.Port = 3128;
  EXPECT_EQ(DraftFromSettings(model, {}).proxyPortText, "3128");
}

// Each sound path is replaced by what the short-path function returns, and an empty result stores
// empty, as for gone.wav. GazouPath and Left come from the settings passed in, so the edited
// GazouPath in the draft is ignored.
TEST(SettingsDraft, SoundPathsTakeTheirShortFormAndOtherFieldsStay) {
  Settings model;
  model.app.GazouPath = "C:\\pics\\me.bmp";
  model.app.Left = 300;
  SettingsDraft draft = DraftFromSettings(model, {});
  draft.values.app.Sound = "C:\\Windows\\Media\\gone.wav";
  draft.values.app.Sound2 = "C:\\Program Files\\ring.wav";
  draft.values.app.GazouPath = "edited by nobody";
  const Settings stored = StoreDraft(draft, model, [](const std::string& path) {
    return path == "C:\\Program Files\\ring.wav" ? std::string("C:\\PROGRA~1\\ring.wav") : "";
  });
  EXPECT_EQ(stored.app.Sound, "");
  EXPECT_EQ(stored.app.Sound2, "C:\\PROGRA~1\\ring.wav");
  EXPECT_EQ(stored.app.GazouPath, "C:\\pics\\me.bmp");
  EXPECT_EQ(stored.app.Left, 300);
  // With NoShortForm even the path that had a short form stores empty.
  EXPECT_EQ(StoreDraft(draft, model, NoShortForm).app.Sound2, "");
}

// A draft built and stored without edits must give back a Settings equal to the one it came from.
// For that, every value here has to lie in the range the draft shows.
TEST(SettingsDraft, UnchangedDraftStoresTheSettingsItCameFrom) {
  Settings model;
  model.Account(2) = {"仕事", 1, "pop.example.jp", "taro", "pw", "C:\\m.exe", "/n", "995", 1, 0, 0};
  model.app.Port = 8080;
  model.app.FontName = "Meiryo";
  model.app.DblTime = 12;
  model.app.NaisyoNoDisp = 2;
  model.app.Sound = "C:\\s.wav";
  model.app.Sound2 = "C:\\t.wav";
  // "Meiryo" is in the installed list, so the font survives; otherwise storing would write the
  // fallback font and the two would differ.
  SettingsDraft draft = DraftFromSettings(model, {"Meiryo"});
  EXPECT_EQ(StoreDraft(draft, model, SamePath), model);
}

// Each list file that exists replaces its list: two CR LF-ended lines give two entries and an
// empty file gives an empty list. The list with no file, himitu, keeps what the draft held.
TEST(SettingsDraft, ListsLoadOnlyFromFilesThatExist) {
  TempFolder folder;
  folder.Write("SendTo.lst", "a@b.jp\r\nc@d.jp\r\n");
  folder.Write("Meiwaku.lst", "");
  SettingsDraft draft;
  draft.himitu = {"kept@x.jp"};
  draft.meiwaku = {"replaced"};
  LoadDraftLists(folder.path(), draft);
  EXPECT_EQ(draft.sendTo, (std::vector<std::string>{"a@b.jp", "c@d.jp"}));
  EXPECT_EQ(draft.himitu, (std::vector<std::string>{"kept@x.jp"}));
  EXPECT_TRUE(draft.meiwaku.empty());
}

// The caption is the ID cut to eight CP932 bytes and padded with blanks. "a自宅の" is 1+2+2+2 = 7
// bytes and the next character would need bytes 8-9, so it is dropped and one blank fills byte 8.
// Five half-width kana take five bytes plus three blanks.
TEST(AccountTabCaption, EightBytesOfShiftJis) {
  const struct {
    const char* id;
    const char* caption;
  } cases[] = {
      {"", "        "},
      {"仕事", "仕事    "},
      {"abcdefghij", "abcdefgh"},
      {"自宅のメール", "自宅のメ"},
      {"a自宅のメール", "a自宅の "},  // the fourth character would be split
      {"ｱｶｳﾝﾄ", "ｱｶｳﾝﾄ   "},          // half-width kana take one byte
      {"R&D", "R&D     "},
  };
  for (const auto& c : cases) EXPECT_EQ(AccountTabCaption(c.id), c.caption) << c.id;
  // Each '&' is doubled, so "R&D &&" becomes "R&&D &&&&". AccountTabCaption itself leaves "R&D" as
  // it is.
  EXPECT_EQ(WithoutAccelerators("R&D &&"), "R&&D &&&&");
}

}  // namespace
}  // namespace pelimo
