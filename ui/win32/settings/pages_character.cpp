// Pages under "キャラクター": Chara, Fukidasi, FukidasiMsg, fukidasiColor (with the balloon
// preview, drawn by the balloon's own markup label).
#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>

#include "core/settings/pages/page_rules.h"
#include "platform/win32/handles.h"
#include "ui/win32/base/controls.h"
#include "ui/win32/label/markup_label.h"
#include "ui/win32/settings/settings_pages.h"
#include "platform/win32/wide.h"

namespace pelimo {
namespace {

using win32::ControlKind;
using win32::ControlSpec;
using A = AppSettings;

// ---- Chara
constexpr ControlSpec kCharaControls[] = {
    {ControlKind::kCheckBox, kChkMostTop, "キャラクターを常に手前に表示する", {16, 28, 424, 48}},
    // Room for a third line: in a wider font than ours the first wraps instead of being cut.
    {ControlKind::kLabel, 0,
     "キャラクターを常に手前に表示したいときにチェックを入れてください。\r\n"
     "チェックを外すと、一番後ろに表示されます。",
     {28, 52, 434, 106}},
    {ControlKind::kCheckBox, kChkMostTopFukidasi, "吹きだしが表示した時は、一番後ろに表示する", {16, 116, 424, 136}},
    {ControlKind::kLabel, 0, "キャラクターの透明度", {16, 154, 424, 172}},
    {ControlKind::kTrackBar, kAlphaBar, "", {24, 176, 400, 210}},
    {ControlKind::kLabel, 0, "0 %", {24, 212, 80, 230}},
    {ControlKind::kLabel, 0, "100 %", {352, 212, 410, 230}},
    {ControlKind::kLabel, 0, "Windows7/Vista/2000/XPのみキャラクターを透明化することができます", {16, 238, 424, 274}},
};
// Pairs each control of the page with the AppSettings field it edits.
constexpr win32::Binding<A> kCharaApp[] = {
    win32::BindCheck(kChkMostTop, &A::MostTop),
    win32::BindCheck(kChkMostTopFukidasi, &A::MostTopFukidasi),
    win32::BindTrackBar(kAlphaBar, &A::AlphaLevel),
};
// The controls' names paired with their ids, for lookups by name.
constexpr NamedControl kCharaNames[] = {{"chkMostTop", kChkMostTop},
                                        {"chkMostTopFukidasi", kChkMostTopFukidasi},
                                        {"AlphaBar", kAlphaBar}};
// Page "Chara": its controls, AppSettings bindings and names. It has no bindings to draft-only
// fields.
constexpr PageTable kChara{"Chara", "キャラクター", kCharaControls, kCharaApp, {}, kCharaNames, {}};

// Keeps the balloon-behind checkbox tied to always-on-top, and previews the transparency slider on
// the character through the page services.
class CharaPage final : public SettingsPage {
 public:
  CharaPage(SettingsDraft& draft, const PageServices& services)
      : SettingsPage(kChara, draft), services_(services) {}

  void Fill() override {
    SettingsPage::Fill();
    // Filling only enables; a stored choice stays as stored.
    win32::EnableControl(hwnd(), kChkMostTopFukidasi, !win32::IsChecked(hwnd(), kChkMostTop));
  }

 protected:
  bool OnCommand(int id, int code) override {
    // Every other control, and any notification of this checkbox other than a click, goes to the
    // base page.
    if (id != kChkMostTop || code != BN_CLICKED) return SettingsPage::OnCommand(id, code);
    // MostTopDependents takes both boxes' states and decides whether the balloon-behind box is
    // checked and enabled. Unlike Fill, a click can also change that box's check.
    const MostTopControls state = MostTopDependents(win32::IsChecked(hwnd(), kChkMostTop),
                                                    win32::IsChecked(hwnd(), kChkMostTopFukidasi));
    win32::SetChecked(hwnd(), kChkMostTopFukidasi, state.balloonBehindChecked);
    win32::EnableControl(hwnd(), kChkMostTopFukidasi, state.balloonBehindEnabled);
    return true;
  }

