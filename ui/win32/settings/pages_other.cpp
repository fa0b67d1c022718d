// Pages under "その他" and the debug page: None, pass, Time, meiwaku, MailingList, himitu,
// Schedule, Debug.
#include <windows.h>
#include <commctrl.h>

#include "core/lists/reminder.h"
#include "core/text/cp932.h"
#include "ui/win32/base/controls.h"
#include "ui/win32/base/japanese_font.h"
#include "ui/win32/settings/settings_pages.h"
#include "ui/win32/wide.h"

namespace pelimo {
namespace {

using win32::ControlKind;
using win32::ControlSpec;
using A = AppSettings;

// ---- None: the "その他" node shows an empty page.
constexpr PageTable kNone{"None", "", {}, {}, {}, {}, {}};

// ---- pass
constexpr ControlSpec kPassControls[] = {
    {ControlKind::CheckBox, kChkPassYoukyu, "各種設定画面を開いた時にパスワードを要求する", {16, 28, 424, 48}},
    {ControlKind::Label, 0, "パスワード", {32, 62, 120, 80}},
    {ControlKind::Password, kEdtPassYokyu, "", {124, 58, 330, 82}},
};
constexpr win32::Binding<A> kPassApp[] = {
    win32::BindCheck(kChkPassYoukyu, &A::OpenPassWord_FG),
    win32::BindText(kEdtPassYokyu, &A::OpenPassWord),
};
constexpr NamedControl kPassNames[] = {{"chkPassYoukyu", kChkPassYoukyu},
                                       {"edtPassYokyu", kEdtPassYokyu}};
constexpr PageTable kPass{"pass", "個人情報保護", kPassControls, kPassApp, {}, kPassNames, {}};

class PassPage final : public SettingsPage {
 public:
  explicit PassPage(SettingsDraft& draft) : SettingsPage(kPass, draft) {}

