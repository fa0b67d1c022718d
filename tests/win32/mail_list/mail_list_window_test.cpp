// The mail list window and the viewer under Wine against Dovecot, plain and TLS: listing
// Japanese mail, an empty mailbox, deleting after the mailbox changed, ticks and the question
// before a new listing, marking read, the viewer for each kind of mail, link clicks and the
// minimum size. Screenshots of the list and of the viewer go to the build tree.
#include <windows.h>
#include <commctrl.h>
#include <richedit.h>

#include <gtest/gtest.h>

#include <deque>
#include <sstream>
#include <map>
#include <string>
#include <vector>

#include "check/pop3/client.h"
#include "platform/socket_connector.h"
#include "tests/support/win32_files.h"
#include "ui/win32/mail_list/form_detail.h"
#include "platform/win32/wide.h"

namespace pelimo {
namespace {

std::map<std::string, std::string> DovecotFacts() {
  std::map<std::string, std::string> facts;
  std::istringstream in(test::ReadFile(test::WinePath(
      std::string(PELIMO_BINARY_DIR) + "/tests/win32/mail_list/dovecot/ports.txt")));
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t eq = line.find('=');
    if (eq != std::string::npos) facts[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return facts;
}

// Asks the watcher (shots.sh) for a screenshot of the display and waits for it.
void Screenshot(const std::string& name) {
  const std::string dir = test::WinePath(std::string(PELIMO_BINARY_DIR) +
                                         "/tests/win32/mail_list/shots/");
  test::Pump(400);
  test::WriteFile(dir + name + ".ready", "");
  for (int i = 0; i < 200; ++i) {
    if (::GetFileAttributesW(win32::ToWide(dir + name + ".done").c_str()) != INVALID_FILE_ATTRIBUTES) {
      return;
    }
    test::Pump(50);
  }
}

class AnsweringPrompts : public Prompts {
 public:
  std::vector<std::string> shown;
  std::deque<bool> answers;
  void Show(MessageKind, std::string_view text) override { shown.emplace_back(text); }
  bool AskYesNo(std::string_view text) override {
    shown.push_back("? " + std::string(text));
    if (answers.empty()) return false;
    const bool a = answers.front();
    answers.pop_front();
    return a;
  }
};

std::string CellText(HWND list, int row, int column) {
  wchar_t buffer[512] = {};
  ListView_GetItemText(list, row, column, buffer, 512);
  return win32::ToUtf8(buffer);
}

void Click(HWND dialog, int id) {
  ::SendMessageW(::GetDlgItem(dialog, id), BM_CLICK, 0, 0);
}

bool Enabled(HWND dialog, int id) { return ::IsWindowEnabled(::GetDlgItem(dialog, id)) != 0; }

std::string StatusText(HWND bar) {
  wchar_t buffer[128] = {};
  ::SendMessageW(bar, SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(buffer));
  return win32::ToUtf8(buffer);
}

class MailListWindow : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    facts_ = DovecotFacts();
    ASSERT_FALSE(facts_.empty()) << "no Dovecot ports file: run through ctest";
  }
  MailListAccount Account(const std::string& user) {
    MailListAccount a;
    // The test CA's server certificate names "localhost".
    a.host = GetParam() ? "localhost" : "127.0.0.1";
    a.user = user;
    a.password = user + "-pass";
    a.ssl = GetParam();
    a.port = facts_[GetParam() ? "pop3s" : "pop3"];
    return a;
  }
  // Opens the dialog for `user` and runs `steps` once it stands on the screen; closes it.
  void Run(const std::string& user, const std::function<void(TFormDetail&)>& steps) {
    MailListTestHooks hooks;
    hooks.prompts = &prompts_;
    hooks.caFile = test::WinePath(facts_["ca_file"]);
    hooks.openLink = [this](const std::string& a) { opened_.push_back(a); };
    bool ran = false;
    hooks.onShown = [&](TFormDetail& form) {
      ran = true;
      steps(form);
      form.model().btnCancelClick();
    };
    TFormDetail form(Account(user), hooks);
    form.ShowModal(nullptr);
    EXPECT_TRUE(ran);
  }
  // alice is read over plain POP3, bob (the same mail) over TLS: each variant changes its own.
  std::string Mailbox() const { return GetParam() ? "bob" : "alice"; }
  std::string Variant() const { return GetParam() ? "tls" : "plain"; }