  void OnInit() override {
    // A range of 0 to 250 with a tick every 25 gives eleven ticks. The arrow keys move the thumb
    // by 24.
    const HWND bar = ::GetDlgItem(hwnd(), kAlphaBar);
    ::SendMessageW(bar, TBM_SETRANGE, FALSE, MAKELPARAM(0, 250));
    ::SendMessageW(bar, TBM_SETTICFREQ, 25, 0);
    ::SendMessageW(bar, TBM_SETLINESIZE, 0, 24);
    SettingsPage::OnInit();
  }
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override {
    if (message == WM_HSCROLL && reinterpret_cast<HWND>(lparam) == ::GetDlgItem(hwnd(), kAlphaBar)) {
      // The character shows the transparency while the slider moves; closing the dialog puts
      // the stored one back.
      if (services_.previewOpacity) {
        // The position is inverted: position 0 previews opacity 255, and position 250 previews
        // opacity 5.
        services_.previewOpacity(255 - win32::TrackBarPosition(hwnd(), kAlphaBar));
      }
      // The slider's scroll message ends here and is not passed to the base page.
      return 0;
    }
    return SettingsPage::HandleMessage(message, wparam, lparam);
  }

 private:
  // A reference, so the services must outlive the page.
  const PageServices& services_;
};

// ---- Fukidasi
constexpr ControlSpec kFukidasiControls[] = {
    {ControlKind::kCheckBox, kChkKenmei, "メールの件名 && 送信者を短く表示する", {16, 26, 424, 46}},
    // What shortening does, shown while single messages are listed (filled in OnInit).
    {ControlKind::kLabel, kPnlScroll, "", {32, 48, 424, 162}, SS_SUNKEN},
    {ControlKind::kCheckBox, kChkKensu, "吹き出しに、件名・送信者名を表示せずに、件数だけ表示する", {16, 166, 424, 186}},
    {ControlKind::kCheckBox, kChkKensuALL, "すべてのアカウントの件数をまとめて表示する", {32, 188, 424, 208}},
    {ControlKind::kCheckBox, kChkNoMailFukidasi, "ソフト起動時に着信メールが無いときでも吹きだしに表示する", {16, 212, 424, 232}},
    {ControlKind::kCheckBox, kChkKidoku, "既読メールは吹きだしに表示しない", {16, 236, 424, 256}},
    {ControlKind::kLabel, 0, "メールソフトの設定に、「サーバーに残す」という設定をしている時、既読メールを吹きだしに表示しないようにします。", {32, 258, 424, 292}},
    {ControlKind::kLabel, 0, "※注意　一部サーバーでは、正常に動作しません", {32, 294, 424, 311}},
    {ControlKind::kLabel, 0, "例) Yahoo , Gmail , Hotmail なども正常に動作しません", {32, 313, 424, 330}},
    {ControlKind::kCheckBox, kChkDblTime, "キャラクターをダブルクリックした時の吹きだしの表示時間", {16, 336, 424, 356}},
    {ControlKind::kEdit, kEditDblTime, "", {32, 360, 86, 384}},
    {ControlKind::kUpDown, kUpDown, "", {0, 0, 0, 0}},
    {ControlKind::kLabel, 0, "秒", {90, 364, 120, 382}},
};
// The lines inside pnlScroll, in the panel's own coordinates: a long subject and a long
// address above the forms the balloon shortens them to.
constexpr ControlSpec kShorteningExample[] = {
    {ControlKind::kLabel, 0, "『？？？？？？』ダウンロード販売10%OFF期間限定キャンペーン", {6, 3, 386, 20}},
    {ControlKind::kLabel, 0, "↓", {6, 20, 386, 37}},
    {ControlKind::kLabel, 0, "『？？？？？？』ダウンロード販売10%OFF......", {6, 37, 386, 54}},
    {ControlKind::kLabel, 0, "??????????????????????????????@?????????.??.??", {6, 57, 386, 74}},
    {ControlKind::kLabel, 0, "↓", {6, 74, 386, 91}},
    {ControlKind::kLabel, 0, "????????????????????......", {6, 91, 386, 108}},
};
constexpr win32::Binding<A> kFukidasiApp[] = {
    win32::BindCheck(kChkKenmei, &A::Kenmei),
    win32::BindCheck(kChkKensu, &A::chkKensu),
    win32::BindCheck(kChkKensuALL, &A::chkKensuALL),
    win32::BindCheck(kChkNoMailFukidasi, &A::NoMailFukidasi),
    win32::BindCheck(kChkKidoku, &A::Kidoku),
    win32::BindCheck(kChkDblTime, &A::DblTimeFG),
};
// The double-click time is kept in the draft as the edit's text, not as a number in AppSettings.
constexpr win32::Binding<SettingsDraft> kFukidasiDraft[] = {
    win32::BindText(kEditDblTime, &SettingsDraft::dblTimeText),
};
constexpr NamedControl kFukidasiNames[] = {
    {"chkKenmei", kChkKenmei}, {"chkKensu", kChkKensu}, {"chkKensuALL", kChkKensuALL},
    {"chkNoMailFukidasi", kChkNoMailFukidasi}, {"chkKidoku", kChkKidoku},
    {"chkDblTime", kChkDblTime}, {"EditDblTime", kEditDblTime}, {"pnlScroll", kPnlScroll},
};
constexpr PageTable kFukidasi{"Fukidasi", "吹きだしの設定", kFukidasiControls, kFukidasiApp,
                              kFukidasiDraft, kFukidasiNames, {}};

// Shows or hides the shortening example and the all-accounts box according to count-only. It
// enables the double-click time edit and its spin control only while their checkbox is checked.
class FukidasiPage final : public SettingsPage {
 public:
  explicit FukidasiPage(SettingsDraft& draft) : SettingsPage(kFukidasi, draft) {}

