// Pages under "アカウントの設定": Proxy, Music, MailSoft, Dialup, Mouse.
#include <windows.h>
#include <commctrl.h>

#include <optional>
#include <string_view>
#include <vector>

#include "core/settings/pages/browser_proxy.h"
#include "core/settings/pages/page_rules.h"
#include "ui/win32/base/controls.h"
#include "ui/win32/base/japanese_font.h"
#include "platform/speech_library.h"
#include "ui/win32/settings/sound_controls.h"
#include "platform/win32/wide.h"
#include "ui/win32/settings/settings_pages.h"

namespace pelimo {
namespace {

using win32::ControlKind;
using win32::ControlSpec;
using A = AppSettings;
using D = SettingsDraft;

// ---- Proxy
constexpr ControlSpec kProxyControls[] = {
    {ControlKind::kLabel, 0, "社内LAN経由で接続されている場合、設定が必要な場合があります", {16, 26, 420, 44}},
    {ControlKind::kLabel, 0, "通常、ダイヤルアップ・ADSL・光環境の方は設定する必要はありません。", {16, 46, 420, 78}},
    {ControlKind::kLabel, 0, "HTTPプロキシ", {16, 90, 200, 108}},
    {ControlKind::kLabel, 0, "アドレス", {32, 118, 100, 136}},
    {ControlKind::kEdit, kEdtAddress, "", {104, 114, 400, 138}},
    {ControlKind::kLabel, 0, "ポート", {32, 148, 100, 166}},
    {ControlKind::kEdit, kEdtPort, "", {104, 144, 170, 168}},
    {ControlKind::kButton, kBtnIEInport, "IEのHTTPプロキシの取り込み", {104, 180, 330, 206}},
};
// The address edit is bound straight to AppSettings::Proxy. The port edit is bound to the draft's
// proxyPortText below, so the port travels as text through the draft rather than into an
// AppSettings member.
constexpr win32::Binding<A> kProxyApp[] = {win32::BindText(kEdtAddress, &A::Proxy)};
// Proxy is the only page in this file with a draft binding.
constexpr win32::Binding<D> kProxyDraft[] = {win32::BindText(kEdtPort, &D::proxyPortText)};
// Each pair links a name to a control id. The import button is named here but has no binding;
// ProxyPage handles its click.
constexpr NamedControl kProxyNames[] = {{"edtAddress", kEdtAddress}, {"edtPort", kEdtPort},
                                        {"btnIEInport", kBtnIEInport}};
// The slots are name, caption, layout, AppSettings bindings, draft bindings, names and up-down
// fields. Proxy has no up-down fields, so the last slot is empty.
constexpr PageTable kProxy{"Proxy", "プロキシ設定が必要な方のみ設定してください", kProxyControls,
                           kProxyApp, kProxyDraft, kProxyNames, {}};

// ---- Music
constexpr ControlSpec kMusicControls[] = {
    {ControlKind::kLabel, 0, "吹き出しが表示されたときに鳴らす音を指定してください。", {16, 24, 420, 42}},
    {ControlKind::kCheckBox, kChkMusic, "着信音は鳴らさない", {16, 46, 420, 66}},
    {ControlKind::kCheckBox, kChkNoMail, "着信メールが無い時は、着信音を鳴らさない", {16, 68, 420, 88}},
    {ControlKind::kGroupBox, 0, "着信メールがあるとき", {12, 94, 424, 218}},
    {ControlKind::kRadioFirst, kRbFileOn, "ファイルを指定する", {24, 114, 200, 134}},
    {ControlKind::kRadio, kRbSpeechOn, "合成音声", {24, 162, 200, 182}},
    {ControlKind::kEdit, kEdtMusicPath, "", {40, 136, 274, 160}},
    {ControlKind::kButton, kBtnMusic, "参照..", {278, 136, 330, 160}},
    {ControlKind::kButton, kBtnSound, "再生", {334, 136, 376, 160}},
    {ControlKind::kButton, kBtnSoundStop, "停止", {378, 136, 418, 160}},
    {ControlKind::kEdit, kEdtSpeechOn, "", {40, 184, 274, 208}},
    {ControlKind::kButton, kBtnSpeechOn, "再生", {278, 184, 330, 208}},
    {ControlKind::kButton, kBtnSpeechOnUnDo, "元に戻す", {334, 184, 418, 208}},
    {ControlKind::kGroupBox, 0, "着信メールが無いとき", {12, 224, 424, 348}},
    {ControlKind::kRadioFirst, kRbFileOff, "ファイルを指定する", {24, 244, 200, 264}},
    {ControlKind::kRadio, kRbSpeechOff, "合成音声", {24, 292, 200, 312}},
    {ControlKind::kEdit, kEdtMusicPath2, "", {40, 266, 274, 290}},
    {ControlKind::kButton, kBtnMusic2, "参照..", {278, 266, 330, 290}},
    {ControlKind::kButton, kBtnSound2, "再生", {334, 266, 376, 290}},
    {ControlKind::kButton, kBtnSoundStop2, "停止", {378, 266, 418, 290}},
    {ControlKind::kEdit, kEdtSpeechOff, "", {40, 314, 274, 338}},
    {ControlKind::kButton, kBtnSpeechOff, "再生", {278, 314, 330, 338}},
    {ControlKind::kButton, kBtnSpeechOffUnDo, "元に戻す", {334, 314, 418, 338}},
    {ControlKind::kLabel, 0, "※　合成音声は、株式会社アクエスト社の技術を使っています", {16, 356, 424, 374}},
};
// Each radio binding names only the first button of its group, with a 2 for the two buttons (file,
// speech) laid out in that group box. The speech radios therefore have no binding of their own.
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
// The sound test, browse and undo buttons are left out of the names; MusicPage handles them in
// OnCommand.
constexpr NamedControl kMusicNames[] = {
    {"chkMusic", kChkMusic},         {"chkNoMail", kChkNoMail},
    {"rbFile_On", kRbFileOn},        {"rbSpeech_On", kRbSpeechOn},
    {"edtMusicPath", kEdtMusicPath}, {"edtSpeech_On", kEdtSpeechOn},
    {"rbFile_Off", kRbFileOff},      {"rbSpeech_Off", kRbSpeechOff},
    {"edtMusicPath2", kEdtMusicPath2}, {"edtSpeech_Off", kEdtSpeechOff},
};
// Music keeps everything in AppSettings, so both the draft-binding and up-down slots are empty.
constexpr PageTable kMusic{"Music", "着信音の設定", kMusicControls, kMusicApp, {}, kMusicNames, {}};

// ---- MailSoft
constexpr ControlSpec kMailSoftControls[] = {
    {ControlKind::kCheckBox, kChkKakunin, "メールソフト起動前に確認ダイアログを出さない", {16, 28, 420, 48}},
    {ControlKind::kLabel, 0, "ダイアログ表示後、[いいえ]を押すと　新しいメールが", {32, 56, 420, 74}},
    {ControlKind::kLabel, 0, "来るまで表示されません。", {32, 76, 420, 94}},
};
// A single checkbox bound to AppSettings::MailDialog; the two labels only explain it.
constexpr win32::Binding<A> kMailSoftApp[] = {win32::BindCheck(kChkKakunin, &A::MailDialog)};
constexpr NamedControl kMailSoftNames[] = {{"chkKakunin", kChkKakunin}};
// MailSoft needs no behaviour of its own, so MakeGeneralPages builds it as a plain SettingsPage.
constexpr PageTable kMailSoft{"MailSoft", "メールソフト起動の設定", kMailSoftControls, kMailSoftApp,
                              {}, kMailSoftNames, {}};

// ---- Dialup
constexpr ControlSpec kDialupControls[] = {
    {ControlKind::kCheckBox, kChkSetuzoku, "インターネットに接続している時のみ、メールチェックを行う", {16, 28, 424, 48}},
    {ControlKind::kCheckBox, kChkStartMailCheck, "ソフト起動後にメールチェックを行わない", {16, 54, 424, 74}},
    {ControlKind::kLabel, 0, "ソフト起動時にしばらく待ってからメールチェックを行う", {16, 84, 330, 102}},
    {ControlKind::kNumber, kSpnTime, "", {332, 80, 386, 104}},
    {ControlKind::kUpDown, kSpnTimeUpDown, "", {0, 0, 0, 0}},
    {ControlKind::kLabel, 0, "秒", {390, 84, 420, 102}},
    {ControlKind::kCheckBox, kChkNoSetuzoku, "未接続チェックをおこなう", {16, 112, 424, 132}},
    {ControlKind::kLabel, 0, "タイムアウトの設定", {16, 144, 330, 162}},
    {ControlKind::kNumber, kEdtTimeOut, "", {332, 140, 386, 164}},
    {ControlKind::kUpDown, kTimeOutUpDown, "", {0, 0, 0, 0}},
    {ControlKind::kLabel, 0, "秒", {390, 144, 420, 162}},
};
// Only the three checkboxes are bound here. The two number fields go through kDialupUpDowns
// instead.
constexpr win32::Binding<A> kDialupApp[] = {
    win32::BindCheck(kChkSetuzoku, &A::Setuzoku),
    win32::BindCheck(kChkStartMailCheck, &A::StartMailCheck),
    win32::BindCheck(kChkNoSetuzoku, &A::NoSetuzoku),
};
// Each entry pairs a number edit with the up-down declared after it in kDialupControls, where the
// up-down has an all-zero rectangle. It then names an AppSettings member and three numbers: 0,
// 120, 0 for WaitTime and 1, 120, 30 for TimeOut.
constexpr UpDownField kDialupUpDowns[] = {
    {kSpnTime, kSpnTimeUpDown, &A::WaitTime, 0, 120, 0},
    {kEdtTimeOut, kTimeOutUpDown, &A::TimeOut, 1, 120, 30},
};
// The up-down ids are not named; only their edits are.
constexpr NamedControl kDialupNames[] = {
    {"chkSetuzoku", kChkSetuzoku}, {"chkStartMailCheck", kChkStartMailCheck},
    {"SpnTime", kSpnTime},         {"chkNoSetuzoku", kChkNoSetuzoku},
    {"edtTimeOut", kEdtTimeOut},
};
// Dialup is the only page in this file that fills the up-down slot.
constexpr PageTable kDialup{"Dialup", "接続の設定", kDialupControls, kDialupApp, {},
                            kDialupNames, kDialupUpDowns};

// ---- Mouse
constexpr ControlSpec kMouseControls[] = {
    {ControlKind::kLabel, 0, "吹きだしをクリックした時の動作を設定する事ができます", {16, 26, 424, 44}},
    {ControlKind::kLabel, 0, "マウスの右ボタンで吹きだしをクリック", {16, 58, 420, 76}},
    {ControlKind::kComboList, kCboRightBtn, "", {32, 78, 400, 102}},
    {ControlKind::kLabel, 0, "マウスの左ボタンで吹きだしをクリック", {16, 112, 420, 130}},
    {ControlKind::kComboList, kCboLeftBtn, "", {32, 132, 400, 156}},
    {ControlKind::kButton, kBtnDefaultMouse, "標準に戻す", {300, 170, 400, 196}},
};
// The settings store the selected index of each combo, so the order of MouseActions() decides what
// each stored number means.
constexpr win32::Binding<A> kMouseApp[] = {
    win32::BindComboIndex(kCboRightBtn, &A::RightButton),
    win32::BindComboIndex(kCboLeftBtn, &A::LeftButton),
};
// The default button is not named; MousePage handles it.
constexpr NamedControl kMouseNames[] = {{"cboRightBtn", kCboRightBtn}, {"cboLeftBtn", kCboLeftBtn}};
// The Mouse page has no draft bindings and no up-down fields.
constexpr PageTable kMouse{"Mouse", "マウス", kMouseControls, kMouseApp, {}, kMouseNames, {}};

// Adds one behaviour to the Proxy page: pulling the browser's HTTP proxy from the registry service
// into the two edits.
class ProxyPage final : public SettingsPage {
 public:
  // services_ is kept by reference, so the PageServices passed in must outlive the page.
  ProxyPage(SettingsDraft& draft, const PageServices& services)
      : SettingsPage(kProxy, draft), services_(services) {}

