// Pages under "その他" and the debug page: None, pass, Time, meiwaku, MailingList, himitu,
// Schedule, Debug.
#include <windows.h>
#include <commctrl.h>

#include "core/lists/reminder.h"
#include "core/settings/pages/data_files.h"
#include "core/settings/pages/reminder_editor.h"
#include "core/text/cp932.h"
#include "ui/win32/base/controls.h"
#include "ui/win32/base/japanese_font.h"
#include "ui/win32/base/text_control_extras.h"
#include "ui/win32/settings/entry_list_controls.h"
#include "ui/win32/settings/settings_pages.h"
#include "ui/win32/settings/sound_controls.h"
#include "platform/clock.h"
#include "platform/win32/system_time.h"
#include "platform/win32/wide.h"

namespace pelimo {
namespace {

using win32::ControlKind;
using win32::ControlSpec;
using A = AppSettings;

// ---- None: the "その他" node shows an empty page.
constexpr PageTable kNone{"None", "", {}, {}, {}, {}, {}};

// ---- pass
constexpr ControlSpec kPassControls[] = {
    {ControlKind::kCheckBox, kChkPassYoukyu, "各種設定画面を開いた時にパスワードを要求する", {16, 28, 424, 48}},
    {ControlKind::kLabel, 0, "パスワード", {32, 62, 120, 80}},
    {ControlKind::kPassword, kEdtPassYokyu, "", {124, 58, 330, 82}},
};
// The flag and the password text are both plain AppSettings members.
constexpr win32::Binding<A> kPassApp[] = {
    win32::BindCheck(kChkPassYoukyu, &A::OpenPassWord_FG),
    win32::BindText(kEdtPassYokyu, &A::OpenPassWord),
};
// Each pair links a name to a control id on this page.
constexpr NamedControl kPassNames[] = {{"chkPassYoukyu", kChkPassYoukyu},
                                       {"edtPassYokyu", kEdtPassYokyu}};
// The password page has no draft bindings and no up-down fields.
constexpr PageTable kPass{"pass", "個人情報保護", kPassControls, kPassApp, {}, kPassNames, {}};

// Adds masking and a hint to the password field.
class PassPage final : public SettingsPage {
 public:
  explicit PassPage(SettingsDraft& draft) : SettingsPage(kPass, draft) {}

