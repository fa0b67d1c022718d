// The settings pages' own behaviour, driven through their real controls inside the dialog's
// modal loop: the dependent controls, the restore and test buttons, the field guard, the
// spam and error-log buttons on real files, and the pages as these handlers leave them.
#include <windows.h>
#include <commctrl.h>
#include <imm.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "core/files.h"
#include "core/lists/list_file.h"
#include "core/settings/pages/page_rules.h"
#include "core/settings/settings_file.h"
#include "core/text/ascii.h"
#include "core/text/cp932.h"
#include "tests/support/win32_files.h"
#include "tests/support/win32_registry.h"
#include "tests/win32/settei/settei_fixture.h"
#include "ui/win32/base/controls.h"
#include "ui/win32/base/text_control_extras.h"
#include "ui/win32/settings/account_page.h"
#include "ui/win32/settings/form_settei.h"
#include "ui/win32/settings/open_settings.h"
#include "platform/win32/wide.h"

namespace pelimo {
namespace {

using test::Click;
using test::Enabled;
using test::ReadFile;
using test::RunModal;
using test::Screenshot;
using test::Strings;
using test::Type;
using test::Visible;
using test::WriteFile;

// Runs each dialog on SetteiFixture's folders, named "pages" with the "program\\" subfolder, and
// adds clock and speech hooks that record instead of acting.
class SetteiPages : public test::SetteiFixture {
 protected:
  SetteiPages() : SetteiFixture("pages", "program\\") {
    // OK wants a wave file that exists.
    settings_.app.Sound = Sound("ok.wav");
  }

  // speakSync records each phrase and returns 105 for any phrase containing 'x', 0 otherwise;
  // speechErrorText turns 105 into a message and any other code into an empty string, so typing
  // "xx" produces exactly one shown error.
  SetteiHost Host() {
    SetteiHost host = SetteiFixture::Host();
    // Counts clock sets instead of changing the system time.
    host.setClockNow = [this] { ++clockSets_; };
    host.speakSync = [this](const std::string& phrase) {
      spoken_.push_back(phrase);
      return phrase.find('x') == std::string::npos ? 0 : 105;
    };
    host.speechErrorText = [](int code) { return code == 105 ? std::string("読めない文字です") : ""; };
    return host;
  }