 protected:
  // The hint is registered before the base OnInit runs.
  void OnInit() override {
    static constexpr Hint kHints[] = {
        {kBtnIEInport, "IEに設定されているHTTPプロキシの内容を取り込みます"}};
    AddHints(hwnd(), kHints);
    SettingsPage::OnInit();
  }

  // Only a click on the import button is handled here; every other id and notification code goes
  // to SettingsPage.
  bool OnCommand(int id, int code) override {
    // When no registry service is present, the import falls back to an empty ProxyAddress.
    if (id != kBtnIEInport || code != BN_CLICKED) return SettingsPage::OnCommand(id, code);
    // Empty results empty the fields too: what the browser names is what the user asked for.
    const ProxyAddress proxy =
        services_.registry != nullptr ? ImportBrowserProxy(*services_.registry) : ProxyAddress{};
    // Only the controls change here; neither AppSettings nor the draft is touched until their
    // values are collected from the controls.
    win32::SetControlText(hwnd(), kEdtAddress, proxy.host);
    win32::SetControlText(hwnd(), kEdtPort, proxy.port);
    // Returning true tells the caller the click was handled.
    return true;
  }

 private:
  // Borrowed, not owned; it shares the lifetime rule noted on the constructor.
  const PageServices& services_;
};

// The hint about the speech notation, shown while a phrase field has the focus.
constexpr const char* kSpeechHint =
    "合成音声についてのヒント\r\n"
    "\r\n"
    "１．使用可能な文字は、「ひらがな」「。」「ー」のみです。\r\n"
    "２．アクセントは、「^」を使います。\r\n"
    "３．単語と単語の間には、[　]※半角スペースを付けると聞こえ易くなります。\r\n"
    "４．古いパソコンだと、音声がプチプチ切れてしまいます。\r\n"
    "５．本格的な使い方は、\r\n"
    "　　https://www.a-quest.com/\r\n"
    "　　を読んでください。";
// Also sets the hint's position above the no-mail phrase field: 310 - 176 = 134, so the hint
// covers 134..310 and stops just above kEdtSpeechOff, whose top is at 314.
constexpr int kHintHeight = 176;
// As wide as the page allows inside its frame, with a thin border: the longest line (the one
// about spaces between words) then fits on one line.
constexpr int kHintLeft = 4;
// With kHintLeft this reaches x = 438, past the right edge of every other control on the page (at
// most 424).
constexpr int kHintWidth = 434;

// Music page: two sound sources, each a file or a synthesized phrase, plus a floating hint panel
// for the phrase fields.
class MusicPage final : public SettingsPage {
 public:
  // services_ is borrowed, so PageServices must outlive the page.
  MusicPage(SettingsDraft& draft, const PageServices& services)
      : SettingsPage(kMusic, draft), services_(services) {}