 protected:
  // EM_SETPASSWORDCHAR makes the edit show '*' for each character typed.
  void OnInit() override {
    ::SendDlgItemMessageW(hwnd(), kEdtPassYokyu, EM_SETPASSWORDCHAR, L'*', 0);
    static constexpr Hint kHints[] = {
        {kChkPassYoukyu, "各種設定の画面を起動する前にパスワードを要求する"}};
    AddHints(hwnd(), kHints);
    // The base OnInit runs last, after the mask and hint are set.
    SettingsPage::OnInit();
  }
};

// ---- Time
constexpr ControlSpec kTimeControls[] = {
    {ControlKind::kLabel, 0, "この機能は、おまけ的なものなので、その点をご了承ください", {16, 26, 424, 44}},
    {ControlKind::kCheckBox, kChkTime, "ソフト起動時にPCの内部時計をなるべく最新の時間にする", {16, 52, 424, 72}},
    {ControlKind::kButton, kBtnNowTime, "今、時間を修正する", {32, 82, 200, 108}},
    {ControlKind::kMultiLineEdit, 0,
     "・インターネット上の時刻サービスに問い合わせて、PCの時計を日本時間に合わせます。\r\n"
     "・チェックを入れておくと、ソフトを起動して最初のメールチェックが終わった後に、一度だけ時計を合わせます。\r\n"
     "・「今、時間を修正する」を押すと、チェックの有無にかかわらず、すぐに時計を合わせます。\r\n"
     "・プロキシは、「プロキシの設定」に保存してある内容を使います。\r\n"
     "・PCの時計を変更する権限が無い場合は、時計は変わりません。",
     {16, 120, 420, 310}, ES_READONLY},
};
// Only the startup checkbox is stored; TimePage handles the button.
constexpr win32::Binding<A> kTimeApp[] = {win32::BindCheck(kChkTime, &A::PCTime)};
// The read-only explanation edit has id 0 and no name.
constexpr NamedControl kTimeNames[] = {{"chkTime", kChkTime}, {"btnNowTime", kBtnNowTime}};
// The Time page has no draft bindings and no up-down fields.
constexpr PageTable kTime{"Time", "時間設定", kTimeControls, kTimeApp, {}, kTimeNames, {}};

// ---- meiwaku
constexpr ControlSpec kMeiwakuControls[] = {
    {ControlKind::kCheckBox, kChkmeiwaku, "迷惑メールを削除する", {16, 24, 424, 44}},
    {ControlKind::kLabel, 0, "迷惑と思われる件名に含まれる文字を設定してください。", {16, 48, 424, 66}},
    {ControlKind::kLabel, 0, "一致するメールを完全に削除しますので、ご注意ください。", {16, 68, 424, 86}},
    {ControlKind::kListBox, kLstMeiwaku, "", {16, 92, 230, 262}},
    {ControlKind::kLabel, 0, "件名に含まれる文字", {238, 92, 424, 110}},
    {ControlKind::kEdit, kEdtMeiwaku, "", {238, 112, 420, 136}},
    {ControlKind::kButton, kBtnInsMeiwaku, "登録", {238, 142, 326, 168}},
    {ControlKind::kButton, kBtnDelMeiwaku, "削除", {332, 142, 420, 168}},
    // One word to a line: the two words are meant to be read, and typed, exactly as shown.
    {ControlKind::kLabel, 0, "基本的には、\r\n未承諾広告※\r\n末承諾広告※\r\nの２つを入れておくと便利です。", {238, 178, 424, 256}},
    {ControlKind::kCheckBox, kChkSaveToFile, "削除する時にファイルに残す（添付ファイル以外)", {16, 272, 424, 292}},
    {ControlKind::kButton, kBtnSave2File, "保存したSPAMの削除", {32, 298, 200, 324}},
    {ControlKind::kButton, kBtnOpen, "SPAMフォルダー", {206, 298, 340, 324}},
};
// Only the two checkboxes are bound. The word list goes through ListPage into
// SettingsDraft::meiwaku.
constexpr win32::Binding<A> kMeiwakuApp[] = {
    win32::BindCheck(kChkmeiwaku, &A::meiwaku),
    win32::BindCheck(kChkSaveToFile, &A::meiwakuSave2File),
};
// The three buttons are not named; ListPage and MeiwakuPage handle them.
constexpr NamedControl kMeiwakuNames[] = {
    {"chkmeiwaku", kChkmeiwaku}, {"lstMeiwaku", kLstMeiwaku}, {"edtMeiwaku", kEdtMeiwaku},
    {"chkSaveToFile", kChkSaveToFile},
};
// The spam page has no draft bindings and no up-down fields.
constexpr PageTable kMeiwaku{"meiwaku", "迷惑メール", kMeiwakuControls, kMeiwakuApp, {},
                             kMeiwakuNames, {}};

// ---- MailingList
constexpr ControlSpec kMailingListControls[] = {
    {ControlKind::kLabel, 0,
     "メーリングリストに登録されている方は、メーリングリストの返信先を\r\n入力して下さい。\r\n"
     "着信メール一覧が、詳細表示せずに該当するメールが来ると件数表\r\n示となります。",
     {16, 24, 424, 96}},
    {ControlKind::kListBox, kListBox, "", {16, 100, 230, 330}},
    {ControlKind::kLabel, 0, "返信先", {238, 100, 424, 118}},
    {ControlKind::kEdit, kEdtSendTo, "", {238, 120, 420, 144}},
    {ControlKind::kButton, kBtnINS, "登録", {238, 150, 326, 176}},
    {ControlKind::kButton, kBtnDEL, "削除", {332, 150, 420, 176}},
};
// Only the list box and the reply-to edit are named.
constexpr NamedControl kMailingListNames[] = {{"ListBox", kListBox}, {"edtSendTo", kEdtSendTo}};
// No bindings at all: the page's one value is its list, which ListPage keeps in
// SettingsDraft::sendTo.
constexpr PageTable kMailingList{"MailingList", "メーリングリストの設定", kMailingListControls, {},
                                 {}, kMailingListNames, {}};

// ---- himitu
constexpr ControlSpec kHimituControls[] = {
    {ControlKind::kLabel, 0,
     "吹きだしに表示したくない　または　表示したいメールアドレスを\r\n入力してください。\r\n"
     "該当するメールが来ると、設定した内容で知らせます。",
     {16, 22, 424, 74}},
    {ControlKind::kListBox, kHListBox, "", {16, 78, 230, 152}},
    {ControlKind::kLabel, 0, "メールアドレス", {238, 78, 424, 96}},
    {ControlKind::kEdit, kEdtHMail, "", {238, 98, 420, 122}},
    {ControlKind::kButton, kBtnHIns, "登録", {238, 126, 326, 150}},
    {ControlKind::kButton, kBtnHDel, "削除", {332, 126, 420, 150}},
    {ControlKind::kGroupBox, 0, "対象", {12, 156, 424, 218}},
    {ControlKind::kRadioFirst, kRbNaisyo, "該当するメールアドレスをナイショにする", {24, 174, 416, 192}},
    {ControlKind::kRadio, kRbNotNaisyo, "該当するメールアドレス以外をナイショにする", {24, 194, 416, 212}},
    {ControlKind::kGroupBox, 0, "知らせる方法", {12, 222, 424, 394}},
    {ControlKind::kRadioFirst, kRbNaisyoNamika, "「他にも何通か届いています」と表示してナイショメールを知らせる", {24, 240, 420, 258}},
    {ControlKind::kRadio, kRbNaisyoNanimo, "ナイショメールが来ても何も知らせない", {24, 260, 420, 278}},
    {ControlKind::kRadio, kRbNaisyoDokuji, "独自のメールに置き換えて、最後に表示するアカウントで知らせる", {24, 280, 420, 298}},
    {ControlKind::kLabel, 0, "送信者名", {40, 310, 140, 328}},
    {ControlKind::kEdit, kEdtNaisyoName, "", {144, 306, 416, 330}},
    {ControlKind::kLabel, 0, "メールアドレス", {40, 338, 140, 356}},
    {ControlKind::kEdit, kEdtNaisyoAdress, "", {144, 334, 416, 358}},
    {ControlKind::kLabel, 0, "件名", {40, 366, 140, 384}},
    {ControlKind::kEdit, kEdtNaisyoSubject, "", {144, 362, 416, 386}},
};
// Only the three replacement-mail fields are bound. The list and both radio groups are handled by
// HimituPage through the draft.
constexpr win32::Binding<A> kHimituApp[] = {
    win32::BindText(kEdtNaisyoName, &A::NaisyoNoDisp_Name),
    win32::BindText(kEdtNaisyoAdress, &A::NaisyoNoDisp_Address),
    win32::BindText(kEdtNaisyoSubject, &A::NaisyoNoDisp_Subject),
};
// The buttons and group boxes are not named.
constexpr NamedControl kHimituNames[] = {
    {"HListBox", kHListBox}, {"edtHMail", kEdtHMail}, {"rbNaisyo", kRbNaisyo},
    {"rbNotNaisyo", kRbNotNaisyo}, {"rbNaisyo_Namika", kRbNaisyoNamika},
    {"rbNaisyo_Nanimo", kRbNaisyoNanimo}, {"rbNaisyo_Dokuji", kRbNaisyoDokuji},
    {"edtNaisyo_Name", kEdtNaisyoName}, {"edtNaisyo_Adress", kEdtNaisyoAdress},
    {"edtNaisyo_Subject", kEdtNaisyoSubject},
};
// The secret-mail page has no draft bindings and no up-down fields.
constexpr PageTable kHimitu{"himitu", "ナイショ メール", kHimituControls, kHimituApp, {},
                            kHimituNames, {}};

// ---- Schedule
constexpr ControlSpec kScheduleControls[] = {
    {ControlKind::kCheckBox, kChkOsirase, "お知らせメッセージを使用しない", {16, 22, 424, 42}},
    {ControlKind::kLabel, 0, "お知らせ時刻　と　お知らせ内容", {16, 46, 424, 64}},
    {ControlKind::kLabel, 0, "お知らせ時刻", {16, 210, 108, 228}},
    {ControlKind::kComboList, kCboWeek, "", {232, 206, 420, 230}},
    {ControlKind::kLabel, 0, "お知らせ内容", {16, 236, 200, 254}},
    {ControlKind::kMultiLineEdit, kOsiraseMemo, "", {16, 256, 420, 314}},
    {ControlKind::kButton, kBtnOsiraseOK, "登録", {16, 318, 96, 342}},
    {ControlKind::kButton, kBtnOsiraseUpdate, "変更", {100, 318, 180, 342}},
    {ControlKind::kButton, kBtnOsiraseNG, "削除", {184, 318, 264, 342}},
    {ControlKind::kLabel, 0, "お知らせメッセージで鳴らす音", {16, 350, 424, 368}},
    {ControlKind::kEdit, kEdtMusicPath3, "", {16, 368, 270, 392}},
    {ControlKind::kButton, kBtnMusic3, "参照..", {274, 368, 326, 392}},
    {ControlKind::kButton, kBtnSound3, "再生", {330, 368, 372, 392}},
    {ControlKind::kButton, kBtnSoundStop3, "停止", {376, 368, 418, 392}},
};
// The reminder rows themselves go through SchedulePage and draft().schedule, not through a
// binding.
constexpr win32::Binding<A> kScheduleApp[] = {
    win32::BindCheck(kChkOsirase, &A::Schedule),
    win32::BindText(kEdtMusicPath3, &A::OsiraseMusic),
};
// kListView and kOsiraseDTP are named here but missing from kScheduleControls;
// SchedulePage::OnInit creates both windows itself.
constexpr NamedControl kScheduleNames[] = {
    {"ListView", kListView}, {"chkOsirase", kChkOsirase}, {"edtMusicPath3", kEdtMusicPath3},
    {"OsiraseDTP", kOsiraseDTP}, {"cboWeek", kCboWeek}, {"OsiraseMemo", kOsiraseMemo},
};
// The Schedule page has no draft bindings and no up-down fields.
constexpr PageTable kSchedule{"Schedule", "お知らせメッセージ", kScheduleControls, kScheduleApp, {},
                              kScheduleNames, {}};

// ---- Debug
constexpr ControlSpec kDebugControls[] = {
    {ControlKind::kMultiLineEdit, kMemoDebug, "", {16, 24, 420, 330},
     ES_READONLY | WS_HSCROLL | ES_AUTOHSCROLL},
    {ControlKind::kButton, kBtnErrorLog, "エラーログを表示", {16, 338, 180, 364}},
    {ControlKind::kButton, kBtnErrorLogDel, "エラーログを削除", {186, 338, 350, 364}},
};
// The log text comes from services at OnInit, so nothing is bound.
constexpr NamedControl kDebugNames[] = {{"MemoDebug", kMemoDebug}};
// The Debug page has no bindings, no draft bindings and no up-down fields.
constexpr PageTable kDebug{"Debug", "デバッグモード", kDebugControls, {}, {}, kDebugNames, {}};

// Passed to MeiwakuPage through ListPage, which adds them in OnInit.
constexpr Hint kMeiwakuHints[] = {
    {kChkSaveToFile, "ファイルは、PelimoをインストールしたフォルダーのSPAMの中にあります"},
    {kBtnOpen, "保存したSPAMフォルダーを開きます"},
};
// Passed to the plain ListPage built for the mailing-list page.
constexpr Hint kMailingListHints[] = {{kEdtSendTo, "メーリングリストの返信先です"}};

// The reminder list's columns keep their widths, so the day-code column (width 0) never
// shows. Its header tells the list, not the page, about a divider being dragged or
// double-clicked, and the list sizes a double-clicked column itself before it passes the
// news on: so the list's own window procedure refuses both, and Ctrl with the number pad's
// "+", which sizes every column to its contents.
constexpr UINT_PTR kFixedColumnsSubclassId = 1;

// Subclass procedure for the reminder list view; the subclass id is the only identifier it relies
// on.
LRESULT CALLBACK FixedColumnsProc(HWND list, UINT message, WPARAM wparam, LPARAM lparam,
                                  UINT_PTR, DWORD_PTR) {
  // Header notifications reach the list itself, not the page, so they are caught here.
  if (message == WM_NOTIFY) {
    const auto& header = *reinterpret_cast<const NMHDR*>(lparam);
    // Only notifications from this list's own header are filtered.
    if (header.hwndFrom == ListView_GetHeader(list) &&
        (header.code == HDN_BEGINTRACKW || header.code == HDN_BEGINTRACKA ||
         header.code == HDN_DIVIDERDBLCLICKW || header.code == HDN_DIVIDERDBLCLICKA)) {
      // For HDN_BEGINTRACK, returning TRUE keeps the divider from being dragged. Both the wide and
      // narrow codes are caught.
      return TRUE;
    }
  }
  // The high bit of GetKeyState (0x8000) means Ctrl is held down at the time of the key message.
  if (message == WM_KEYDOWN && wparam == VK_ADD && (::GetKeyState(VK_CONTROL) & 0x8000) != 0) {
    // The key is swallowed, so the list never sizes its columns.
    return 0;
  }
  // WM_NCDESTROY is the last message the window gets, so the subclass is removed here before
  // default handling.
  if (message == WM_NCDESTROY) ::RemoveWindowSubclass(list, FixedColumnsProc, kFixedColumnsSubclassId);
  // All other messages, and the ones let through above, go on to the list's normal procedure.
  return ::DefSubclassProc(list, message, wparam, lparam);
}

// A page whose list box holds one of the draft's lists, with its add field and buttons.
class ListPage : public SettingsPage {
 public:
  // rows picks which of the draft's string lists the page edits. hints must stay alive as long as
  // the page, and the file's static Hint arrays do.
  ListPage(const PageTable& table, SettingsDraft& draft, const PageServices& services,
           EntryListControls list, std::vector<std::string> SettingsDraft::*rows,
           std::span<const Hint> hints)
      : SettingsPage(table, draft),
        services_(services),
        list_(std::move(list)),
        rows_(rows),
        hints_(hints) {}