  void Fill() override {
    SettingsPage::Fill();
    // Filling shows and enables; what is checked stays as stored.
    ShowCountOnly(CountOnlyDependents(win32::IsChecked(hwnd(), kChkKensu),
                                      win32::IsChecked(hwnd(), kChkKensuALL)));
    ApplyDblTime();
  }

 protected:
  void OnInit() override {
    ::SendDlgItemMessageW(hwnd(), kUpDown, UDM_SETRANGE32, 1, 60);
    // The example lines are created as children of pnlScroll, so hiding the panel hides them too.
    win32::CreateControls(::GetDlgItem(hwnd(), kPnlScroll), kShorteningExample);
    SettingsPage::OnInit();
  }

  bool OnCommand(int id, int code) override {
    // Only clicks are handled here; every other notification goes to the base page.
    if (code != BN_CLICKED) return SettingsPage::OnCommand(id, code);
    if (id == kChkKensu) {
      // A click on count-only can also change the all-accounts check. It then shows or hides the
      // example and that box.
      const CountOnlyControls state = CountOnlyDependents(win32::IsChecked(hwnd(), kChkKensu),
                                                          win32::IsChecked(hwnd(), kChkKensuALL));
      win32::SetChecked(hwnd(), kChkKensuALL, state.allAccountsChecked);
      ShowCountOnly(state);
      return true;
    }
    if (id == kChkDblTime) {
      ApplyDblTime();
      return true;
    }
    return SettingsPage::OnCommand(id, code);
  }

 private:
  void ShowCountOnly(const CountOnlyControls& state) {
    ::ShowWindow(::GetDlgItem(hwnd(), kPnlScroll), state.exampleVisible ? SW_SHOW : SW_HIDE);
    ::ShowWindow(::GetDlgItem(hwnd(), kChkKensuALL), state.allAccountsVisible ? SW_SHOW : SW_HIDE);
  }