  int clockSets_ = 0;
  Strings spoken_;
};

// Sets both the selected and the focused state, which the page handles as a user's choice of the
// row: the reminder tests read the fields straight afterwards.
void SelectReminder(HWND page, int row) {
  ListView_SetItemState(::GetDlgItem(page, kListView), row, LVIS_SELECTED | LVIS_FOCUSED,
                        LVIS_SELECTED | LVIS_FOCUSED);
}

// Starts from values that put each dependent control in a known state, then clicks the controlling
// box and checks that the dependent one follows, page by page.
TEST_F(SetteiPages, DependentControlsRestoreButtonsAndTests) {
  settings_.app.MostTop = 0;
  settings_.app.MostTopFukidasi = 1;
  settings_.app.chkKensu = 1;
  settings_.app.chkKensuALL = 1;
  settings_.app.meiwaku = 0;
  settings_.app.DblTimeFG = 0;
  settings_.app.SelectMusicOn = 0;
  TFormSettei dialog(Host());
  RunModal(dialog, [&] {
    const HWND chara = dialog.FindPage("Chara")->hwnd();
    EXPECT_TRUE(Enabled(chara, kChkMostTopFukidasi));
    // Ticking stay-on-top disables the balloon-on-top box and clears it; unticking enables it
    // again but does not tick it back.
    Click(chara, kChkMostTop);
    EXPECT_FALSE(Enabled(chara, kChkMostTopFukidasi));
    EXPECT_FALSE(win32::IsChecked(chara, kChkMostTopFukidasi));
    Click(chara, kChkMostTop);
    EXPECT_TRUE(Enabled(chara, kChkMostTopFukidasi));
    EXPECT_FALSE(win32::IsChecked(chara, kChkMostTopFukidasi));

    // Counts only: the "all accounts" box shows, the shortening example does not.
    const HWND balloon = dialog.FindPage("Fukidasi")->hwnd();
    EXPECT_TRUE(Visible(balloon, kChkKensuALL));
    EXPECT_FALSE(Visible(balloon, kPnlScroll));
    EXPECT_FALSE(Enabled(balloon, kEditDblTime));
    Click(balloon, kChkKensu);
    EXPECT_FALSE(Visible(balloon, kChkKensuALL));
    EXPECT_FALSE(win32::IsChecked(balloon, kChkKensuALL));
    EXPECT_TRUE(Visible(balloon, kPnlScroll));
    Click(balloon, kChkKensu);
    EXPECT_TRUE(Visible(balloon, kChkKensuALL));
    EXPECT_FALSE(win32::IsChecked(balloon, kChkKensuALL)) << "cleared for good, not hidden";
    EXPECT_FALSE(Visible(balloon, kPnlScroll));
    Click(balloon, kChkDblTime);
    EXPECT_TRUE(Enabled(balloon, kEditDblTime));

    const HWND spam = dialog.FindPage("meiwaku")->hwnd();
    EXPECT_FALSE(Enabled(spam, kChkSaveToFile));
    Click(spam, kChkmeiwaku);
    EXPECT_TRUE(Enabled(spam, kChkSaveToFile));

    const HWND music = dialog.FindPage("Music")->hwnd();
    EXPECT_TRUE(Enabled(music, kEdtMusicPath));
    EXPECT_FALSE(Enabled(music, kEdtSpeechOn));
    // Choosing speech disables the file path and its play button and enables the phrase field.
    Click(music, kRbSpeechOn);
    EXPECT_FALSE(Enabled(music, kEdtMusicPath));
    EXPECT_FALSE(Enabled(music, kBtnSound));
    EXPECT_TRUE(Enabled(music, kEdtSpeechOn));
    Type(music, kEdtSpeechOn, "");
    // The undo button refills an emptied phrase with the default one.
    Click(music, kBtnSpeechOnUnDo);
    EXPECT_EQ(win32::ControlText(music, kEdtSpeechOn), "めーるが とど^いて いま^す。");
    // The default phrase speaks with result 0 and shows nothing; "xx" returns 105, whose text is
    // shown under the page's fixed heading.
    Click(music, kBtnSpeechOn);
    Type(music, kEdtSpeechOn, "xx");
    Click(music, kBtnSpeechOn);
    EXPECT_EQ(spoken_, (Strings{"めーるが とど^いて いま^す。", "xx"}));
    EXPECT_EQ(prompts_.ShownTexts(),
              Strings{"入力した内容が正しくありません。\r\n\r\n原因)\r\n読めない文字です"});

    const HWND messages = dialog.FindPage("FukidasiMsg")->hwnd();
    Type(messages, kEdtAnyMail, "");
    // The default button restores the message with its %d count placeholder.
    Click(messages, kBtnAnyMailDefault);
    EXPECT_EQ(win32::ControlText(messages, kEdtAnyMail), "既読メールが、%d 通あります");

    const HWND mouse = dialog.FindPage("Mouse")->hwnd();
    win32::SetComboIndex(mouse, kCboRightBtn, 0);
    win32::SetComboIndex(mouse, kCboLeftBtn, 3);
    // The defaults are index 2 for the right button and 1 for the left, whatever was chosen
    // before.
    Click(mouse, kBtnDefaultMouse);
    EXPECT_EQ(win32::ComboIndex(mouse, kCboRightBtn), 2);
    EXPECT_EQ(win32::ComboIndex(mouse, kCboLeftBtn), 1);

    Click(dialog.FindPage("Time")->hwnd(), kBtnNowTime);
    // The now button calls the host's clock hook exactly once.
    EXPECT_EQ(clockSets_, 1);

    // The waiting time falls back to 0 when left with a number out of range.
    dialog.ShowPage("Dialup");
    const HWND dialup = dialog.FindPage("Dialup")->hwnd();
    ::SetFocus(::GetDlgItem(dialup, kSpnTime));
    // 121 is out of range: leaving the field resets it to "0" and sends the focus back to it.
    Type(dialup, kSpnTime, "121");
    ::SetFocus(::GetDlgItem(dialup, kChkSetuzoku));
    EXPECT_EQ(win32::ControlText(dialup, kSpnTime), "0");
    EXPECT_EQ(::GetFocus(), ::GetDlgItem(dialup, kSpnTime));
    ::SendMessageW(dialog.hwnd(), WM_COMMAND, IDCANCEL, 0);
  });
}

// Records each audio call as text, PlayWave with a "wave " prefix, so a case can compare whole
// call sequences.
class RecordingAudio : public AudioOutput {
 public:
  void PlayWave(const std::string& path) override { calls.push_back("wave " + path); }
  void StopWave() override { calls.push_back("stop wave"); }
  void SendCommand(const std::string& command) override { calls.push_back(command); }
  Strings calls;
};

// Each play and stop button works on its own field and its own media alias: the reminder's
// shares the mail sound's alias, the no-mail sound has the other.
TEST_F(SetteiPages, SoundButtonsPlayTheirOwnFieldUnderTheirAlias) {
  settings_.app.SelectMusicOn = 0;  // files chosen: their buttons are enabled
  settings_.app.SelectMusicOff = 0;
  // The extension decides the route: .mp3 in either case goes through media commands that close
  // the alias, open the file under it and play from 0; .WAV goes to PlayWave; .txt plays nothing.
  // Each stop sends the wave stop, then stop and close for the button's alias.
  const struct {
    const char* page;
    int field, play, stop;
    const char* path;
    Strings played;
    Strings stopped;
  } cases[] = {
      {"Music", kEdtMusicPath, kBtnSound, kBtnSoundStop, "C:\\snd\\ring.mp3",
       {"close audio1", "open \"C:\\snd\\ring.mp3\" alias audio1", "play audio1 from 0 notify"},
       {"stop wave", "stop audio1", "close audio1"}},
      {"Music", kEdtMusicPath2, kBtnSound2, kBtnSoundStop2, "C:\\snd\\none.MP3",
       {"close audio2", "open \"C:\\snd\\none.MP3\" alias audio2", "play audio2 from 0 notify"},
       {"stop wave", "stop audio2", "close audio2"}},
      {"Schedule", kEdtMusicPath3, kBtnSound3, kBtnSoundStop3, "C:\\snd\\remind.mp3",
       {"close audio1", "open \"C:\\snd\\remind.mp3\" alias audio1", "play audio1 from 0 notify"},
       {"stop wave", "stop audio1", "close audio1"}},
      {"Music", kEdtMusicPath, kBtnSound, kBtnSoundStop, "C:\\snd\\ding.WAV",
       {"wave C:\\snd\\ding.WAV"}, {"stop wave", "stop audio1", "close audio1"}},
      {"Schedule", kEdtMusicPath3, kBtnSound3, kBtnSoundStop3, "C:\\snd\\notes.txt", {},
       {"stop wave", "stop audio1", "close audio1"}},
  };
  RecordingAudio audio;
  SetteiHost host = Host();
  host.audio = &audio;
  TFormSettei dialog(std::move(host));
  RunModal(dialog, [&] {
    // All cases run in one dialog, so each field is typed fresh and the calls are cleared before
    // each click, leaving only that click's calls to compare.
    for (const auto& c : cases) {
      SCOPED_TRACE(c.path);
      const HWND page = dialog.FindPage(c.page)->hwnd();
      Type(page, c.field, c.path);
      audio.calls.clear();
      Click(page, c.play);
      EXPECT_EQ(audio.calls, c.played);
      audio.calls.clear();
      Click(page, c.stop);
      EXPECT_EQ(audio.calls, c.stopped);
    }
    ::SendMessageW(dialog.hwnd(), WM_COMMAND, IDCANCEL, 0);
  });
}

// The header's own messages to the list: dragging a divider and double-clicking one (which
// would size the column to its text) are refused, as is Ctrl with the number pad's "+"; the
// day-code column stays 0 wide.
TEST_F(SetteiPages, TheReminderColumnsKeepTheirWidths) {
  // One CP932 row gives the columns some text; only the widths are checked.
  WriteFile(File("Schedule.lst"), Utf8ToCp932("07:00A    おはようございます\r\n"));
  TFormSettei dialog(Host());
  RunModal(dialog, [&] {
    const HWND list = ::GetDlgItem(dialog.FindPage("Schedule")->hwnd(), kListView);
    const HWND header = ListView_GetHeader(list);
    // Reads all four column widths, so the before and after vectors compare every column at once.
    const auto widths = [&] {
      std::vector<int> all;
      for (int column = 0; column < 4; ++column) all.push_back(ListView_GetColumnWidth(list, column));
      return all;
    };
    const std::vector<int> before = widths();
    EXPECT_EQ(before[2], 0);
    for (const UINT code : {HDN_BEGINTRACKW, HDN_DIVIDERDBLCLICKW}) {
      for (int column = 0; column < 4; ++column) {
        NMHEADERW note{};
        note.hdr.hwndFrom = header;
        note.hdr.idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(header));
        note.hdr.code = code;
        note.iItem = column;
        note.iButton = 0;
        // WM_NOTIFY goes straight to the list as if it came from its header; a nonzero result
        // refuses the drag. The double-click result is not checked, only that no width moved.
        const LRESULT refused = ::SendMessageW(list, WM_NOTIFY, note.hdr.idFrom,
                                               reinterpret_cast<LPARAM>(&note));
        if (code == HDN_BEGINTRACKW) {
          EXPECT_TRUE(refused) << "column " << column;
        }
      }
    }
    ::SetFocus(list);
    // GetKeyState reads this thread's keyboard state, so setting Ctrl here makes the handler see
    // Ctrl held while VK_ADD arrives; it is cleared afterwards so later input is unaffected.
    BYTE keys[256] = {};
    ::GetKeyboardState(keys);
    keys[VK_CONTROL] = 0x80;
    ::SetKeyboardState(keys);
    ::SendMessageW(list, WM_KEYDOWN, VK_ADD, 1);
    keys[VK_CONTROL] = 0;
    ::SetKeyboardState(keys);
    EXPECT_EQ(widths(), before);
    ::SendMessageW(dialog.hwnd(), WM_COMMAND, IDCANCEL, 0);
  });
}

// Reads each entry into a 128-character buffer and converts it to UTF-8; the count is asked again
// on every pass.
std::vector<std::string> ComboItems(HWND combo) {
  std::vector<std::string> items;
  for (LRESULT i = 0; i < ::SendMessageW(combo, CB_GETCOUNT, 0, 0); ++i) {
    wchar_t text[128] = {};
    ::SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    items.push_back(win32::ToUtf8(text));
  }
  return items;
}

// Mail programs registered in Wine's registry: every tab offers the ones whose program
// exists, never one called Hotmail; a choice fills only its own tab's field, and the list
// opened by "▼" is wide enough for the longest name.
TEST_F(SetteiPages, MailProgramListsOfferTheRegisteredProgramsOnEveryTab) {
  const std::wstring clients = L"Software\\Clients\\Mail";
  const std::string longName = "PelimoTestMail with a rather long registered name";
  const std::wstring wideName = win32::ToWide(longName);
  test::TestKey list(HKEY_LOCAL_MACHINE, clients);
  ASSERT_TRUE(list.ok());
  // Each client's own key first, so that the whole of it goes again at the end.
  test::TestKey presentClient(HKEY_LOCAL_MACHINE, clients + L"\\" + wideName);
  test::TestKey hotmailClient(HKEY_LOCAL_MACHINE, clients + L"\\HotMail");
  test::TestKey goneClient(HKEY_LOCAL_MACHINE, clients + L"\\PelimoTestGone");
  test::TestKey present(HKEY_LOCAL_MACHINE, clients + L"\\" + wideName + L"\\shell\\open\\command");
  // REG_EXPAND_SZ with %SystemRoot%: the program exists only once the value is expanded, and the
  // field expects the expanded notepad path, without the quoted arguments.
  present.SetString(L"", L"\"%SystemRoot%\\system32\\notepad.exe\" /mail \"%1\"", REG_EXPAND_SZ);
  test::TestKey hotmail(HKEY_LOCAL_MACHINE, clients + L"\\HotMail\\shell\\open\\command");
  // Hotmail's program exists too, so only its name can keep it off the lists.
  hotmail.SetString(L"", L"\"%SystemRoot%\\system32\\notepad.exe\"", REG_EXPAND_SZ);
  test::TestKey gone(HKEY_LOCAL_MACHINE, clients + L"\\PelimoTestGone\\shell\\open\\command");
  // A plain string pointing into a folder that does not exist, so this client must be dropped for
  // its missing program.
  gone.SetString(L"", L"C:\\no-such-folder\\mailer.exe /check");
  wchar_t windows[MAX_PATH];
  ASSERT_GT(::GetWindowsDirectoryW(windows, MAX_PATH), 0u);
  const std::string notepad = win32::ToUtf8(windows) + "\\system32\\notepad.exe";

  TFormSettei dialog(Host());
  RunModal(dialog, [&] {
    AccountPage& accounts = dialog.accountPage();
    // Every account tab carries its own list, and each must be filled the same way.
    for (int k = 1; k <= kAccountCount; ++k) {
      const auto items = ComboItems(::GetDlgItem(accounts.Tab(k).hwnd(), kCboDefaultMail));
      EXPECT_NE(std::find(items.begin(), items.end(), longName), items.end()) << "tab " << k;
      for (const std::string& item : items) {
        // The key is spelled HotMail, so the check ignores ASCII case.
        EXPECT_FALSE(EqualsIgnoringAsciiCase(item, "Hotmail")) << "tab " << k;
        EXPECT_NE(item, "PelimoTestGone") << "tab " << k;
      }
    }

    dialog.ShowPage("Account");
    accounts.SelectTab(3);
    const HWND tab = accounts.Tab(3).hwnd();
    const HWND combo = ::GetDlgItem(tab, kCboDefaultMail);
    const auto items = ComboItems(combo);
    // CB_SETCURSEL does not notify, so CBN_SELCHANGE is sent to the tab as the list itself would.
    const auto index = std::find(items.begin(), items.end(), longName) - items.begin();
    ::SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    ::SendMessageW(tab, WM_COMMAND, MAKEWPARAM(kCboDefaultMail, CBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(combo));
    // Only the program path reaches the field, compared ignoring ASCII case; the parameter field
    // stays empty, and tab 1's field is untouched.
    EXPECT_TRUE(EqualsIgnoringAsciiCase(win32::ControlText(tab, kEdtMailSoft), notepad))
        << win32::ControlText(tab, kEdtMailSoft);
    EXPECT_EQ(win32::ControlText(tab, kEdtMailParam), "");
    EXPECT_EQ(win32::ControlText(accounts.Tab(1).hwnd(), kEdtMailSoft), "");

    // The ▼ button opens the list; the 100 ms pump lets the drop-down show before its state and
    // width are read.
    Click(tab, kBtnMail);
    test::Pump(100);
    EXPECT_TRUE(::SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
    Screenshot("account_mail_programs_open");
    // The longest name is measured in the combo's own font, and the DC's old font is put back
    // before release.
    const HDC dc = ::GetDC(combo);
    const HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessageW(combo, WM_GETFONT, 0, 0)));
    SIZE text{};
    ::GetTextExtentPoint32W(dc, wideName.c_str(), static_cast<int>(wideName.size()), &text);
    ::SelectObject(dc, old);
    ::ReleaseDC(combo, dc);
    const auto dropped = static_cast<int>(::SendMessageW(combo, CB_GETDROPPEDWIDTH, 0, 0));
    // The dropped width must hold the text plus 10 pixels and at most one scroll bar more: with
    // text 300 wide and a 17-pixel scroll bar, 310 to 327 passes.
    EXPECT_GE(dropped, text.cx + 10);
    EXPECT_LE(dropped, text.cx + 10 + ::GetSystemMetrics(SM_CXVSCROLL));
    ::SendMessageW(combo, CB_SHOWDROPDOWN, FALSE, 0);
    ::SendMessageW(dialog.hwnd(), WM_COMMAND, IDCANCEL, 0);
  });
}

// Each control's hint is read through the test helper and must match the exact text.
TEST_F(SetteiPages, HintsRestOnTheirControls) {
  const struct {
    const char* page;
    int id;
    const char* hint;
  } cases[] = {
      {"Proxy", kBtnIEInport, "IEに設定されているHTTPプロキシの内容を取り込みます"},
      {"MailingList", kEdtSendTo, "メーリングリストの返信先です"},
      {"meiwaku", kChkSaveToFile, "ファイルは、PelimoをインストールしたフォルダーのSPAMの中にあります"},
      {"meiwaku", kBtnOpen, "保存したSPAMフォルダーを開きます"},
      {"Schedule", kEdtMusicPath3, "お知らせメッセージで鳴らす音を入力してください"},
      {"pass", kChkPassYoukyu, "各種設定の画面を起動する前にパスワードを要求する"},
  };
  TFormSettei dialog(Host());
  RunModal(dialog, [&] {
    for (const auto& c : cases) {
      EXPECT_EQ(test::HintOf(::GetDlgItem(dialog.FindPage(c.page)->hwnd(), c.id)), c.hint)
          << c.page << " " << c.id;
    }
    ::SendMessageW(dialog.hwnd(), WM_COMMAND, IDCANCEL, 0);
  });
}

// SPAM holds .eml files in both letter cases, names that only resemble .eml, a folder called
// sub.eml with an .eml inside, and SPAM.eml beside the folder; the delete must remove only the two
// .eml files directly inside.
TEST_F(SetteiPages, SpamAndErrorLogButtonsTouchOnlyTheProgramsFiles) {
  const std::string spam = File("SPAM\\");
  ::CreateDirectoryW(win32::ToWide(spam).c_str(), nullptr);
  ::CreateDirectoryW(win32::ToWide(spam + "sub.eml").c_str(), nullptr);
  for (const char* name : {"1.eml", "2.EML", "keep.emlx", "keep.txt", "sub.eml\\inner.eml"}) {
    WriteFile(spam + name, "x");
  }
  WriteFile(File("SPAM.eml"), "x");
  WriteFile(File("_Error.txt"), "log");
  // An error log in both the data folder and the program folder; the delete must remove each.
  WriteFile(folders_.ProgramFolder + "_Error.txt", "old log");
  TFormSettei dialog(Host());
  RunModal(dialog, [&] {
    const HWND page = dialog.FindPage("meiwaku")->hwnd();
    // Answers are used in order: the first press is refused, so 1.eml is still there, and the
    // second is accepted.
    prompts_.answers = {false, true};
    Click(page, kBtnSave2File);
    EXPECT_TRUE(FileExists(spam + "1.eml"));
    Click(page, kBtnSave2File);
    const HWND debug = dialog.FindPage("Debug")->hwnd();
    prompts_.answers = {true};
    Click(debug, kBtnErrorLogDel);
    ::SendMessageW(dialog.hwnd(), WM_COMMAND, IDCANCEL, 0);
  });
  // The question is asked on both presses, the refused one included, and the log question once.
  EXPECT_EQ(prompts_.asked, (Strings{"保存した迷惑メールを削除しますか？", "保存した迷惑メールを削除しますか？",
                                     "エラーログを削除しますか？"}));
  EXPECT_FALSE(FileExists(spam + "1.eml"));
  EXPECT_FALSE(FileExists(spam + "2.EML"));
  for (const std::string& kept : {spam + "keep.emlx", spam + "keep.txt", spam + "sub.eml\\inner.eml",
                                  File("SPAM.eml")}) {
    EXPECT_TRUE(FileExists(kept)) << kept;
  }
  EXPECT_FALSE(FileExists(File("_Error.txt")));
  EXPECT_FALSE(FileExists(folders_.ProgramFolder + "_Error.txt"));
}

// Both colours start away from every preset, so after OK each must come from the chosen preset's
// row.
TEST_F(SetteiPages, APresetSetsBothBalloonColoursFromTheOneTable) {
  settings_.app.BackColor = 0x00123456;
  settings_.app.ForeColor = 0x00654321;
  TFormSettei dialog(Host());
  const int result = RunModal(dialog, [&] {
    const HWND page = dialog.FindPage("fukidasiColor")->hwnd();
    const HWND combo = ::GetDlgItem(page, kCboColor);
    Strings names;
    for (int i = 0; i < ::SendMessageW(combo, CB_GETCOUNT, 0, 0); ++i) {
      wchar_t name[64] = {};
      ::SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(name));
      names.push_back(win32::ToUtf8(name));
    }
    Strings expected;
    // The combo must list the table's names in the table's order.
    for (const ColorPreset& preset : ColorPresets()) expected.emplace_back(preset.name);
    EXPECT_EQ(names, expected);
    // "真っ黒系": a black balloon with light-yellow text.
    win32::SetComboIndex(page, kCboColor, 3);
    ::SendMessageW(page, WM_COMMAND, MAKEWPARAM(kCboColor, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
    // OK writes the dialog's values into settings_, where the colours are checked.
    ClickOk(dialog);
  });
  ASSERT_EQ(result, IDOK);
  EXPECT_EQ(settings_.app.BackColor, 0x00000000u);
  EXPECT_EQ(settings_.app.ForeColor, 0x0080FFFFu);
}

// Gives "(clipboard busy)" when the clipboard cannot be opened and an empty string when it holds
// no Unicode text.
std::string ClipboardText() {
  std::string text;
  if (!::OpenClipboard(nullptr)) return "(clipboard busy)";
  if (HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* chars = static_cast<const wchar_t*>(::GlobalLock(data))) {
      text = win32::ToUtf8(chars);
      ::GlobalUnlock(data);
    }
  }
  ::CloseClipboard();
  return text;
}

// The pop-up menu while it shows: its entries (id and caption), then the first one chosen
// with the keyboard.
std::vector<std::pair<UINT, std::string>> menuSeen;
// Timer callback: does nothing until a visible pop-up menu window exists, then stops itself,
// records each entry's id and caption through MN_GETHMENU, and posts Down then Enter so the menu's
// own loop highlights the first entry and chooses it.
void CALLBACK ChooseFirstMenuEntry(HWND, UINT, UINT_PTR timer, DWORD) {
  const HWND menuWindow = ::FindWindowW(L"#32768", nullptr);
  if (menuWindow == nullptr || !::IsWindowVisible(menuWindow)) return;
  ::KillTimer(nullptr, timer);
  const HMENU menu = reinterpret_cast<HMENU>(::SendMessageW(menuWindow, MN_GETHMENU, 0, 0));
  for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
    wchar_t caption[64] = {};
    ::GetMenuStringW(menu, static_cast<UINT>(i), caption, 64, MF_BYPOSITION);
    menuSeen.emplace_back(::GetMenuItemID(menu, i), win32::ToUtf8(caption));
  }
  for (WPARAM key : {VK_DOWN, VK_RETURN}) {
    ::PostMessageW(menuWindow, WM_KEYDOWN, key, 1);
    ::PostMessageW(menuWindow, WM_KEYUP, key, 0xC0000001);
  }
}