  // Base bindings first, then the list box from the draft's row list.
  void Fill() override {
    SettingsPage::Fill();
    // The list box is filled from the draft's vector that rows_ points to.
    list_.Fill(hwnd(), draft().*rows_);
  }
  // Collect replaces the whole draft vector with the list's current rows.
  void Collect() override {
    SettingsPage::Collect();
    // Overwrites the vector rows_ points to with the list's current rows.
    draft().*rows_ = list_.Rows();
  }

 protected:
  // The hints are added before the base OnInit.
  void OnInit() override {
    AddHints(hwnd(), hints_);
    SettingsPage::OnInit();
  }

  // The list's controls get the first look. Prompts may be null here; it is passed as a pointer.
  bool OnCommand(int id, int code) override {
    return list_.OnCommand(hwnd(), id, code, services_.prompts) || SettingsPage::OnCommand(id, code);
  }

  // Protected so MeiwakuPage can reach the prompt and file services.
  const PageServices& services_;

 private:
  // Owns the list box, its add field and its two buttons for this page.
  EntryListControls list_;
  // Pointer to the SettingsDraft member that holds this page's rows.
  std::vector<std::string> SettingsDraft::*rows_;
  // A view of a static Hint array, not a copy.
  std::span<const Hint> hints_;
};

// The spam page: its word list, the archive switch that only counts while spam is deleted,
// and the two buttons on the archive folder.
class MeiwakuPage final : public ListPage {
 public:
  // The word list is kept in SettingsDraft::meiwaku, and its entries are checked as spam words.
  MeiwakuPage(SettingsDraft& draft, const PageServices& services)
      : ListPage(kMeiwaku, draft, services,
                 EntryListControls({kLstMeiwaku, kEdtMeiwaku, kBtnInsMeiwaku, kBtnDelMeiwaku},
                                   EntryList::Kind::kSpamWord, "件名に含まれる文字"),
                 &SettingsDraft::meiwaku, kMeiwakuHints) {}