  std::map<std::string, std::string> facts_;
  AnsweringPrompts prompts_;
  std::vector<std::string> opened_;
};

TEST_P(MailListWindow, ListsJapaneseMailAndKeepsItsMinimumSize) {
  Run(Mailbox(), [&](TFormDetail& form) {
    const HWND dlg = form.hwnd();
    EXPECT_FALSE(Enabled(dlg, TFormDetail::kBtnDelete));
    Click(dlg, TFormDetail::kBtnNewMail);
    ASSERT_TRUE(prompts_.shown.empty()) << prompts_.shown.front();
    const HWND list = form.ListView1();
    ASSERT_EQ(ListView_GetItemCount(list), 6);
    EXPECT_EQ(CellText(list, 0, 0), "会議の議事録について");
    EXPECT_EQ(CellText(list, 4, 0), "リンクのお知らせ");
    EXPECT_EQ(CellText(list, 4, 1), "鈴木 <suzuki@pelimo.test>");
    EXPECT_EQ(CellText(list, 4, 3), "<link@pelimo.test>");
    EXPECT_TRUE(Enabled(dlg, TFormDetail::kBtnDelete));
    EXPECT_TRUE(Enabled(dlg, TFormDetail::kBtnNewMail));
    EXPECT_EQ(StatusText(form.StatusBar()), "");
    LVITEMW item{};
    item.mask = LVIF_IMAGE;
    item.iItem = 2;  // the HTML mail
    ListView_GetItem(list, &item);
    EXPECT_EQ(item.iImage, 1);
    ListView_SetCheckState(list, 1, TRUE);
    Screenshot("list_" + Variant());

    // Ticks make the next listing ask; No keeps them and connects nowhere.
    Click(dlg, TFormDetail::kBtnNewMail);
    ASSERT_EQ(prompts_.shown.size(), 1u);
    EXPECT_EQ(prompts_.shown[0], "? " + std::string(kNewListingQuestion));
    EXPECT_TRUE(ListView_GetCheckState(list, 1));

    ::SetWindowPos(dlg, nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER);
    RECT r{};
    ::GetWindowRect(dlg, &r);
    EXPECT_GE(r.right - r.left, kMinimumWidth);
    EXPECT_GE(r.bottom - r.top, kMinimumHeight);
  });
}

bool forcedClose = false;

// Should Escape not close the dialog, this does, so that a failure cannot hang the run.
void CALLBACK ForceClose(HWND dialog, UINT, UINT_PTR timer, DWORD) {
  forcedClose = true;
  ::KillTimer(dialog, timer);
  ::PostMessageW(dialog, WM_CLOSE, 0, 0);
}

// Escape goes through the dialog's own message loop, as a key press does.
TEST_P(MailListWindow, EscapeClosesTheDialog) {
  forcedClose = false;
  MailListTestHooks hooks;
  hooks.prompts = &prompts_;
  hooks.onShown = [](TFormDetail& form) {
    ::PostMessageW(form.ListView1(), WM_KEYDOWN, VK_ESCAPE, 0);
    ::SetTimer(form.hwnd(), 1, 5000, ForceClose);
  };
  TFormDetail form(Account("carol"), hooks);
  EXPECT_EQ(form.ShowModal(nullptr), IDCANCEL);
  EXPECT_FALSE(forcedClose);
  EXPECT_EQ(::FindWindowW(nullptr, L"メールの接続確認（メール一覧）"), nullptr);
}

TEST_P(MailListWindow, EmptyMailbox) {
  Run("carol", [&](TFormDetail& form) {
    Click(form.hwnd(), TFormDetail::kBtnNewMail);
    EXPECT_EQ(prompts_.shown, std::vector<std::string>{"メールはありません。"});
    EXPECT_EQ(ListView_GetItemCount(form.ListView1()), 0);
    EXPECT_FALSE(Enabled(form.hwnd(), TFormDetail::kBtnDelete));
  });
}

// What the viewer showed for each row, read from its rich edit by a timer while it is open;
// the timer also clicks the links and closes it.
struct ViewerVisit {
  std::string text;
  bool topmost = false;
  bool linkDetected = false;
  std::string screenshot;
};

ViewerVisit* viewerVisit = nullptr;

void CALLBACK InspectViewer(HWND, UINT, UINT_PTR timer, DWORD) {
  const HWND viewer = ::FindWindowW(nullptr, L"メールの内容");
  if (viewer == nullptr || viewerVisit == nullptr) return;
  ::KillTimer(nullptr, timer);
  HWND memo = ::FindWindowExW(viewer, nullptr, L"RICHEDIT50W", nullptr);
  if (memo == nullptr) memo = ::FindWindowExW(viewer, nullptr, L"RichEdit20W", nullptr);
  std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(memo)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(::GetWindowTextW(memo, text.data(), static_cast<int>(text.size()))));
  viewerVisit->text = win32::ToUtf8(text);
  viewerVisit->topmost = (::GetWindowLongPtrW(viewer, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
  // Character positions of the rich edit count a line end as one character.
  std::wstring flat;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'\n' && i > 0 && text[i - 1] == L'\r') continue;
    flat += text[i];
  }
  // Link clicks as the rich edit reports them: a left button press on each address.
  for (const wchar_t* address : {L"http://example.jp/news", L"file:///C:/Windows/notepad.exe",
                                 L"javascript:alert(1)"}) {
    const std::size_t at = flat.find(address);
    if (at == std::wstring::npos) continue;
    const LONG start = static_cast<LONG>(at);
    const LONG end = start + static_cast<LONG>(wcslen(address));
    ::SendMessageW(memo, EM_SETSEL, start + 1, start + 2);
    CHARFORMAT2W format{};
    format.cbSize = sizeof format;
    ::SendMessageW(memo, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    if (at == flat.find(L"http://") && (format.dwEffects & CFE_LINK) != 0) {
      viewerVisit->linkDetected = true;
    }
    for (UINT mouse : {static_cast<UINT>(WM_MOUSEMOVE), static_cast<UINT>(WM_RBUTTONDOWN),
                       static_cast<UINT>(WM_LBUTTONDOWN)}) {
      ENLINK link{};
      link.nmhdr.hwndFrom = memo;
      link.nmhdr.idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(memo));
      link.nmhdr.code = EN_LINK;
      link.msg = mouse;
      link.chrg = {start, end};
      ::SendMessageW(viewer, WM_NOTIFY, link.nmhdr.idFrom, reinterpret_cast<LPARAM>(&link));
    }
  }
  if (!viewerVisit->screenshot.empty()) Screenshot(viewerVisit->screenshot);
  ::PostMessageW(viewer, WM_CLOSE, 0, 0);
}

