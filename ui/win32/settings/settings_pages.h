// The pages of the settings dialog besides the account page, one file per group:
//   pages_general.cpp    Proxy, Music, MailSoft, Dialup, Mouse
//   pages_character.cpp  Chara, Fukidasi, FukidasiMsg, fukidasiColor (with the preview)
//   pages_other.cpp      None, pass, Time, meiwaku, MailingList, himitu, Schedule, Debug
// Each page is a table of controls and bindings; the few handlers that act while the dialog
// is open belong to the page that owns the control.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "check/announce/sound.h"
#include "core/settings/pages/data_files.h"
#include "core/settings/system.h"
#include "ui/win32/settings/settings_page.h"

namespace pelimo {

// Control ids, by page. The names in comments are the controls' given names.
enum PageControlId : int {
  // Proxy
  kEdtAddress = 1401, kEdtPort, kBtnIEInport,
  // Music
  kChkMusic = 1411, kChkNoMail, kRbFileOn, kRbSpeechOn, kEdtMusicPath, kBtnMusic, kBtnSound,
  kBtnSoundStop, kEdtSpeechOn, kBtnSpeechOn, kBtnSpeechOnUnDo, kRbFileOff, kRbSpeechOff,
  kEdtMusicPath2, kBtnMusic2, kBtnSound2, kBtnSoundStop2, kEdtSpeechOff, kBtnSpeechOff,
  kBtnSpeechOffUnDo, kPnlHint,
  // MailSoft
  kChkKakunin = 1441,
  // Dialup
  kChkSetuzoku = 1451, kChkStartMailCheck, kSpnTime, kSpnTimeUpDown, kChkNoSetuzoku, kEdtTimeOut,
  kTimeOutUpDown,
  // Mouse
  kCboRightBtn = 1461, kCboLeftBtn, kBtnDefaultMouse,
  // Chara
  kChkMostTop = 1471, kChkMostTopFukidasi, kAlphaBar,
  // Fukidasi
  kChkKenmei = 1481, kChkKensu, kChkKensuALL, kChkNoMailFukidasi, kChkKidoku, kChkDblTime,
  kEditDblTime, kUpDown, kPnlScroll,
  // FukidasiMsg
  kEdtNoMail = 1491, kEdtAnyMail, kEdtVerUp, kEdtNonKenmei, kBtnNoMailDefault, kBtnAnyMailDefault,
  kBtnVerUpDefault, kBtnNonKenmeiDefault,
  // fukidasiColor
  kBtnHaikei = 1501, kBtnMoji, kCboColor, kLstFontName, kChkTrans, kChkAnime, kLblFukidasi,
  kLblFontSize, kCboFontSize,
  // pass
  kChkPassYoukyu = 1511, kEdtPassYokyu,
  // Time
  kChkTime = 1521, kBtnNowTime,
  // meiwaku
  kChkmeiwaku = 1531, kLstMeiwaku, kEdtMeiwaku, kBtnInsMeiwaku, kBtnDelMeiwaku, kChkSaveToFile,
  kBtnSave2File, kBtnOpen,
  // MailingList
  kListBox = 1541, kEdtSendTo, kBtnINS, kBtnDEL,
  // himitu
  kHListBox = 1551, kEdtHMail, kBtnHIns, kBtnHDel, kRbNaisyo, kRbNotNaisyo, kRbNaisyoNamika,
  kRbNaisyoNanimo, kRbNaisyoDokuji, kEdtNaisyoName, kEdtNaisyoAdress, kEdtNaisyoSubject,
  // Schedule
  kListView = 1571, kChkOsirase, kEdtMusicPath3, kBtnMusic3, kBtnSound3, kBtnSoundStop3,
  kOsiraseDTP, kCboWeek, kOsiraseMemo, kBtnOsiraseOK, kBtnOsiraseUpdate, kBtnOsiraseNG,
  // Debug
  kMemoDebug = 1591, kBtnErrorLog, kBtnErrorLogDel, kCopyItem,
};

// What the pages need from the dialog around them.
struct PageServices {
  // Installed screen fonts, sorted, without the vertical-writing ("@") ones.
  std::vector<std::string> fonts;
  // The check log of the last check, for the debug page.
  std::string checkLog;
  // The transparency slider shows its value on the character at once.
  std::function<void(int opacity)> previewOpacity;

  // For the handlers that act while the dialog is open (sound and speech tests, the add
  // lists' questions, the error log and spam buttons, the proxy import, the clock).
  Prompts* prompts = nullptr;
  std::string programFolder;
  std::string dataFolder;
  AudioOutput* audio = nullptr;
  DataFileSystem* files = nullptr;
  RegistryReader* registry = nullptr;
  // Speaks a phrase and waits; the speech library's code (0 = spoken) and its words for one.
  std::function<int(const std::string& phrase)> speakSync;
  std::function<std::string(int code)> speechErrorText;
  // Sets the PC clock from the time services now; empty: not available in this build.
  std::function<void()> setClockNow;
};

// Every page but "Account", in the order of the topic tree.
std::vector<std::unique_ptr<SettingsPage>> MakeGeneralPages(SettingsDraft& draft,
                                                            const PageServices& services);
std::vector<std::unique_ptr<SettingsPage>> MakeCharacterPages(SettingsDraft& draft,
                                                              const PageServices& services);
std::vector<std::unique_ptr<SettingsPage>> MakeOtherPages(SettingsDraft& draft,
                                                          const PageServices& services);

// The two sample texts of the balloon preview (balloon markup), one chosen at random.
const char* PreviewSampleText(unsigned randomValue);

}  // namespace pelimo