 protected:
  void OnInit() override {
    ::SendDlgItemMessageW(hwnd(), kEdtPassYokyu, EM_SETPASSWORDCHAR, L'*', 0);
    static constexpr Hint kHints[] = {
        {kChkPassYoukyu, "各種設定の画面を起動する前にパスワードを要求する"}};
    AddHints(hwnd(), kHints);
    SettingsPage::OnInit();
  }
};

// ---- Time
constexpr ControlSpec kTimeControls[] = {
    {ControlKind::Label, 0, "この機能は、おまけ的なものなので、その点をご了承ください", {16, 26, 424, 44}},
    {ControlKind::CheckBox, kChkTime, "ソフト起動時にPCの内部時計をなるべく最新の時間にする", {16, 52, 424, 72}},
    {ControlKind::Button, kBtnNowTime, "今、時間を修正する", {32, 82, 200, 108}},
};
constexpr win32::Binding<A> kTimeApp[] = {win32::BindCheck(kChkTime, &A::PCTime)};
constexpr NamedControl kTimeNames[] = {{"chkTime", kChkTime}, {"btnNowTime", kBtnNowTime}};
constexpr PageTable kTime{"Time", "時間設定", kTimeControls, kTimeApp, {}, kTimeNames, {}};

// ---- meiwaku
constexpr ControlSpec kMeiwakuControls[] = {
    {ControlKind::CheckBox, kChkmeiwaku, "迷惑メールを削除する", {16, 24, 424, 44}},
    {ControlKind::Label, 0, "迷惑と思われる件名に含まれる文字を設定してください。", {16, 48, 424, 66}},
    {ControlKind::Label, 0, "一致するメールを完全に削除しますので、ご注意ください。", {16, 68, 424, 86}},
    {ControlKind::ListBox, kLstMeiwaku, "", {16, 92, 250, 262}},
    {ControlKind::Label, 0, "件名に含まれる文字", {258, 92, 424, 110}},
    {ControlKind::Edit, kEdtMeiwaku, "", {258, 112, 420, 136}},
    {ControlKind::Button, kBtnInsMeiwaku, "登録", {258, 142, 334, 168}},
    {ControlKind::Button, kBtnDelMeiwaku, "削除", {340, 142, 416, 168}},
    {ControlKind::Label, 0, "基本的には、未承諾広告※ 末承諾広告※ の２つを入れておくと便利です。", {258, 176, 424, 244}},
    {ControlKind::CheckBox, kChkSaveToFile, "削除する時にファイルに残す（添付ファイル以外)", {16, 272, 424, 292}},
    {ControlKind::Button, kBtnSave2File, "保存したSPAMの削除", {32, 298, 200, 324}},
    {ControlKind::Button, kBtnOpen, "SPAMフォルダー", {206, 298, 340, 324}},
};
constexpr win32::Binding<A> kMeiwakuApp[] = {
    win32::BindCheck(kChkmeiwaku, &A::meiwaku),
    win32::BindCheck(kChkSaveToFile, &A::meiwakuSave2File),
};
constexpr NamedControl kMeiwakuNames[] = {
    {"chkmeiwaku", kChkmeiwaku}, {"lstMeiwaku", kLstMeiwaku}, {"edtMeiwaku", kEdtMeiwaku},
    {"chkSaveToFile", kChkSaveToFile},
};
constexpr PageTable kMeiwaku{"meiwaku", "迷惑メール", kMeiwakuControls, kMeiwakuApp, {},
                             kMeiwakuNames, {}};

// ---- MailingList
constexpr ControlSpec kMailingListControls[] = {
    {ControlKind::Label, 0, "メーリングリストに登録されている方は、メーリングリストの返信先を入力して下さい。", {16, 24, 424, 60}},
    {ControlKind::ListBox, kListBox, "", {16, 66, 250, 300}},
    {ControlKind::Label, 0, "返信先", {258, 66, 424, 84}},
    {ControlKind::Edit, kEdtSendTo, "", {258, 86, 420, 110}},
    {ControlKind::Button, kBtnINS, "登録", {258, 116, 334, 142}},
    {ControlKind::Button, kBtnDEL, "削除", {340, 116, 416, 142}},
};
constexpr NamedControl kMailingListNames[] = {{"ListBox", kListBox}, {"edtSendTo", kEdtSendTo}};
constexpr PageTable kMailingList{"MailingList", "メーリングリストの設定", kMailingListControls, {},
                                 {}, kMailingListNames, {}};

// ---- himitu
constexpr ControlSpec kHimituControls[] = {
    {ControlKind::Label, 0, "吹きだしに表示したくない　または　表示したいメールアドレスを入力してください。", {16, 22, 424, 58}},
    {ControlKind::ListBox, kHListBox, "", {16, 62, 250, 150}},
    {ControlKind::Label, 0, "メールアドレス", {258, 62, 424, 80}},
    {ControlKind::Edit, kEdtHMail, "", {258, 82, 420, 106}},
    {ControlKind::Button, kBtnHIns, "登録", {258, 112, 334, 138}},
    {ControlKind::Button, kBtnHDel, "削除", {340, 112, 416, 138}},
    {ControlKind::GroupBox, 0, "対象", {12, 154, 424, 206}},
    {ControlKind::RadioFirst, kRbNaisyo, "該当するメールアドレスをナイショにする", {24, 168, 416, 186}},
    {ControlKind::Radio, kRbNotNaisyo, "該当するメールアドレス以外をナイショにする", {24, 186, 416, 204}},
    {ControlKind::GroupBox, 0, "知らせる方法", {12, 208, 424, 372}},
    {ControlKind::RadioFirst, kRbNaisyoNamika, "「他にも何通か届いています」と表示してナイショメールを知らせる", {24, 224, 420, 242}},
    {ControlKind::Radio, kRbNaisyoNanimo, "ナイショメールが来ても何も知らせない", {24, 244, 420, 262}},
    {ControlKind::Radio, kRbNaisyoDokuji, "独自のメールに置き換えて、最後に表示するアカウントで知らせる", {24, 264, 420, 282}},
    {ControlKind::Label, 0, "送信者名", {40, 290, 140, 308}},
    {ControlKind::Edit, kEdtNaisyoName, "", {144, 286, 416, 310}},
    {ControlKind::Label, 0, "メールアドレス", {40, 318, 140, 336}},
    {ControlKind::Edit, kEdtNaisyoAdress, "", {144, 314, 416, 338}},
    {ControlKind::Label, 0, "件名", {40, 346, 140, 364}},
    {ControlKind::Edit, kEdtNaisyoSubject, "", {144, 342, 416, 366}},
};
constexpr win32::Binding<A> kHimituApp[] = {
    win32::BindText(kEdtNaisyoName, &A::NaisyoNoDisp_Name),
    win32::BindText(kEdtNaisyoAdress, &A::NaisyoNoDisp_Address),
    win32::BindText(kEdtNaisyoSubject, &A::NaisyoNoDisp_Subject),
};
constexpr NamedControl kHimituNames[] = {
    {"HListBox", kHListBox}, {"edtHMail", kEdtHMail}, {"rbNaisyo", kRbNaisyo},
    {"rbNotNaisyo", kRbNotNaisyo}, {"rbNaisyo_Namika", kRbNaisyoNamika},
    {"rbNaisyo_Nanimo", kRbNaisyoNanimo}, {"rbNaisyo_Dokuji", kRbNaisyoDokuji},
    {"edtNaisyo_Name", kEdtNaisyoName}, {"edtNaisyo_Adress", kEdtNaisyoAdress},
    {"edtNaisyo_Subject", kEdtNaisyoSubject},
};
constexpr PageTable kHimitu{"himitu", "ナイショ メール", kHimituControls, kHimituApp, {},
                            kHimituNames, {}};

// ---- Schedule
constexpr ControlSpec kScheduleControls[] = {
    {ControlKind::CheckBox, kChkOsirase, "お知らせメッセージを使用しない", {16, 24, 424, 44}},
    {ControlKind::Label, 0, "お知らせ時刻　と　お知らせ内容", {16, 50, 424, 68}},
    {ControlKind::Label, 0, "お知らせメッセージで鳴らす音", {16, 300, 424, 318}},
    {ControlKind::Edit, kEdtMusicPath3, "", {16, 320, 270, 344}},
    {ControlKind::Button, kBtnMusic3, "参照..", {274, 320, 326, 344}},
    {ControlKind::Button, kBtnSound3, "再生", {330, 320, 372, 344}},
    {ControlKind::Button, kBtnSoundStop3, "停止", {376, 320, 418, 344}},
};
constexpr win32::Binding<A> kScheduleApp[] = {
    win32::BindCheck(kChkOsirase, &A::Schedule),
    win32::BindText(kEdtMusicPath3, &A::OsiraseMusic),
};
constexpr NamedControl kScheduleNames[] = {
    {"ListView", kListView}, {"chkOsirase", kChkOsirase}, {"edtMusicPath3", kEdtMusicPath3},
};
constexpr PageTable kSchedule{"Schedule", "お知らせメッセージ", kScheduleControls, kScheduleApp, {},
                              kScheduleNames, {}};

// ---- Debug
constexpr ControlSpec kDebugControls[] = {
    {ControlKind::MultiLineEdit, kMemoDebug, "", {16, 24, 420, 330},
     ES_READONLY | WS_HSCROLL | ES_AUTOHSCROLL},
    {ControlKind::Button, kBtnErrorLog, "エラーログを表示", {16, 338, 180, 364}},
    {ControlKind::Button, kBtnErrorLogDel, "エラーログを削除", {186, 338, 350, 364}},
};
constexpr NamedControl kDebugNames[] = {{"MemoDebug", kMemoDebug}};
constexpr PageTable kDebug{"Debug", "デバッグモード", kDebugControls, {}, {}, kDebugNames, {}};

constexpr Hint kMeiwakuHints[] = {
    {kChkSaveToFile, "ファイルは、PelimoをインストールしたフォルダーのSPAMの中にあります"},
    {kBtnOpen, "保存したSPAMフォルダーを開きます"},
};
constexpr Hint kMailingListHints[] = {{kEdtSendTo, "メーリングリストの返信先です"}};

// A page whose list box holds one of the draft's lists.
class ListPage final : public SettingsPage {
 public:
  ListPage(const PageTable& table, SettingsDraft& draft, int listId,
           std::vector<std::string> SettingsDraft::*rows, std::span<const Hint> hints)
      : SettingsPage(table, draft), listId_(listId), rows_(rows), hints_(hints) {}