  // Called from Fill and from each click of chkDblTime, so the edit and spin control follow the
  // box both when stored settings arrive and when the user changes it.
  void ApplyDblTime() {
    const bool enabled = win32::IsChecked(hwnd(), kChkDblTime);
    win32::EnableControl(hwnd(), kEditDblTime, enabled);
    win32::EnableControl(hwnd(), kUpDown, enabled);
  }
};

// ---- FukidasiMsg
constexpr ControlSpec kFukidasiMsgControls[] = {
    {ControlKind::kGroupBox, 0, "着信メールが無いとき", {10, 22, 430, 94}},
    {ControlKind::kLabel, 0, "着信メールはありません", {22, 42, 326, 60}},
    {ControlKind::kEdit, kEdtNoMail, "", {22, 62, 326, 86}},
    {ControlKind::kButton, kBtnNoMailDefault, "標準に戻す", {332, 62, 422, 86}},
    {ControlKind::kGroupBox, 0, "既読メールがあるとき", {10, 98, 430, 170}},
    {ControlKind::kLabel, 0, "既読メールが、%d 通あります", {22, 118, 326, 136}},
    {ControlKind::kLabel, 0, "件数は、%d", {332, 118, 422, 136}},
    {ControlKind::kEdit, kEdtAnyMail, "", {22, 138, 326, 162}},
    {ControlKind::kButton, kBtnAnyMailDefault, "標準に戻す", {332, 138, 422, 162}},
    {ControlKind::kGroupBox, 0, "最新バージョンが公開されたとき", {10, 174, 430, 278}},
    {ControlKind::kLabel, 0, "最新バージョンが公開されました", {22, 194, 326, 212}},
    {ControlKind::kEdit, kEdtVerUp, "", {22, 214, 326, 238}},
    {ControlKind::kButton, kBtnVerUpDefault, "標準に戻す", {332, 214, 422, 238}},
    {ControlKind::kLabel, 0, "空白にすると、バージョンアップのお知らせを非表示にする事ができます", {22, 240, 426, 274}},
    {ControlKind::kGroupBox, 0, "件名・送信者を表示しないとき", {10, 282, 430, 354}},
    {ControlKind::kLabel, 0, "メールが、%d 通届いています", {22, 302, 326, 320}},
    {ControlKind::kLabel, 0, "件数は、%d", {332, 302, 422, 320}},
    {ControlKind::kEdit, kEdtNonKenmei, "", {22, 322, 326, 346}},
    {ControlKind::kButton, kBtnNonKenmeiDefault, "標準に戻す", {332, 322, 422, 346}},
};
constexpr win32::Binding<A> kFukidasiMsgApp[] = {
    win32::BindText(kEdtNoMail, &A::msgNoMail),
    win32::BindText(kEdtAnyMail, &A::msgAnyMail),
    win32::BindText(kEdtVerUp, &A::msgVerUp),
    win32::BindText(kEdtNonKenmei, &A::msgNonKenmei),
};
constexpr NamedControl kFukidasiMsgNames[] = {
    {"edtNoMail", kEdtNoMail}, {"edtAnyMail", kEdtAnyMail}, {"edtVerUp", kEdtVerUp},
    {"edtNonKenmei", kEdtNonKenmei},
};
constexpr PageTable kFukidasiMsg{"FukidasiMsg", "吹きだしメッセージ", kFukidasiMsgControls,
                                 kFukidasiMsgApp, {}, kFukidasiMsgNames, {}};

// Puts the standard text back into a message edit when that edit's restore button is clicked.
class FukidasiMsgPage final : public SettingsPage {
 public:
  explicit FukidasiMsgPage(SettingsDraft& draft) : SettingsPage(kFukidasiMsg, draft) {}