  // After the base Fill has set chkmeiwaku, the archive checkbox is enabled only when deletion is
  // on.
  void Fill() override {
    ListPage::Fill();
    win32::EnableControl(hwnd(), kChkSaveToFile, win32::IsChecked(hwnd(), kChkmeiwaku));
  }

 protected:
  // Every code other than a click goes to ListPage first.
  bool OnCommand(int id, int code) override {
    if (code != BN_CLICKED) return ListPage::OnCommand(id, code);
    switch (id) {
      // Toggling deletion re-applies the same rule as Fill.
      case kChkmeiwaku:
        win32::EnableControl(hwnd(), kChkSaveToFile, win32::IsChecked(hwnd(), kChkmeiwaku));
        return true;
      case kBtnSave2File:
        // Both the prompt and file services are needed; without either, the click is still treated
        // as handled.
        if (services_.prompts != nullptr && services_.files != nullptr) {
          DeleteSavedSpam(*services_.prompts, *services_.files, services_.dataFolder);
        }
        return true;
      case kBtnOpen:
        // Opening the folder needs only the file service.
        if (services_.files != nullptr) OpenSpamFolder(*services_.files, services_.dataFolder);
        return true;
      default:
        // Any other click, such as the list's buttons, goes to ListPage.
        return ListPage::OnCommand(id, code);
    }
  }
};

// The secret-mail page: its list and the two radio groups, whose "none chosen" keeps the
// stored value.
class HimituPage final : public SettingsPage {
 public:
  // services_ is borrowed; list_ owns the address list's controls.
  HimituPage(SettingsDraft& draft, const PageServices& services)
      : SettingsPage(kHimitu, draft),
        services_(services),
        list_({kHListBox, kEdtHMail, kBtnHIns, kBtnHDel}, EntryList::Kind::kAddress,
              "メールアドレス") {}