ViewerVisit View(TFormDetail& form, int row, const std::string& screenshot = "") {
  ViewerVisit visit;
  visit.screenshot = screenshot;
  viewerVisit = &visit;
  ListView_SetItemState(form.ListView1(), row, LVIS_SELECTED | LVIS_FOCUSED,
                        LVIS_SELECTED | LVIS_FOCUSED);
  ::SetTimer(nullptr, 0, 100, InspectViewer);
  form.model().ListView1DblClick();
  viewerVisit = nullptr;
  return visit;
}

TEST_P(MailListWindow, ViewerShowsEveryKindOfMailAndOpensOnlyWebLinks) {
  Run(Mailbox(), [&](TFormDetail& form) {
    Click(form.hwnd(), TFormDetail::kBtnNewMail);
    ASSERT_EQ(ListView_GetItemCount(form.ListView1()), 6);
    struct Case {
      int row;
      const char* expected;  // a piece of the shown text
    };
    const Case cases[] = {
        {0, "議事録を送ります"},            // ISO-2022-JP
        {1, "\r"},                          // Shift_JIS (any text at all)
        {2, "新商品です"},                  // HTML, tags gone
        {3, "添付をご確認ください。"},      // multipart: the text part
        {5, "引用符付きの本文です。"},      // quoted-printable ISO-2022-JP
    };
    for (const Case& c : cases) {
      const ViewerVisit visit = View(form, c.row);
      EXPECT_NE(visit.text.find(c.expected), std::string::npos) << c.row << ": " << visit.text;
      EXPECT_EQ(visit.text.find("<p>"), std::string::npos) << c.row;
      EXPECT_EQ(visit.text.find("Content-Type"), std::string::npos) << c.row;
      EXPECT_TRUE(visit.topmost);
    }
    const ViewerVisit links = View(form, 4, "viewer_" + Variant());  // UTF-8 base64
    EXPECT_NE(links.text.find("リンクのテストです。"), std::string::npos) << links.text;
    EXPECT_TRUE(links.linkDetected);
    // Only the web address opened, once, on the left button.
    EXPECT_EQ(opened_, std::vector<std::string>{"http://example.jp/news"});
    EXPECT_TRUE(prompts_.shown.empty());
  });
}