// The host's log uses \n line ends; the copied text must be the whole log with \r\n.
TEST_F(SetteiPages, TheLogsMenuCopiesTheWholeLog) {
  SetteiHost host = Host();
  host.checkLog = "1行目\n2行目";
  TFormSettei dialog(std::move(host));
  // The clipboard first holds other text, so a copy that never happened fails the check.
  ASSERT_TRUE(win32::CopyTextToClipboard(nullptr, "before"));
  menuSeen.clear();
  RunModal(dialog, [&] {
    dialog.ShowPage("Debug");
    const HWND memo = ::GetDlgItem(dialog.FindPage("Debug")->hwnd(), kMemoDebug);
    ::SetTimer(nullptr, 0, 50, ChooseFirstMenuEntry);
    // The timer above is set first because WM_CONTEXTMENU does not return until the menu has
    // closed.
    RECT box;
    ::GetWindowRect(memo, &box);
    // The right click's menu runs its own loop; the timer chooses the entry inside it.
    ::SendMessageW(memo, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(memo),
                   MAKELPARAM(box.left + 20, box.top + 20));
    // Lets messages left by the chosen entry be handled before the dialog is cancelled.
    test::Pump(200);
    ::SendMessageW(dialog.hwnd(), WM_COMMAND, IDCANCEL, 0);
  });
  EXPECT_EQ(menuSeen, (std::vector<std::pair<UINT, std::string>>{{kCopyItem, "Copy(&C)"}}));
  EXPECT_EQ(ClipboardText(), "1行目\r\n2行目");
}