  // The base bindings come first, then the list, then both radio groups from the draft's optional
  // choices.
  void Fill() override {
    SettingsPage::Fill();
    list_.Fill(hwnd(), draft().himitu);
    // Each radio group's selection is stored as an index into its id list.
    SetChoice({kRbNaisyo, kRbNotNaisyo}, draft().naisyoChoice);
    SetChoice({kRbNaisyoNamika, kRbNaisyoNanimo, kRbNaisyoDokuji}, draft().naisyoNoDispChoice);
  }
  // Collect writes all three values back to the draft, replacing what was there.
  void Collect() override {
    SettingsPage::Collect();
    draft().himitu = list_.Rows();
    // With no radio checked, Choice returns nullopt and the draft keeps no choice.
    draft().naisyoChoice = Choice({kRbNaisyo, kRbNotNaisyo});
    draft().naisyoNoDispChoice = Choice({kRbNaisyoNamika, kRbNaisyoNanimo, kRbNaisyoDokuji});
  }

 protected:
  // The address list gets the first look, as in ListPage.
  bool OnCommand(int id, int code) override {
    return list_.OnCommand(hwnd(), id, code, services_.prompts) || SettingsPage::OnCommand(id, code);
  }

 private:
  const PageServices& services_;
  EntryListControls list_;

  // Checks the button whose position equals chosen and clears the rest. With {A, B, C} and 1, B is
  // checked and A and C cleared; with nullopt nothing matches, so all are cleared.
  void SetChoice(std::initializer_list<int> ids, std::optional<int> chosen) {
    int index = 0;
    for (int id : ids) win32::SetChecked(hwnd(), id, chosen == index++);
  }
  // Returns the position of the first checked button, or nullopt when none is checked.
  std::optional<int> Choice(std::initializer_list<int> ids) {
    int index = 0;
    for (int id : ids) {
      if (win32::IsChecked(hwnd(), id)) return index;
      ++index;
    }
    return std::nullopt;
  }
};

// The reminder page: the rows live in a ReminderEditor, the list view only shows them.
class SchedulePage final : public SettingsPage {
 public:
  // editor_ starts empty; Fill loads it from the draft.
  SchedulePage(SettingsDraft& draft, const PageServices& services)
      : SettingsPage(kSchedule, draft), services_(services) {}

  // The editor loads the draft's lines before the list view is rebuilt from it.
  void Fill() override {
    SettingsPage::Fill();
    editor_.Load(draft().schedule);
    ShowRows();
  }