TEST_P(MailListWindow, MarkReadAsksAndListsAgain) {
  Run(Mailbox(), [&](TFormDetail& form) {
    Click(form.hwnd(), TFormDetail::kBtnNewMail);
    ASSERT_EQ(ListView_GetItemCount(form.ListView1()), 6);
    ListView_SetItemState(form.ListView1(), 0, LVIS_SELECTED, LVIS_SELECTED);
    prompts_.answers = {true};
    ::SendMessageW(form.hwnd(), WM_COMMAND, MAKEWPARAM(TFormDetail::kPopupRead, 0), 0);
    ASSERT_EQ(prompts_.shown.size(), 1u);
    EXPECT_EQ(prompts_.shown[0], "? " + std::string(kMarkReadQuestion));
    EXPECT_EQ(ListView_GetItemCount(form.ListView1()), 6);
    EXPECT_TRUE(Enabled(form.hwnd(), TFormDetail::kBtnNewMail));
  });
}

// Last: it changes the mailboxes. The listed row 2 is deleted by another session first, so
// position 2 holds what was row 3; ticking rows 1 and 2 deletes only row 1.
TEST_P(MailListWindow, DeletesOnlyRowsStillAtTheirPlace) {
  Run(Mailbox(), [&](TFormDetail& form) {
    Click(form.hwnd(), TFormDetail::kBtnNewMail);
    const HWND list = form.ListView1();
    ASSERT_EQ(ListView_GetItemCount(list), 6);
    const std::string third = CellText(list, 2, 0);
    {
      // Another mail program removes message 2 behind the list's back.
      MailListAccount a = Account(Mailbox());
      auto connector = platform::MakeSocketConnector();
      pop3::Client other(*connector);
      pop3::ConnectOptions o;
      o.host = a.host;
      o.port = std::stoi(a.port);
      o.tls = a.ssl;
      o.caFile = test::WinePath(facts_["ca_file"]);
      ASSERT_TRUE(other.Connect(o).ok());
      ASSERT_TRUE(other.Login(a.user, a.password).ok());
      ASSERT_TRUE(other.Dele(2).ok());
      ASSERT_TRUE(other.Quit().ok());
    }
    ListView_SetCheckState(list, 0, TRUE);
    ListView_SetCheckState(list, 1, TRUE);
    prompts_.answers = {true};
    Click(form.hwnd(), TFormDetail::kBtnDelete);
    ASSERT_EQ(prompts_.shown.size(), 2u);
    EXPECT_EQ(prompts_.shown[0], "? " + std::string(kDeleteQuestion));
    EXPECT_EQ(prompts_.shown[1].rfind(kNotDeletedChangedText, 0), 0u) << prompts_.shown[1];
    ASSERT_EQ(ListView_GetItemCount(list), 4);
    EXPECT_EQ(CellText(list, 0, 0), third);
    EXPECT_TRUE(form.model().rows().size() == 4);
    EXPECT_EQ(ListView_GetCheckState(list, 0), FALSE);
  });
}

INSTANTIATE_TEST_SUITE_P(PlainAndTls, MailListWindow, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Tls" : "Plain"; });

}  // namespace
}  // namespace pelimo