// The reminder text must get an input context of its own, opened, in native full-shape mode
// without katakana.
TEST_F(SetteiPages, TheReminderTextStartsInHiraganaAndOnlyIt) {
  TFormSettei dialog(Host());
  RunModal(dialog, [&] {
    dialog.ShowPage("Schedule");
    const HWND page = dialog.FindPage("Schedule")->hwnd();
    const HWND memo = ::GetDlgItem(page, kOsiraseMemo);
    const HWND sound = ::GetDlgItem(page, kEdtMusicPath3);
    ::SetFocus(memo);
    const HIMC memoContext = ::ImmGetContext(memo);
    const HIMC soundContext = ::ImmGetContext(sound);
    if (memoContext == nullptr) {
      ADD_FAILURE() << "no input context for the reminder text";
    } else {
      DWORD conversion = 0, sentence = 0;
      ASSERT_TRUE(::ImmGetConversionStatus(memoContext, &conversion, &sentence));
      EXPECT_TRUE(::ImmGetOpenStatus(memoContext));
      // Only three mode bits are compared: native and full-shape set, katakana clear.
      EXPECT_EQ(conversion & (IME_CMODE_NATIVE | IME_CMODE_FULLSHAPE | IME_CMODE_KATAKANA),
                static_cast<DWORD>(IME_CMODE_NATIVE | IME_CMODE_FULLSHAPE));
      // The other fields keep the thread's own context and its mode.
      EXPECT_NE(memoContext, soundContext);
    }
    // Each context obtained with ImmGetContext is released, and a null one is skipped.
    if (soundContext != nullptr) ::ImmReleaseContext(sound, soundContext);
    if (memoContext != nullptr) ::ImmReleaseContext(memo, memoContext);
    ::SendMessageW(dialog.hwnd(), WM_COMMAND, IDCANCEL, 0);
  });
}