  // The draft's schedule is replaced with the editor's lines as they stand.
  void Collect() override {
    SettingsPage::Collect();
    draft().schedule = editor_.Lines();
  }

 protected:
  // Creates the list view and the time picker, which are not in the layout table, then fills the
  // day combo.
  void OnInit() override {
    // The static lambda runs InitCommonControlsEx once per process, before the first list view or
    // date picker window is created. Its result is not acted on.
    static const bool dateClasses = [] {
      INITCOMMONCONTROLSEX controls{sizeof controls, ICC_DATE_CLASSES | ICC_LISTVIEW_CLASSES};
      return ::InitCommonControlsEx(&controls) != FALSE;
    }();
    (void)dateClasses;
    // The list view spans x 16..420 and y 66..200, above the time row that starts at 206.
    const HWND list = ::CreateWindowExW(
        WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
        WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, 16,
        66, 404, 134, hwnd(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(kListView)),
        win32::ModuleInstance(), nullptr);
    ::SendMessageW(list, WM_SETFONT, reinterpret_cast<WPARAM>(win32::UiFont()), FALSE);
    // Full-row selection lets a click on any cell select the reminder.
    ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT);
    ::SetWindowSubclass(list, FixedColumnsProc, kFixedColumnsSubclassId, 0);
    static constexpr Hint kHints[] = {
        {kEdtMusicPath3, "お知らせメッセージで鳴らす音を入力してください"}};
    AddHints(hwnd(), kHints);
    // Time, day, the day code (width 0: never seen), the text.
    const struct {
      const wchar_t* title;
      int width;
    } columns[] = {{L"時刻", 50}, {L"日付", 60}, {L"日付記号", 0}, {L"お知らせ内容", 250}};
    // Columns are inserted in order, so each column's position equals its index.
    int index = 0;
    for (const auto& column : columns) {
      LVCOLUMNW c{};
      c.mask = LVCF_TEXT | LVCF_WIDTH;
      // LVCOLUMNW takes a non-const pointer; inserting a column only reads the title.
      c.pszText = const_cast<wchar_t*>(column.title);
      c.cx = column.width;
      ListView_InsertColumn(list, index++, &c);
    }

    // The picker shows a time with up/down arrows at x 110..226, between its label and the day
    // combo at 232.
    const HWND picker = ::CreateWindowExW(
        0, DATETIMEPICK_CLASSW, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | DTS_TIMEFORMAT | DTS_UPDOWN,
        110, 206, 116, 24, hwnd(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(kOsiraseDTP)),
        win32::ModuleInstance(), nullptr);
    ::SendMessageW(picker, WM_SETFONT, reinterpret_cast<WPARAM>(win32::UiFont()), FALSE);
    ::SendMessageW(picker, DTM_SETFORMATW, 0, reinterpret_cast<LPARAM>(kReminderPickerFormat));
    // The picker starts at the current time.
    const SYSTEMTIME now = win32::ToSystemTime(platform::Now());
    DateTime_SetSystemtime(picker, GDT_VALID, &now);

    // Example: for a choice ending in its code letter after padding spaces, substr drops the last
    // byte and the erase trims the spaces. A choice of only spaces and a letter becomes an empty
    // label, because npos + 1 wraps to 0.
    for (const std::string& choice : ReminderDayChoices()) {
      // The list shows only the day label: the code letter at byte 20 means nothing to the
      // user. Entries keep the order of the choices, so the index still names the code.
      std::string label = choice.substr(0, choice.size() - 1);
      // Removes the trailing padding spaces left after the code letter is cut off.
      label.erase(label.find_last_not_of(' ') + 1);
      win32::AddComboItem(hwnd(), kCboWeek, label);
    }
    // Reminders are written in Japanese: the text field starts with the IME on, in hiragana.
    win32::StartInHiragana(::GetDlgItem(hwnd(), kOsiraseMemo));
    // The day combo is set to its first entry after the base call.
    SettingsPage::OnInit();
    win32::SetComboIndex(hwnd(), kCboWeek, 0);
  }

  // The reminder's sound field is handled first, with the draft's OsiraseMusic string.
  bool OnCommand(int id, int code) override {
    if (HandleSoundField(hwnd(), id, code,
                         {kEdtMusicPath3, kBtnMusic3, kBtnSound3, kBtnSoundStop3,
                          SoundTestButton::kReminder},
                         services_, draft().values.app.OsiraseMusic)) {
      return true;
    }
    // Each editor action needs the prompt service, so without it these clicks go to the base page.
    if (code != BN_CLICKED || services_.prompts == nullptr) return SettingsPage::OnCommand(id, code);
    // Records whether the editor reports a change, so the list is rebuilt only then.
    bool changed = false;
    switch (id) {
      case kBtnOsiraseOK:
        // Add and Change read the picker, combo and memo through Input().
        changed = editor_.Add(Input(), *services_.prompts);
        break;
      case kBtnOsiraseUpdate:
        changed = editor_.Change(Input(), *services_.prompts);
        break;
      case kBtnOsiraseNG:
        // Delete acts on the editor's selected row and needs no input.
        changed = editor_.Delete(*services_.prompts);
        break;
      default:
        // Any other click goes to the base page.
        return SettingsPage::OnCommand(id, code);
    }
    // Only a change rebuilds the list and empties the memo. A refused entry keeps its text for the
    // user to correct.
    if (changed) {
      ShowRows();
      win32::SetControlText(hwnd(), kOsiraseMemo, "");
    }
    return true;
  }