  void Fill() override {
    SettingsPage::Fill();
    FillListBox(hwnd(), listId_, draft().*rows_);
  }
  void Collect() override {
    SettingsPage::Collect();
    draft().*rows_ = ListBoxRows(hwnd(), listId_);
  }

 protected:
  void OnInit() override {
    AddHints(hwnd(), hints_);
    SettingsPage::OnInit();
  }

 private:
  int listId_;
  std::vector<std::string> SettingsDraft::*rows_;
  std::span<const Hint> hints_;
};

// The secret-mail page: its list and the two radio groups, whose "none chosen" keeps the
// stored value.
class HimituPage final : public SettingsPage {
 public:
  explicit HimituPage(SettingsDraft& draft) : SettingsPage(kHimitu, draft) {}

  void Fill() override {
    SettingsPage::Fill();
    FillListBox(hwnd(), kHListBox, draft().himitu);
    SetChoice({kRbNaisyo, kRbNotNaisyo}, draft().naisyoChoice);
    SetChoice({kRbNaisyoNamika, kRbNaisyoNanimo, kRbNaisyoDokuji}, draft().naisyoNoDispChoice);
  }
  void Collect() override {
    SettingsPage::Collect();
    draft().himitu = ListBoxRows(hwnd(), kHListBox);
    draft().naisyoChoice = Choice({kRbNaisyo, kRbNotNaisyo});
    draft().naisyoNoDispChoice = Choice({kRbNaisyoNamika, kRbNaisyoNanimo, kRbNaisyoDokuji});
  }