  // ApplySources reads the radio buttons, so it must run after the base Fill has set them from the
  // loaded settings.
  void Fill() override {
    SettingsPage::Fill();
    ApplySources();
  }

 protected:
  // Without WS_VISIBLE the hint starts hidden. SS_NOTIFY makes a click on it send STN_CLICKED with
  // the kPnlHint id, which OnCommand uses to hide it.
  void OnInit() override {
    // Drawn above the controls it covers while shown; hidden at first.
    hint_ = ::CreateWindowExW(0, L"STATIC", win32::ToWide(kSpeechHint).c_str(),
                              WS_CHILD | WS_BORDER | SS_LEFT | SS_NOTIFY, kHintLeft, 0, kHintWidth,
                              kHintHeight, hwnd(),
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(kPnlHint)),
                              win32::ModuleInstance(), nullptr);
    ::SendMessageW(hint_, WM_SETFONT, reinterpret_cast<WPARAM>(win32::UiFont()), FALSE);
    // The clip-sibling pass below runs after the base call, so it covers every child present by
    // then, the hint included.
    SettingsPage::OnInit();
    // The hint lies over other controls; each must leave the hint's part alone when it paints.
    // Group boxes go to the bottom first, or the controls inside them would clip them away.
    std::vector<HWND> children;
    // All children are gathered first, because moving group boxes to HWND_BOTTOM reorders the
    // sibling chain this walk follows.
    for (HWND child = ::GetWindow(hwnd(), GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
      // Every child, the hint included, gets WS_CLIPSIBLINGS in the next loop.
      children.push_back(child);
    }
    // Each child keeps its other style bits; WS_CLIPSIBLINGS is OR-ed in.
    for (HWND child : children) {
      const LONG style = ::GetWindowLongW(child, GWL_STYLE);
      ::SetWindowLongW(child, GWL_STYLE, style | WS_CLIPSIBLINGS);
      // BS_TYPEMASK covers low style bits that other window classes also use, so a match alone
      // does not prove a group box. The hint is excluded by handle, and the class name is checked
      // next.
      if ((style & BS_TYPEMASK) == BS_GROUPBOX && child != hint_) {
        // Sixteen wide characters are enough for "Button"; a longer class name is cut short and
        // cannot compare equal.
        wchar_t kind[16] = {};
        ::GetClassNameW(child, kind, 16);
        // Only Button-class windows whose type bits say group box are pushed to the bottom.
        if (std::wstring_view(kind) == L"Button") {
          ::SetWindowPos(child, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        }
      }
    }
  }

  // Each sound field gets the first look: its edit, browse, play and stop ids, which test button
  // it is, and the draft's AppSettings string it edits (Sound or Sound2).
  bool OnCommand(int id, int code) override {
    if (HandleSoundField(hwnd(), id, code,
                         {kEdtMusicPath, kBtnMusic, kBtnSound, kBtnSoundStop, SoundTestButton::kMail},
                         services_, draft().values.app.Sound) ||
        HandleSoundField(hwnd(), id, code,
                         {kEdtMusicPath2, kBtnMusic2, kBtnSound2, kBtnSoundStop2,
                          SoundTestButton::kNoMail},
                         services_, draft().values.app.Sound2)) {
      // A sound field claimed the notification.
      return true;
    }
    // The ids checked here are the two phrase fields and the hint panel; every other id falls
    // through.
    switch (id) {
      // Every notification from the two phrase fields ends here, not just focus changes. The
      // hint's top for the mail field is 212, just under kEdtSpeechOn's bottom at 208, so it
      // covers 212..388.
      case kEdtSpeechOn:
      case kEdtSpeechOff:
        // Below the mail phrase, above the no-mail phrase: the field itself stays in sight.
        if (code == EN_SETFOCUS) ShowHint(id == kEdtSpeechOn ? 212 : 310 - kHintHeight);
        // Losing focus hides the hint whichever phrase field opened it.
        if (code == EN_KILLFOCUS) ShowHint(std::nullopt);
        return true;
      // Clicking the hint hides it; the click needs SS_NOTIFY, set at creation.
      case kPnlHint:
        if (code == STN_CLICKED) ShowHint(std::nullopt);
        return true;
      default:
        break;
    }
    // Everything from here on is a button click; other codes go to the base page.
    if (code != BN_CLICKED) return SettingsPage::OnCommand(id, code);
    switch (id) {
      // Switching either radio group re-applies both groups' enable states.
      case kRbFileOn:
      case kRbSpeechOn:
      case kRbFileOff:
      case kRbSpeechOff:
        ApplySources();
        return true;
      // Each play button speaks the phrase field in its own group box.
      case kBtnSpeechOn:
      case kBtnSpeechOff:
        SpeechTest(id == kBtnSpeechOn ? kEdtSpeechOn : kEdtSpeechOff);
        return true;
      // The standard phrases are written to the controls only; they reach the settings when the
      // page's values are collected.
      case kBtnSpeechOnUnDo:
        win32::SetControlText(hwnd(), kEdtSpeechOn, kSpeechOnStandard);
        return true;
      case kBtnSpeechOffUnDo:
        win32::SetControlText(hwnd(), kEdtSpeechOff, kSpeechOffStandard);
        return true;
      default:
        return SettingsPage::OnCommand(id, code);
    }
  }

 private:
  // Enables the file controls or the speech controls of each group box. Only the file radio is
  // read; SoundSourceDependents turns its checked state into the two enable flags.
  void ApplySources() {
    const struct {
      int fileRadio;
      std::initializer_list<int> file;
      std::initializer_list<int> speech;
    } groups[] = {
        {kRbFileOn, {kEdtMusicPath, kBtnMusic, kBtnSound, kBtnSoundStop},
         {kEdtSpeechOn, kBtnSpeechOn, kBtnSpeechOnUnDo}},
        {kRbFileOff, {kEdtMusicPath2, kBtnMusic2, kBtnSound2, kBtnSoundStop2},
         {kEdtSpeechOff, kBtnSpeechOff, kBtnSpeechOffUnDo}},
    };
    // The two groups are independent; changing one radio re-applies both.
    for (const auto& group : groups) {
      // The speech radio's own state never enters here; only the file radio's checked state is
      // passed on.
      const SoundSourceControls state = SoundSourceDependents(win32::IsChecked(hwnd(), group.fileRadio));
      for (int id : group.file) win32::EnableControl(hwnd(), id, state.fileControlsEnabled);
      for (int id : group.speech) win32::EnableControl(hwnd(), id, state.speechControlsEnabled);
    }
  }

  // A value shows the hint at that top edge, on top of the z-order and at its creation size
  // (SWP_NOSIZE). nullopt hides it.
  void ShowHint(std::optional<int> top) {
    if (top) {
      ::SetWindowPos(hint_, HWND_TOP, kHintLeft, *top, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    } else {
      ::ShowWindow(hint_, SW_HIDE);
    }
  }

  // Hides the hint before speaking. UpdateWindow then paints the parent's pending areas at once,
  // so the area the hint covered is redrawn before the speech call runs.
  void SpeechTest(int field) {
    ShowHint(std::nullopt);
    ::UpdateWindow(::GetParent(hwnd()));
    // Without a prompt service nothing is spoken at all, not even without an error message.
    if (services_.prompts == nullptr) return;
    // A missing speech function is reported as a library error instead of being skipped silently.
    if (!services_.speakSync) {
      services_.prompts->Show(MessageKind::kError, kSpeechLibraryError);
      return;
    }
    // Speaks the field's current text, which may differ from the stored phrase.
    const int code = services_.speakSync(win32::ControlText(hwnd(), field));
    // Without an error-text function an empty string is passed along with the code.
    const std::string errorText = services_.speechErrorText ? services_.speechErrorText(code) : "";
    // SpeechTestErrorMessage decides whether the code is an error; nullopt shows nothing.
    if (const auto message = SpeechTestErrorMessage(code, errorText)) {
      services_.prompts->Show(MessageKind::kError, *message);
    }
  }

  // Borrowed, as on the constructor.
  const PageServices& services_;
  // The hint is a child of the page window, so Windows destroys it together with the page.
  HWND hint_ = nullptr;
};

// Dialup page: adds a check on the wait-time field when it loses focus.
class DialupPage final : public SettingsPage {
 public:
  // services_ is borrowed, so PageServices must outlive the page.
  DialupPage(SettingsDraft& draft, const PageServices& services)
      : SettingsPage(kDialup, draft), services_(services) {}

 protected:
  // Only kSpnTime losing focus is handled here; everything else goes to the base page.
  bool OnCommand(int id, int code) override {
    if (id != kSpnTime || code != EN_KILLFOCUS) return SettingsPage::OnCommand(id, code);
    // GuardWaitTime returns a replacement text only when the typed value must be reset; otherwise
    // the field is left as typed.
    if (const auto reset = GuardWaitTime(win32::ControlText(hwnd(), kSpnTime))) {
      // Writes the replacement into the field.
      win32::SetControlText(hwnd(), kSpnTime, *reset);
      // Back to the field, unless the focus left the page (Cancel, another page).
      const HWND next = ::GetFocus();
      // Focus goes back to the field only if it moved to another control inside this page. A null
      // focus, or one outside the page, is left alone.
      if (next != nullptr && ::IsChild(hwnd(), next)) ::SetFocus(::GetDlgItem(hwnd(), kSpnTime));
    }
    // Every focus loss of kSpnTime counts as handled, reset or not.
    return true;
  }

 private:
  const PageServices& services_;
};

// Mouse page: fills both combos with the action list and restores the default pair on request.
class MousePage final : public SettingsPage {
 public:
  explicit MousePage(SettingsDraft& draft) : SettingsPage(kMouse, draft) {}

 protected:
  // Items are added before the base OnInit, so they exist by the time anything sets a combo index.
  void OnInit() override {
    for (int id : {kCboRightBtn, kCboLeftBtn}) {
      // Both combos get the same list in the same order, so one index means the same action in
      // either.
      for (const std::string_view entry : MouseActions()) win32::AddComboItem(hwnd(), id, entry);
    }
    SettingsPage::OnInit();
  }

  // Only the default button is handled here; everything else goes to the base page.
  bool OnCommand(int id, int code) override {
    if (id != kBtnDefaultMouse || code != BN_CLICKED) return SettingsPage::OnCommand(id, code);
    // Sets the combo selections only; the settings follow when the values are collected.
    win32::SetComboIndex(hwnd(), kCboRightBtn, kDefaultRightButton);
    win32::SetComboIndex(hwnd(), kCboLeftBtn, kDefaultLeftButton);
    // Returning true marks the click as handled.
    return true;
  }
};

}  // namespace

// Every page holds references to draft and services, so both must outlive the returned pages.
std::vector<std::unique_ptr<SettingsPage>> MakeGeneralPages(SettingsDraft& draft,
                                                            const PageServices& services) {
  // The pages are pushed in a fixed order: Proxy, Music, MailSoft, Dialup, Mouse.
  std::vector<std::unique_ptr<SettingsPage>> pages;
  pages.push_back(std::make_unique<ProxyPage>(draft, services));
  pages.push_back(std::make_unique<MusicPage>(draft, services));
  // MailSoft uses the base class directly, since its table alone describes it.
  pages.push_back(std::make_unique<SettingsPage>(kMailSoft, draft));
  pages.push_back(std::make_unique<DialupPage>(draft, services));
  // MousePage never uses services, so it is not given them.
  pages.push_back(std::make_unique<MousePage>(draft));
  // The caller takes ownership of the pages through the returned unique_ptrs.
  return pages;
}

}  // namespace pelimo