  // Mirrors the user's list selection into the editor. While ShowRows is rebuilding, showing_
  // makes this ignore the list's own notifications.
  bool OnNotify(const NMHDR& header, LRESULT&) override {
    if (header.idFrom == kListView && header.code == LVN_ITEMCHANGED && !showing_) {
      // LVN_ITEMCHANGED carries an NMLISTVIEW whose first member is this NMHDR.
      const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
      // Only state changes are of interest; text or other changes are ignored.
      if ((change.uChanged & LVIF_STATE) == 0) return false;
      const bool nowSelected = (change.uNewState & LVIS_SELECTED) != 0;
      const bool wasSelected = (change.uOldState & LVIS_SELECTED) != 0;
      // A row that just became selected is loaded into the input controls.
      if (nowSelected && !wasSelected && change.iItem >= 0) {
        ShowSelected(static_cast<std::size_t>(change.iItem));
      } else if (!nowSelected && wasSelected &&
                 ListView_GetNextItem(header.hwndFrom, -1, LVNI_SELECTED) < 0) {
        // The editor's selection is cleared only when no row at all is left selected.
        editor_.ClearSelection();
      }
    }
    // Always false, so the notification is never treated as handled and the result is left as it
    // was.
    return false;
  }

 private:
  // Gathers the picker's hour and minute, the day index and the memo text into one ReminderInput.
  ReminderInput Input() const {
    SYSTEMTIME time{};
    DateTime_GetSystemtime(::GetDlgItem(hwnd(), kOsiraseDTP), &time);
    // With no day selected the combo returns a negative index, which becomes choice 0.
    const int day = win32::ComboIndex(hwnd(), kCboWeek);
    // Only hour and minute are taken from the picker; its date and seconds are ignored.
    return {{time.wHour, time.wMinute},
            day < 0 ? std::size_t{0} : static_cast<std::size_t>(day),
            win32::ControlText(hwnd(), kOsiraseMemo)};
  }

  // Copies the row the editor selects into the memo, picker and combo. If the editor returns
  // nothing, the controls are left unchanged.
  void ShowSelected(std::size_t index) {
    const auto shown = editor_.Select(index);
    if (!shown) return;
    win32::SetControlText(hwnd(), kOsiraseMemo, shown->text);
    // A row without a time leaves the picker as it is.
    if (shown->time) {
      const HWND picker = ::GetDlgItem(hwnd(), kOsiraseDTP);
      SYSTEMTIME time{};
      // The picker's current date is kept; only the hour and minute change, and the seconds are
      // zeroed.
      DateTime_GetSystemtime(picker, &time);
      time.wHour = static_cast<WORD>(shown->time->hour);
      time.wMinute = static_cast<WORD>(shown->time->minute);
      time.wSecond = 0;
      DateTime_SetSystemtime(picker, GDT_VALID, &time);
    }
    // The day combo follows the row's day choice, the same index Input() reads back.
    win32::SetComboIndex(hwnd(), kCboWeek, static_cast<int>(shown->dayChoice));
  }

  // Rebuilds every list row from the editor. showing_ brackets the rebuild so the selection set
  // here is not taken for a user's.
  void ShowRows() {
    showing_ = true;
    const HWND list = ::GetDlgItem(hwnd(), kListView);
    ListView_DeleteAllItems(list);
    int row = 0;
    for (const ReminderRow& r : editor_.rows()) {
      std::string shownText = r.text;
      for (char& c : shownText) {
        // Line breaks become spaces so each reminder fits on one list row.
        if (c == kReminderLineBreak) c = ' ';
      }
      // The cells follow the column order: time, day label, day code (width 0), text.
      InsertRow(list, row, {r.time, r.dayLabel, r.dayCode, shownText});
      // The editor's selected row is selected again and scrolled into view.
      if (editor_.selected() == static_cast<std::size_t>(row)) {
        ListView_SetItemState(list, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        ListView_EnsureVisible(list, row, FALSE);
      }
      ++row;
    }
    showing_ = false;
  }

  // The first cell inserts the item and the rest fill its subitems. Each text lives only for its
  // own call; the list view copies it.
  static void InsertRow(HWND list, int row, std::initializer_list<std::string> cells) {
    int column = 0;
    for (const auto& cell : cells) {
      std::wstring text = win32::ToWide(cell);
      // Column 0 creates the row; later cells need it to exist.
      if (column == 0) {
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.iItem = row;
        item.pszText = text.data();
        ListView_InsertItem(list, &item);
      } else {
        ListView_SetItemText(list, row, column, text.data());
      }
      ++column;
    }
  }

  // Borrowed, so PageServices must outlive the page.
  const PageServices& services_;
  // Holds the reminder rows and the selection; the list view only shows them.
  ReminderEditor editor_;
  bool showing_ = false;  // our own changes to the list are no user selection
};

// Time page: only the "set now" button needs code.
class TimePage final : public SettingsPage {
 public:
  TimePage(SettingsDraft& draft, const PageServices& services)
      : SettingsPage(kTime, draft), services_(services) {}