 protected:
  bool OnCommand(int id, int code) override {
    // The restore buttons, in the order of BalloonMessageDefaults().
    constexpr struct {
      int button;
      int field;
    } kRestore[] = {{kBtnNoMailDefault, kEdtNoMail},
                    {kBtnAnyMailDefault, kEdtAnyMail},
                    {kBtnVerUpDefault, kEdtVerUp},
                    {kBtnNonKenmeiDefault, kEdtNonKenmei}};
    if (code == BN_CLICKED) {
      // The matching row's position i selects the default text, so kRestore must stay in the order
      // of BalloonMessageDefaults(). For example, the third button, kBtnVerUpDefault, takes entry
      // 2.
      for (std::size_t i = 0; i < std::size(kRestore); ++i) {
        if (kRestore[i].button != id) continue;
        win32::SetControlText(hwnd(), kRestore[i].field, BalloonMessageDefaults()[i].standardText);
        return true;
      }
    }
    return SettingsPage::OnCommand(id, code);
  }
};

// ---- fukidasiColor
constexpr RECT kPreviewShape{16, 44, 420, 150};

// The page paints the balloon's shape into kPreviewShape, and the sample text sits in a markup
// label placed over it.
constexpr ControlSpec kColorControls[] = {
    {ControlKind::kLabel, 0, "吹きだしの色サンプル", {16, 24, 300, 42}},
    {ControlKind::kButton, kBtnHaikei, "吹きだしの背景色", {16, 160, 160, 186}},
    {ControlKind::kButton, kBtnMoji, "吹きだしの文字色", {166, 160, 310, 186}},
    {ControlKind::kComboList, kCboColor, "", {316, 161, 420, 185}},
    {ControlKind::kLabel, 0, "フォント名", {16, 196, 200, 214}},
    {ControlKind::kListBox, kLstFontName, "", {16, 216, 420, 318}},
    // The balloon has one text size; this list stays hidden and stores nothing.
    {ControlKind::kLabel, kLblFontSize, "フォントサイズ", {316, 196, 420, 214}},
    {ControlKind::kComboList, kCboFontSize, "", {316, 216, 420, 240}},
    {ControlKind::kCheckBox, kChkTrans, "背景を透明にする（Windows7,Vista,XP,2000のみ）", {16, 326, 424, 346}},
    {ControlKind::kCheckBox, kChkAnime, "吹きだしをアニメーション化する（Windows7,Vista,XP,2000のみ）", {16, 350, 424, 370}},
};
constexpr win32::Binding<A> kColorApp[] = {
    win32::BindCheck(kChkTrans, &A::Trans),
    win32::BindCheck(kChkAnime, &A::Anime),
};
constexpr NamedControl kColorNames[] = {
    {"btnHaikei", kBtnHaikei}, {"btnMoji", kBtnMoji}, {"cboColor", kCboColor},
    {"lstFontName", kLstFontName}, {"chkTrans", kChkTrans}, {"chkAnime", kChkAnime},
    {"lblFukidasi", kLblFukidasi},
};
constexpr PageTable kColor{"fukidasiColor", "吹きだしの色・フォント", kColorControls, kColorApp, {},
                           kColorNames, {}};

// A colour value of the settings as GDI takes it; system colours become their current RGB.
COLORREF ToColorRef(ColorValue value) {
  // A value whose top byte is 0x80 names a system colour by its low byte: 0x80000005 asks
  // GetSysColor(5). Any other value keeps only its low three bytes as RGB.
  if ((value & 0xFF000000u) == 0x80000000u) return ::GetSysColor(static_cast<int>(value & 0xFF));
  return static_cast<COLORREF>(value & 0x00FFFFFFu);
}

// Edits the balloon colours directly in the draft, picks the font from the services' font list,
// and keeps the preview's shape, colours and font in step.
class ColorPage final : public SettingsPage {
 public:
  ColorPage(SettingsDraft& draft, const PageServices& services)
      : SettingsPage(kColor, draft), services_(services) {}

  void Fill() override {
    SettingsPage::Fill();
    Repaint();
  }