// Keeps the picker's date, sets hour and minute, zeroes the seconds and marks the value valid.
void SetReminderTime(HWND page, int hour, int minute) {
  const HWND picker = ::GetDlgItem(page, kOsiraseDTP);
  SYSTEMTIME time{};
  DateTime_GetSystemtime(picker, &time);
  time.wHour = static_cast<WORD>(hour);
  time.wMinute = static_cast<WORD>(minute);
  time.wSecond = 0;
  DateTime_SetSystemtime(picker, GDT_VALID, &time);
}

// The file starts with two rows; a third is added, the first changed, the 12:30 row deleted, and
// OK writes what remains in CP932.
TEST_F(SetteiPages, ReminderAddChangeDeleteThenOkStoresTheRows) {
  WriteFile(File("Schedule.lst"), Utf8ToCp932("07:00A    朝\r\n12:30I    昼\r\n"));
  TFormSettei dialog(Host());
  const int result = RunModal(dialog, [&] {
    dialog.ShowPage("Schedule");
    const HWND page = dialog.FindPage("Schedule")->hwnd();
    const HWND list = ::GetDlgItem(page, kListView);
    // The day list shows the labels alone; the code letters stay behind the index.
    wchar_t day[32] = {};
    ::SendDlgItemMessageW(page, kCboWeek, CB_GETLBTEXT, 11, reinterpret_cast<LPARAM>(day));
    // Index 11 shows its label only; the letter written to the file comes from the index, as "A"
    // for index 0 in the saved rows.
    EXPECT_EQ(win32::ToUtf8(day), "火～日");
    SetReminderTime(page, 9, 15);
    win32::SetComboIndex(page, kCboWeek, 0);
    Type(page, kOsiraseMemo, "散歩");
    // The add button appends the row and empties the text field.
    Click(page, kBtnOsiraseOK);
    ASSERT_EQ(ListView_GetItemCount(list), 3);
    EXPECT_EQ(win32::ControlText(page, kOsiraseMemo), "");

    // Selecting a row shows it in the fields; 変更 replaces it in place.
    SelectReminder(page, 0);
    EXPECT_EQ(win32::ControlText(page, kOsiraseMemo), "朝");
    Type(page, kOsiraseMemo, "早起き");
    Click(page, kBtnOsiraseUpdate);

    // Rows are kept in time order, 07:00, the new 09:15, then 12:30, so row 2 is the noon row.
    SelectReminder(page, 2);
    EXPECT_EQ(win32::ControlText(page, kOsiraseMemo), "昼");
    Click(page, kBtnOsiraseNG);
    EXPECT_EQ(ListView_GetItemCount(list), 2);
    // Nothing is selected any more: a second 削除 only says so.
    Click(page, kBtnOsiraseNG);
    EXPECT_EQ(ListView_GetItemCount(list), 2);
    ClickOk(dialog);
  });
  EXPECT_EQ(result, IDOK);
  // The one shown text is the second delete's nothing-selected message.
  EXPECT_EQ(prompts_.ShownTexts().size(), 1u);
  // Saved in time order, with the day code right after each time.
  EXPECT_EQ(Cp932ToUtf8(ReadFile(File("Schedule.lst"))), "07:00A    早起き\r\n09:15A    散歩\r\n");
}