 private:
  void SetChoice(std::initializer_list<int> ids, std::optional<int> chosen) {
    int index = 0;
    for (int id : ids) win32::SetChecked(hwnd(), id, chosen == index++);
  }
  std::optional<int> Choice(std::initializer_list<int> ids) {
    int index = 0;
    for (int id : ids) {
      if (win32::IsChecked(hwnd(), id)) return index;
      ++index;
    }
    return std::nullopt;
  }
};

// The reminder list: one row per line of "Schedule.lst", read and written the dialog's way.
class SchedulePage final : public SettingsPage {
 public:
  explicit SchedulePage(SettingsDraft& draft) : SettingsPage(kSchedule, draft) {}

  void Fill() override {
    SettingsPage::Fill();
    const HWND list = ::GetDlgItem(hwnd(), kListView);
    ListView_DeleteAllItems(list);
    int row = 0;
    for (const auto& line : draft().schedule) {
      const ReminderFields fields = ParseReminderLine(line);
      const DayCodeInfo* day = FindDayCode(fields.dayCode);
      // A line whose code is no day code shows as every day and keeps its byte.
      const std::string label(day != nullptr ? day->label : DayCodes()[0].label);
      std::string shownText = fields.text;
      for (auto& c : shownText) {
        if (c == kReminderLineBreak) c = ' ';
      }
      InsertRow(list, row++, {fields.time, label, fields.dayCode, fields.text, shownText});
    }
  }

  void Collect() override {
    SettingsPage::Collect();
    const HWND list = ::GetDlgItem(hwnd(), kListView);
    std::vector<std::string> lines;
    const int count = ListView_GetItemCount(list);
    for (int row = 0; row < count; ++row) {
      lines.push_back(FormatReminderLine(Cell(list, row, 0), Cell(list, row, 2), Cell(list, row, 3)));
    }
    draft().schedule = std::move(lines);
  }