  void Collect() override {
    SettingsPage::Collect();
    // The list was filled from services_.fonts in the same order, so the selection index maps into
    // that vector. With nothing selected, LB_GETCURSEL returns -1 and the stored font is cleared.
    const int index = static_cast<int>(::SendDlgItemMessageW(hwnd(), kLstFontName, LB_GETCURSEL, 0, 0));
    if (index >= 0 && static_cast<std::size_t>(index) < services_.fonts.size()) {
      draft().selectedFont = services_.fonts[static_cast<std::size_t>(index)];
    } else {
      draft().selectedFont.reset();
    }
  }

 protected:
  void OnInit() override {
    // The combo gets ColorPresets() in order, so a combo index is also a preset index.
    for (const ColorPreset& preset : ColorPresets()) win32::AddComboItem(hwnd(), kCboColor, preset.name);
    FillListBox(hwnd(), kLstFontName, services_.fonts);
    // The font list is filled once, when the dialog is made: an import later leaves its
    // selection as it is.
    SelectFont(draft().selectedFont);
    for (int id : {kLblFontSize, kCboFontSize}) ::ShowWindow(::GetDlgItem(hwnd(), id), SW_HIDE);
    // The label is placed 14 to the right of and 12 below the shape's corner, at 30, 56.
    preview_.Create(hwnd(), kPreviewShape.left + 14, kPreviewShape.top + 12, kLblFukidasi);
    // The preview shows the balloon's own icons, from the same resource.
    icons_ = win32::IconStrip::FromResource(::GetModuleHandleW(nullptr), win32::kBalloonIconsResource);
    preview_.SetIcons(&icons_);
    // The tick count picks one of the two samples.
    preview_.SetMarkup(PreviewSampleText(static_cast<unsigned>(::GetTickCount())));
    // Sets the preview font from the selection just made, or from the fallback when there is none.
    ApplyPreviewFont();
    SettingsPage::OnInit();
  }

  bool OnCommand(int id, int code) override {
    // Ids not listed here return false without reaching the base page.
    switch (id) {
      case kBtnHaikei:
      case kBtnMoji:
        // The colour dialog writes into the draft at once, since no binding collects these
        // colours.
        if (code == BN_CLICKED) ChooseColour(id == kBtnHaikei ? draft().values.app.BackColor
                                                              : draft().values.app.ForeColor);
        return true;
      case kCboColor:
        if (code == CBN_SELCHANGE) {
          const int index = win32::ComboIndex(hwnd(), kCboColor);
          // A preset replaces both colours. The combo itself has no binding, so Fill does not
          // reselect it.
          const auto presets = ColorPresets();
          if (index >= 0 && static_cast<std::size_t>(index) < presets.size()) {
            draft().values.app.BackColor = presets[static_cast<std::size_t>(index)].back;
            draft().values.app.ForeColor = presets[static_cast<std::size_t>(index)].fore;
            Repaint();
          }
        }
        return true;
      case kLstFontName:
        if (code == LBN_SELCHANGE) ApplyPreviewFont();
        return true;
      default:
        return false;
    }
  }

  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override {
    // Paints only the balloon's shape; the preview label draws the text on top of it.
    if (message == WM_PAINT) {
      PAINTSTRUCT paint;
      const HDC dc = ::BeginPaint(hwnd(), &paint);
      // The balloon's shape: a rounded rectangle in the balloon colour with a dark outline.
      win32::ScopedBrush fill(::CreateSolidBrush(ToColorRef(draft().values.app.BackColor)));
      win32::ScopedPen outline(::CreatePen(PS_SOLID, 1, RGB(64, 64, 64)));
      win32::ScopedSelectObject brushSelected(dc, fill.get());
      win32::ScopedSelectObject penSelected(dc, outline.get());
      ::RoundRect(dc, kPreviewShape.left, kPreviewShape.top, kPreviewShape.right,
                  kPreviewShape.bottom, 18, 18);
      ::EndPaint(hwnd(), &paint);
      return 0;
    }
    return SettingsPage::HandleMessage(message, wparam, lparam);
  }