 protected:
  // Only a click on the set-now button is handled here; everything else goes to the base page.
  bool OnCommand(int id, int code) override {
    if (id != kBtnNowTime || code != BN_CLICKED) return SettingsPage::OnCommand(id, code);
    // The clock is set whether or not chkTime is checked.
    if (services_.setClockNow) {
      // Runs the clock service at once, whatever the startup checkbox says.
      services_.setClockNow();
    } else if (services_.prompts != nullptr) {
      // With no clock service, the user is told the feature isn't ready yet; with no prompt
      // service either, nothing happens.
      services_.prompts->Show(MessageKind::kInformation, "時刻合わせの機能はまだ準備中です");
    }
    // The click counts as handled in every case.
    return true;
  }

 private:
  const PageServices& services_;
};

// Debug page: shows the check log read-only, with a copy-all menu and the error-log buttons.
class DebugPage final : public SettingsPage {
 public:
  DebugPage(SettingsDraft& draft, const PageServices& services)
      : SettingsPage(kDebug, draft), services_(services) {}

 protected:
  // The base OnInit runs first, then the log is written into the memo.
  void OnInit() override {
    SettingsPage::OnInit();
    // The edit control wants CR LF between lines.
    std::string text;
    // Example: "a\nb" becomes "a\r\nb", while "a\r\nb" is left as it is, since its '\n' already
    // follows a '\r'.
    for (char c : services_.checkLog) {
      if (c == '\n' && (text.empty() || text.back() != '\r')) text += '\r';
      text += c;
    }
    // The converted log replaces whatever text the memo had.
    win32::SetControlText(hwnd(), kMemoDebug, text);
    // The log is read-only; its one menu entry copies all of it, so a user can paste the
    // whole log into a mail without selecting it first.
    static constexpr win32::MenuEntry kMenu[] = {{kCopyItem, "Copy(&C)"}};
    // The menu's command arrives at this page as kCopyItem.
    win32::ReplaceContextMenu(::GetDlgItem(hwnd(), kMemoDebug), hwnd(), kMenu);
  }

  // The copy command is checked by id alone, before any code test.
  bool OnCommand(int id, int code) override {
    // kCopyItem is matched whatever the notification code is.
    if (id == kCopyItem) {
      // Copies the memo's whole text, whatever is selected.
      win32::CopyTextToClipboard(hwnd(), win32::ControlText(hwnd(), kMemoDebug));
      return true;
    }
    // Both error-log buttons need the prompt and file services; without them the click goes to the
    // base page.
    if (code != BN_CLICKED || services_.prompts == nullptr || services_.files == nullptr) {
      return SettingsPage::OnCommand(id, code);
    }
    if (id == kBtnErrorLog) {
      // Shows the error log found in the data folder.
      ShowErrorLog(*services_.prompts, *services_.files, services_.dataFolder);
      return true;
    }
    if (id == kBtnErrorLogDel) {
      // Deletion is given both the program and data folders.
      DeleteErrorLogs(*services_.prompts, *services_.files, services_.programFolder,
                      services_.dataFolder);
      return true;
    }
    return SettingsPage::OnCommand(id, code);
  }

 private:
  const PageServices& services_;
};

}  // namespace

// Every page holds references to draft and services, so both must outlive the returned pages.
std::vector<std::unique_ptr<SettingsPage>> MakeOtherPages(SettingsDraft& draft,
                                                          const PageServices& services) {
  std::vector<std::unique_ptr<SettingsPage>> pages;
  // The empty "None" page uses the base class directly.
  pages.push_back(std::make_unique<SettingsPage>(kNone, draft));
  pages.push_back(std::make_unique<PassPage>(draft));
  pages.push_back(std::make_unique<TimePage>(draft, services));
  pages.push_back(std::make_unique<MeiwakuPage>(draft, services));
  // The mailing-list page needs no subclass: a ListPage over SettingsDraft::sendTo, holding
  // addresses, with its hints.
  pages.push_back(std::make_unique<ListPage>(
      kMailingList, draft, services,
      EntryListControls({kListBox, kEdtSendTo, kBtnINS, kBtnDEL}, EntryList::Kind::kAddress,
                        "返信先"),
      &SettingsDraft::sendTo, kMailingListHints));
  pages.push_back(std::make_unique<HimituPage>(draft, services));
  pages.push_back(std::make_unique<SchedulePage>(draft, services));
  pages.push_back(std::make_unique<DebugPage>(draft, services));
  // The caller takes ownership of the pages through the returned unique_ptrs.
  return pages;
}

}  // namespace pelimo
