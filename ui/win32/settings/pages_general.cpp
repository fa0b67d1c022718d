// Pages under "アカウントの設定": Proxy, Music, MailSoft, Dialup, Mouse.
#include <windows.h>
#include <commctrl.h>

#include "ui/win32/base/controls.h"
#include "ui/win32/settings/settings_pages.h"

namespace pelimo {
namespace {

using win32::ControlKind;
using win32::ControlSpec;
using A = AppSettings;
using D = SettingsDraft;

// ---- Proxy
constexpr ControlSpec kProxyControls[] = {
    {ControlKind::Label, 0, "社内LAN経由で接続されている場合、設定が必要な場合があります", {16, 26, 420, 44}},
    {ControlKind::Label, 0, "通常、ダイヤルアップ・ADSL・光環境の方は設定する必要はありません。", {16, 46, 420, 78}},
    {ControlKind::Label, 0, "HTTPプロキシ", {16, 90, 200, 108}},
    {ControlKind::Label, 0, "アドレス", {32, 118, 100, 136}},
    {ControlKind::Edit, kEdtAddress, "", {104, 114, 400, 138}},
    {ControlKind::Label, 0, "ポート", {32, 148, 100, 166}},
    {ControlKind::Edit, kEdtPort, "", {104, 144, 170, 168}},
    {ControlKind::Button, kBtnIEInport, "IEのHTTPプロキシの取り込み", {104, 180, 330, 206}},
};
constexpr win32::Binding<A> kProxyApp[] = {win32::BindText(kEdtAddress, &A::Proxy)};
constexpr win32::Binding<D> kProxyDraft[] = {win32::BindText(kEdtPort, &D::proxyPortText)};
constexpr NamedControl kProxyNames[] = {{"edtAddress", kEdtAddress}, {"edtPort", kEdtPort},
                                        {"btnIEInport", kBtnIEInport}};
constexpr PageTable kProxy{"Proxy", "プロキシ設定が必要な方のみ設定してください", kProxyControls,
                           kProxyApp, kProxyDraft, kProxyNames, {}};

// ---- Music
constexpr ControlSpec kMusicControls[] = {
    {ControlKind::Label, 0, "吹き出しが表示されたときに鳴らす音を指定してください。", {16, 24, 420, 42}},
    {ControlKind::CheckBox, kChkMusic, "着信音は鳴らさない", {16, 46, 420, 66}},
    {ControlKind::CheckBox, kChkNoMail, "着信メールが無い時は、着信音を鳴らさない", {16, 68, 420, 88}},
    {ControlKind::GroupBox, 0, "着信メールがあるとき", {12, 94, 424, 218}},
    {ControlKind::RadioFirst, kRbFileOn, "ファイルを指定する", {24, 114, 200, 134}},
    {ControlKind::Radio, kRbSpeechOn, "合成音声", {24, 162, 200, 182}},
    {ControlKind::Edit, kEdtMusicPath, "", {40, 136, 274, 160}},
    {ControlKind::Button, kBtnMusic, "参照..", {278, 136, 330, 160}},
    {ControlKind::Button, kBtnSound, "再生", {334, 136, 376, 160}},
    {ControlKind::Button, kBtnSoundStop, "停止", {378, 136, 418, 160}},
    {ControlKind::Edit, kEdtSpeechOn, "", {40, 184, 274, 208}},
    {ControlKind::Button, kBtnSpeechOn, "再生", {278, 184, 330, 208}},
    {ControlKind::Button, kBtnSpeechOnUnDo, "元に戻す", {334, 184, 418, 208}},
    {ControlKind::GroupBox, 0, "着信メールが無いとき", {12, 224, 424, 348}},
    {ControlKind::RadioFirst, kRbFileOff, "ファイルを指定する", {24, 244, 200, 264}},
    {ControlKind::Radio, kRbSpeechOff, "合成音声", {24, 292, 200, 312}},
    {ControlKind::Edit, kEdtMusicPath2, "", {40, 266, 274, 290}},
    {ControlKind::Button, kBtnMusic2, "参照..", {278, 266, 330, 290}},
    {ControlKind::Button, kBtnSound2, "再生", {334, 266, 376, 290}},
    {ControlKind::Button, kBtnSoundStop2, "停止", {378, 266, 418, 290}},
    {ControlKind::Edit, kEdtSpeechOff, "", {40, 314, 274, 338}},
    {ControlKind::Button, kBtnSpeechOff, "再生", {278, 314, 330, 338}},
    {ControlKind::Button, kBtnSpeechOffUnDo, "元に戻す", {334, 314, 418, 338}},
    {ControlKind::Label, 0, "※　合成音声は、株式会社アクエスト社の技術を使っています", {16, 356, 424, 374}},
};
constexpr win32::Binding<A> kMusicApp[] = {
    win32::BindCheck(kChkMusic, &A::SoundOnOff),
    win32::BindCheck(kChkNoMail, &A::NoMailSound),
    win32::BindRadio(kRbFileOn, 2, &A::SelectMusicOn),
    win32::BindText(kEdtMusicPath, &A::Sound),
    win32::BindText(kEdtSpeechOn, &A::SpeechOnMsg),
    win32::BindRadio(kRbFileOff, 2, &A::SelectMusicOff),
    win32::BindText(kEdtMusicPath2, &A::Sound2),
    win32::BindText(kEdtSpeechOff, &A::SpeechOffMsg),
};
constexpr NamedControl kMusicNames[] = {
    {"chkMusic", kChkMusic},         {"chkNoMail", kChkNoMail},
    {"rbFile_On", kRbFileOn},        {"rbSpeech_On", kRbSpeechOn},
    {"edtMusicPath", kEdtMusicPath}, {"edtSpeech_On", kEdtSpeechOn},
    {"rbFile_Off", kRbFileOff},      {"rbSpeech_Off", kRbSpeechOff},
    {"edtMusicPath2", kEdtMusicPath2}, {"edtSpeech_Off", kEdtSpeechOff},
};
constexpr PageTable kMusic{"Music", "着信音の設定", kMusicControls, kMusicApp, {}, kMusicNames, {}};

// ---- MailSoft
constexpr ControlSpec kMailSoftControls[] = {
    {ControlKind::CheckBox, kChkKakunin, "メールソフト起動前に確認ダイアログを出さない", {16, 28, 420, 48}},
    {ControlKind::Label, 0, "ダイアログ表示後、[いいえ]を押すと　新しいメールが", {32, 56, 420, 74}},
    {ControlKind::Label, 0, "来るまで表示されません。", {32, 76, 420, 94}},
};
constexpr win32::Binding<A> kMailSoftApp[] = {win32::BindCheck(kChkKakunin, &A::MailDialog)};
constexpr NamedControl kMailSoftNames[] = {{"chkKakunin", kChkKakunin}};
constexpr PageTable kMailSoft{"MailSoft", "メールソフト起動の設定", kMailSoftControls, kMailSoftApp,
                              {}, kMailSoftNames, {}};

// ---- Dialup
constexpr ControlSpec kDialupControls[] = {
    {ControlKind::CheckBox, kChkSetuzoku, "インターネットに接続している時のみ、メールチェックを行う", {16, 28, 424, 48}},
    {ControlKind::CheckBox, kChkStartMailCheck, "ソフト起動後にメールチェックを行わない", {16, 54, 424, 74}},
    {ControlKind::Label, 0, "ソフト起動時にしばらく待ってからメールチェックを行う", {16, 84, 330, 102}},
    {ControlKind::Number, kSpnTime, "", {332, 80, 386, 104}},
    {ControlKind::UpDown, kSpnTimeUpDown, "", {0, 0, 0, 0}},
    {ControlKind::Label, 0, "秒", {390, 84, 420, 102}},
    {ControlKind::CheckBox, kChkNoSetuzoku, "未接続チェックをおこなう", {16, 112, 424, 132}},
    {ControlKind::Label, 0, "タイムアウトの設定", {16, 144, 330, 162}},
    {ControlKind::Number, kEdtTimeOut, "", {332, 140, 386, 164}},
    {ControlKind::UpDown, kTimeOutUpDown, "", {0, 0, 0, 0}},
    {ControlKind::Label, 0, "秒", {390, 144, 420, 162}},
};
constexpr win32::Binding<A> kDialupApp[] = {
    win32::BindCheck(kChkSetuzoku, &A::Setuzoku),
    win32::BindCheck(kChkStartMailCheck, &A::StartMailCheck),
    win32::BindCheck(kChkNoSetuzoku, &A::NoSetuzoku),
};
constexpr UpDownField kDialupUpDowns[] = {
    {kSpnTime, kSpnTimeUpDown, &A::WaitTime, 0, 120, 0},
    {kEdtTimeOut, kTimeOutUpDown, &A::TimeOut, 1, 120, 30},
};
constexpr NamedControl kDialupNames[] = {
    {"chkSetuzoku", kChkSetuzoku}, {"chkStartMailCheck", kChkStartMailCheck},
    {"SpnTime", kSpnTime},         {"chkNoSetuzoku", kChkNoSetuzoku},
    {"edtTimeOut", kEdtTimeOut},
};
constexpr PageTable kDialup{"Dialup", "接続の設定", kDialupControls, kDialupApp, {},
                            kDialupNames, kDialupUpDowns};

// ---- Mouse
constexpr ControlSpec kMouseControls[] = {
    {ControlKind::Label, 0, "吹きだしをクリックした時の動作を設定する事ができます", {16, 26, 424, 44}},
    {ControlKind::Label, 0, "マウスの右ボタンで吹きだしをクリック", {16, 58, 420, 76}},
    {ControlKind::ComboList, kCboRightBtn, "", {32, 78, 400, 102}},
    {ControlKind::Label, 0, "マウスの左ボタンで吹きだしをクリック", {16, 112, 420, 130}},
    {ControlKind::ComboList, kCboLeftBtn, "", {32, 132, 400, 156}},
    {ControlKind::Button, kBtnDefaultMouse, "標準に戻す", {300, 170, 400, 196}},
};
constexpr win32::Binding<A> kMouseApp[] = {
    win32::BindComboIndex(kCboRightBtn, &A::RightButton),
    win32::BindComboIndex(kCboLeftBtn, &A::LeftButton),
};
constexpr NamedControl kMouseNames[] = {{"cboRightBtn", kCboRightBtn}, {"cboLeftBtn", kCboLeftBtn}};
constexpr PageTable kMouse{"Mouse", "マウス", kMouseControls, kMouseApp, {}, kMouseNames, {}};

class MousePage final : public SettingsPage {
 public:
  explicit MousePage(SettingsDraft& draft) : SettingsPage(kMouse, draft) {}

 protected:
  void OnInit() override {
    for (int id : {kCboRightBtn, kCboLeftBtn}) {
      for (const char* entry : {"何もしない", "このソフトで指定したメールソフトを起動する",
                                "一時的に吹きだしを閉じる", "新着メールが来るまで吹きだしを閉じる"}) {
        win32::AddComboItem(hwnd(), id, entry);
      }
    }
    SettingsPage::OnInit();
  }
};

}  // namespace

std::vector<std::unique_ptr<SettingsPage>> MakeGeneralPages(SettingsDraft& draft,
                                                            const PageServices&) {
  std::vector<std::unique_ptr<SettingsPage>> pages;
  pages.push_back(std::make_unique<SettingsPage>(kProxy, draft));
  pages.push_back(std::make_unique<SettingsPage>(kMusic, draft));
  pages.push_back(std::make_unique<SettingsPage>(kMailSoft, draft));
  pages.push_back(std::make_unique<SettingsPage>(kDialup, draft));
  pages.push_back(std::make_unique<MousePage>(draft));
  return pages;
}

}  // namespace pelimo