// One list page: its list box, entry field, add and delete buttons, and the file the rows are
// saved to.
struct AddListCase {
  const char* page;
  int list, field, add, remove;
  const char* file;
};

TEST_F(SetteiPages, AddListsAddDeleteThenOkStoreTheRows) {
  const AddListCase cases[] = {
      {"MailingList", kListBox, kEdtSendTo, kBtnINS, kBtnDEL, "SendTo.lst"},
      {"himitu", kHListBox, kEdtHMail, kBtnHIns, kBtnHDel, "Himitu.lst"},
      {"meiwaku", kLstMeiwaku, kEdtMeiwaku, kBtnInsMeiwaku, kBtnDelMeiwaku, "Meiwaku.lst"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    // Each file starts with one old row that the case then deletes.
    WriteFile(File(c.file), "old@x.jp\r\n");
    // Cleared per case so the ShownTexts check sees only this dialog's messages.
    prompts_.shown.clear();
    TFormSettei dialog(Host());
    const int result = RunModal(dialog, [&] {
      dialog.ShowPage(c.page);
      const HWND page = dialog.FindPage(c.page)->hwnd();
      for (const char* entry : {"first@x.jp", "second@x.jp"}) {
        Type(page, c.field, entry);
        Click(page, c.add);
      }
      ASSERT_EQ(::SendDlgItemMessageW(page, c.list, LB_GETCOUNT, 0, 0), 3);
      // The user picks the old row and deletes it.
      ::SendDlgItemMessageW(page, c.list, LB_SETCURSEL, 0, 0);
      ::SendMessageW(page, WM_COMMAND, MAKEWPARAM(c.list, LBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(::GetDlgItem(page, c.list)));
      // LB_SETCURSEL does not notify, so the LBN_SELCHANGE sent above is what copies the row into
      // the field.
      EXPECT_EQ(win32::ControlText(page, c.field), "old@x.jp");
      Click(page, c.remove);
      EXPECT_EQ(::SendDlgItemMessageW(page, c.list, LB_GETCOUNT, 0, 0), 2);
      ClickOk(dialog);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(prompts_.ShownTexts(), Strings{});
    // Only the two added rows remain, in the order added, each ended by CRLF.
    EXPECT_EQ(ReadFile(File(c.file)), "first@x.jp\r\nsecond@x.jp\r\n");
  }
}

// One control on every page that stores something: changed, OK, and the dialog opened again
// from the settings in memory and from the file a restart reads shows the change.
enum class Change { Toggle, Text, Combo, Pick, ListAdd };
// One control to change: Text types text, Combo sets the index given in text, Pick and Toggle
// click the control, ListAdd types into field and presses add.
struct RoundTripCase {
  const char* page;  // "Account" is the first account's tab
  int id;
  Change change;
  const char* text;  // the typed text, or the combo index
  int field = 0;     // ListAdd: the add field and button of the list `id`
  int add = 0;
};

TEST_F(SetteiPages, EveryPagesChangeSurvivesOkReopenAndRestart) {
  const RoundTripCase cases[] = {
      {"Account", kEdtID, Change::Text, "自宅"},
      {"Proxy", kEdtAddress, Change::Text, "proxy.example.jp"},
      {"Proxy", kEdtPort, Change::Text, "8080"},
      {"Music", kRbSpeechOn, Change::Pick, ""},
      {"Music", kChkNoMail, Change::Toggle, ""},
      {"MailSoft", kChkKakunin, Change::Toggle, ""},
      {"Dialup", kChkSetuzoku, Change::Toggle, ""},
      {"Dialup", kEdtTimeOut, Change::Text, "77"},
      {"Mouse", kCboRightBtn, Change::Combo, "0"},
      {"Chara", kChkMostTop, Change::Toggle, ""},
      {"Fukidasi", kChkKenmei, Change::Toggle, ""},
      {"FukidasiMsg", kEdtNoMail, Change::Text, "なし"},
      {"fukidasiColor", kChkAnime, Change::Toggle, ""},
      {"pass", kChkPassYoukyu, Change::Toggle, ""},
      {"pass", kEdtPassYokyu, Change::Text, "gate"},
      {"Time", kChkTime, Change::Toggle, ""},
      {"meiwaku", kChkmeiwaku, Change::Toggle, ""},
      {"MailingList", kListBox, Change::ListAdd, "ml@lists.example.jp", kEdtSendTo, kBtnINS},
      {"himitu", kRbNotNaisyo, Change::Pick, ""},
      {"Schedule", kChkOsirase, Change::Toggle, ""},
  };
  // The Account case reads the first account's tab; every other case reads its named page.
  const auto pageOf = [](TFormSettei& d, const RoundTripCase& c) {
    return std::string(c.page) == "Account" ? d.accountPage().Tab(1).hwnd() : d.FindPage(c.page)->hwnd();
  };
  // Reads a control as a string: its text, its combo index in decimal, its list rows each followed
  // by '|', or on/off for boxes and radio buttons.
  const auto shown = [&](TFormSettei& d, const RoundTripCase& c) {
    const HWND page = pageOf(d, c);
    switch (c.change) {
      case Change::Text: return win32::ControlText(page, c.id);
      case Change::Combo: return std::to_string(win32::ComboIndex(page, c.id));
      case Change::ListAdd: {
        std::string rows;
        for (const auto& row : ListBoxRows(page, c.id)) rows += row + "|";
        return rows;
      }
      default: return std::string(win32::IsChecked(page, c.id) ? "on" : "off");
    }
  };
  const auto showAll = [&](TFormSettei& d) {
    Strings all;
    for (const auto& c : cases) all.push_back(shown(d, c));
    return all;
  };

  Strings before, changed;
  TFormSettei dialog(Host());
  const int result = RunModal(dialog, [&] {
    before = showAll(dialog);
    for (const auto& c : cases) {
      const HWND page = pageOf(dialog, c);
      switch (c.change) {
        case Change::Text: Type(page, c.id, c.text); break;
        // The combo index travels in text, so "0" becomes index 0.
        case Change::Combo: win32::SetComboIndex(page, c.id, std::stoi(c.text)); break;
        case Change::ListAdd:
          Type(page, c.field, c.text);
          Click(page, c.add);
          break;
        case Change::Toggle:
        case Change::Pick: Click(page, c.id); break;
      }
    }
    changed = showAll(dialog);
    ClickOk(dialog);
  });
  ASSERT_EQ(result, IDOK);
  EXPECT_EQ(prompts_.ShownTexts(), Strings{});
  // Each control must read differently after its change, or the later comparison would pass
  // without anything being stored.
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_NE(changed[i], before[i]) << cases[i].page << " " << cases[i].id << " did not change";
  }

  // First the dialog reopens on settings_ as OK left them; then settings_ is reset and read back
  // from Pelm.ini as a restart would, so the order of the two passes matters.
  for (const char* how : {"reopened", "restarted"}) {
    SCOPED_TRACE(how);
    if (std::string(how) == "restarted") {
      // Defaults first, so only what the file holds can show up.
      settings_ = Settings{};
      Ini_Read(File("Pelm.ini"), true, settings_, folders_, system_);
    }
    Strings again;
    TFormSettei reopened(Host());
    RunModal(reopened, [&] {
      again = showAll(reopened);
      ::SendMessageW(reopened.hwnd(), WM_COMMAND, IDCANCEL, 0);
    });
    for (std::size_t i = 0; i < std::size(cases); ++i) {
      // Each control must show its changed value again.
      EXPECT_EQ(again[i], changed[i]) << cases[i].page << " " << cases[i].id;
    }
  }
}

// The pages in the states their handlers give them; every page as filled is taken by the tree
// test. The steps go through the pages' own controls, so a picture shows what a user sees.
TEST_F(SetteiPages, Screenshots) {
  // CP932 rows give the spam-words page its list.
  WriteFile(File("Meiwaku.lst"), Utf8ToCp932("未承諾広告※\r\n末承諾広告※\r\n"));
  settings_.app.SelectMusicOn = 1;
  settings_.app.SelectMusicOff = 1;
  settings_.app.chkKensu = 1;  // counts only: the "all accounts" box instead of the example
  settings_.app.chkKensuALL = 1;
  settings_.app.MostTop = 0;  // the balloon box enabled and ticked
  settings_.app.MostTopFukidasi = 1;
  settings_.app.AlphaLevel = 100;
  settings_.app.meiwaku = 1;
  WriteFile(File("Himitu.lst"), Utf8ToCp932("boss@example.jp\r\n内緒の人@example.jp\r\n"));
  // The first account is filled in, so its tab shows a configured account when SSL is ticked.
  AccountSettings& first = settings_.Account(1);
  first.ID = "自宅";
  first.Host = "pop.example.jp";
  first.UserID = "taro";
  first.PassWord = "secret";
  SetteiHost host = Host();
  // Log text for the Debug page, in CRLF lines.
  host.checkLog =
      "【アカウント】：自宅 pop.example.jp:995 (SSL)\r\n"
      "ERR_Message : 接続に失敗しました。設定内容(ﾒｰﾙｻｰﾊﾞｰPOP3[pop.example.jp])を確認して下さい。\r\n"
      "接続先のサーバーから応答がありません (10060)\r\n"
      "【アカウント】：仕事 mail.example.jp:110\r\n"
      "ERR_Message : 迷惑メール(3)を削除しました。件名「未承諾広告※ 今だけの特別なご案内をお届けします」\r\n";
  TFormSettei dialog(std::move(host));
  RunModal(dialog, [&] {
    // SSL switched on by the user: port 995 and the level list enabled.
    dialog.ShowPage("Account");
    Click(dialog.accountPage().Tab(1).hwnd(), kChkSSL);
    Screenshot("account_ssl_on");

    // Two reminders added with the page's own buttons, the second with two lines.
    dialog.ShowPage("Schedule");
    const HWND schedule = dialog.FindPage("Schedule")->hwnd();
    // 12:30 on day index 8 with a two-line text, then 07:00 on index 0.
    SetReminderTime(schedule, 12, 30);
    win32::SetComboIndex(schedule, kCboWeek, 8);
    Type(schedule, kOsiraseMemo, "昼休み\r\n散歩に出る");
    Click(schedule, kBtnOsiraseOK);
    SetReminderTime(schedule, 7, 0);
    win32::SetComboIndex(schedule, kCboWeek, 0);
    Type(schedule, kOsiraseMemo, "おはようございます");
    Click(schedule, kBtnOsiraseOK);
    // Both adds must have reached the list before the picture is taken.
    EXPECT_EQ(ListView_GetItemCount(::GetDlgItem(schedule, kListView)), 2);
    Screenshot("schedule_two_added");
    // As a click leaves it: the list has the focus, the row is highlighted.
    ::SetFocus(::GetDlgItem(schedule, kListView));
    SelectReminder(schedule, 1);
    Screenshot("schedule_row_selected");

    dialog.ShowPage("Fukidasi");
    Screenshot("fukidasi_counts_only");
    dialog.ShowPage("Chara");
    Screenshot("chara_behind_with_balloon");
    // "真っ黒系": black balloon, light-yellow text.
    dialog.ShowPage("fukidasiColor");
    const HWND colour = dialog.FindPage("fukidasiColor")->hwnd();
    win32::SetComboIndex(colour, kCboColor, 3);
    ::SendMessageW(colour, WM_COMMAND, MAKEWPARAM(kCboColor, CBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(::GetDlgItem(colour, kCboColor)));
    Screenshot("colour_preset_black");
    dialog.ShowPage("meiwaku");
    Screenshot("meiwaku_words");
    dialog.ShowPage("himitu");
    Screenshot("himitu_addresses");
    dialog.ShowPage("Music");
    ::SetFocus(::GetDlgItem(dialog.FindPage("Music")->hwnd(), kEdtSpeechOn));
    Screenshot("music_speech_hint");
    ::SetFocus(::GetDlgItem(dialog.FindPage("Music")->hwnd(), kEdtSpeechOff));
    Screenshot("music_speech_off_hint");
    dialog.ShowPage("Mouse");
    {
      const HWND mouse = dialog.FindPage("Mouse")->hwnd();
      ::SetFocus(::GetDlgItem(mouse, kCboRightBtn));
      ::SendDlgItemMessageW(mouse, kCboRightBtn, CB_SHOWDROPDOWN, TRUE, 0);
      // The list is opened for the picture and closed again before the next page.
      Screenshot("mouse_list_open");
      ::SendDlgItemMessageW(mouse, kCboRightBtn, CB_SHOWDROPDOWN, FALSE, 0);
    }
    dialog.ShowPage("Debug");
    Screenshot("debug_with_log");
    ::SendMessageW(dialog.hwnd(), WM_COMMAND, IDCANCEL, 0);
  });
}

}  // namespace
}  // namespace pelimo