 protected:
  void OnInit() override {
    const HWND list = ::CreateWindowExW(
        WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
        WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, 16,
        70, 404, 220, hwnd(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(kListView)),
        win32::ModuleInstance(), nullptr);
    ::SendMessageW(list, WM_SETFONT, reinterpret_cast<WPARAM>(win32::UiFont()), FALSE);
    ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT);
    static constexpr Hint kHints[] = {
        {kEdtMusicPath3, "お知らせメッセージで鳴らす音を入力してください"}};
    AddHints(hwnd(), kHints);
    // Time, day, the hidden day code, the stored text (hidden), and the text as shown.
    const struct {
      const wchar_t* title;
      int width;
    } columns[] = {{L"時刻", 50}, {L"日付", 60}, {L"日付記号", 0}, {L"", 0}, {L"お知らせ内容", 270}};
    int index = 0;
    for (const auto& column : columns) {
      LVCOLUMNW c{};
      c.mask = LVCF_TEXT | LVCF_WIDTH;
      c.pszText = const_cast<wchar_t*>(column.title);
      c.cx = column.width;
      ListView_InsertColumn(list, index++, &c);
    }
    SettingsPage::OnInit();
  }

  bool OnNotify(const NMHDR& header, LRESULT& result) override {
    // The hidden columns stay hidden: their dividers cannot be dragged or double-clicked.
    if (header.code == HDN_BEGINTRACKW || header.code == HDN_BEGINTRACKA ||
        header.code == HDN_DIVIDERDBLCLICKW || header.code == HDN_DIVIDERDBLCLICKA) {
      result = TRUE;
      return true;
    }
    return false;
  }

 private:
  static void InsertRow(HWND list, int row, std::initializer_list<std::string> cells) {
    int column = 0;
    for (const auto& cell : cells) {
      std::wstring text = Wide(cell);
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
  static std::string Cell(HWND list, int row, int column) {
    std::wstring buffer(1024, L'\0');
    ListView_GetItemText(list, row, column, buffer.data(), static_cast<int>(buffer.size()));
    return Narrow(buffer.c_str());
  }
};

class DebugPage final : public SettingsPage {
 public:
  DebugPage(SettingsDraft& draft, const PageServices& services)
      : SettingsPage(kDebug, draft), services_(services) {}

 protected:
  void OnInit() override {
    SettingsPage::OnInit();
    // The edit control wants CR LF between lines.
    std::string text;
    for (char c : services_.checkLog) {
      if (c == '\n' && (text.empty() || text.back() != '\r')) text += '\r';
      text += c;
    }
    win32::SetControlText(hwnd(), kMemoDebug, text);
  }

 private:
  const PageServices& services_;
};

}  // namespace

std::vector<std::unique_ptr<SettingsPage>> MakeOtherPages(SettingsDraft& draft,
                                                          const PageServices& services) {
  std::vector<std::unique_ptr<SettingsPage>> pages;
  pages.push_back(std::make_unique<SettingsPage>(kNone, draft));
  pages.push_back(std::make_unique<PassPage>(draft));
  pages.push_back(std::make_unique<SettingsPage>(kTime, draft));
  pages.push_back(std::make_unique<ListPage>(kMeiwaku, draft, kLstMeiwaku, &SettingsDraft::meiwaku,
                                             kMeiwakuHints));
  pages.push_back(
      std::make_unique<ListPage>(kMailingList, draft, kListBox, &SettingsDraft::sendTo,
                                 kMailingListHints));
  pages.push_back(std::make_unique<HimituPage>(draft));
  pages.push_back(std::make_unique<SchedulePage>(draft));
  pages.push_back(std::make_unique<DebugPage>(draft, services));
  return pages;
}

}  // namespace pelimo