 private:
  void SelectFont(const std::optional<std::string>& font) {
    int index = -1;
    // With no font, or no match, index stays -1 and LB_SETCURSEL clears the selection. If a name
    // appeared twice, the last match would win.
    for (std::size_t i = 0; font && i < services_.fonts.size(); ++i) {
      if (services_.fonts[i] == *font) index = static_cast<int>(i);
    }
    ::SendDlgItemMessageW(hwnd(), kLstFontName, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
  }

  void ApplyPreviewFont() {
    const int index = static_cast<int>(::SendDlgItemMessageW(hwnd(), kLstFontName, LB_GETCURSEL, 0, 0));
    // There are two fallbacks, both at size 12: kPreviewFallbackFontName when nothing valid is
    // selected, then MS UI Gothic when SetFont refuses the face.
    std::string face = kPreviewFallbackFontName;
    if (index >= 0 && static_cast<std::size_t>(index) < services_.fonts.size()) {
      face = services_.fonts[static_cast<std::size_t>(index)];
    }
    if (!preview_.SetFont(win32::ToWide(face), 12)) preview_.SetFont(L"MS UI Gothic", 12);
    Repaint();
  }

  void Repaint() {
    preview_.SetColours(ToColorRef(draft().values.app.ForeColor),
                        ToColorRef(draft().values.app.BackColor));
    ::InvalidateRect(hwnd(), nullptr, TRUE);
    // The page is invalidated to repaint the shape. The label, being its own window, is
    // invalidated separately once it exists.
    if (preview_.hwnd() != nullptr) ::InvalidateRect(preview_.hwnd(), nullptr, TRUE);
  }

  void ChooseColour(ColorValue& colour) {
    // Static, so the custom colours picked in the dialog stay for later calls during the process.
    static COLORREF custom[16] = {};
    CHOOSECOLORW choose{};
    choose.lStructSize = sizeof choose;
    choose.hwndOwner = hwnd();
    // The dialog opens on the current colour, with a system colour shown as its present RGB.
    choose.rgbResult = ToColorRef(colour);
    choose.lpCustColors = custom;
    choose.Flags = CC_RGBINIT | CC_FULLOPEN;
    if (::ChooseColorW(&choose)) {
      // Only RGB is stored back, so a system colour that is picked over becomes a fixed colour.
      colour = choose.rgbResult & 0x00FFFFFFu;
      Repaint();
    }
  }

  const PageServices& services_;
  win32::IconStrip icons_;
  win32::MarkupLabel preview_;
};

}  // namespace

// Returns one of two fixed markup samples: randomValue % 2 chooses, so 1001 gives the second.
const char* PreviewSampleText(unsigned randomValue) {
  static const char* const kSamples[] = {
      "<B><SUP>【アカウント】：自宅用</SUP></B><BR>"
      "<U>山田 花子 &lt;hanako@example.jp&gt;様</U><BR>"
      "<IMG src=\"idx:0\">    『週末のお出かけについて』",
      "<B><SUP>【アカウント】：自宅用</SUP></B><BR>"
      "<U>鈴木 一郎 &lt;ichiro@example.jp&gt;様</U><BR>"
      "<IMG src=\"idx:0\">    『来週の打ち合わせの件』",
  };
  return kSamples[randomValue % 2];
}

// Builds the four character pages in the order Chara, Fukidasi, FukidasiMsg, fukidasiColor.
// CharaPage and ColorPage keep a reference to services, so the services must outlive them.
std::vector<std::unique_ptr<SettingsPage>> MakeCharacterPages(SettingsDraft& draft,
                                                              const PageServices& services) {
  std::vector<std::unique_ptr<SettingsPage>> pages;
  pages.push_back(std::make_unique<CharaPage>(draft, services));
  pages.push_back(std::make_unique<FukidasiPage>(draft));
  pages.push_back(std::make_unique<FukidasiMsgPage>(draft));
  pages.push_back(std::make_unique<ColorPage>(draft, services));
  return pages;
}

}  // namespace pelimo
