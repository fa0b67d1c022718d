/*
 * Shows a text in a modal, sizeable, topmost window: a read-only rich edit filling the client area
 * above a simple status bar. OnInit creates both children, gives the edit its font, turns on link
 * notifications and automatic address detection, and loads the text. Layout then sizes the edit to
 * leave room for the bar, and runs again on every WM_SIZE. A left click on a detected address
 * arrives through OnNotify, which reads the link's text, passes it through LinkToOpen and hands
 * any address it allows to the opener given to the constructor.
 */
#include "ui/win32/mail_list/form_mail.h"

#include <commctrl.h>
#include <richedit.h>
#include <shellapi.h>

#include "check/mail_list/links.h"
#include "ui/win32/base/japanese_font.h"
#include "platform/win32/wide.h"

namespace pelimo {
namespace {

constexpr int kMemoId = 100;
constexpr int kStatusId = 101;
constexpr SIZE kWindowSize{638, 450};

// The rich edit class: version 4.1 when the system has it, else 2.0 (both detect links).
const wchar_t* RichEditClass() {
  // The lambda runs once per process; every later call returns the same class name. When
  // Msftedit.dll does not load, Riched20.dll is loaded without checking the result.
  static const wchar_t* name = [] {
    if (::LoadLibraryW(L"Msftedit.dll") != nullptr) return L"RICHEDIT50W";
    ::LoadLibraryW(L"Riched20.dll");
    return L"RichEdit20W";
  }();
  return name;
}

}  // namespace

void OpenWithShell(const std::string& address) {
  ::ShellExecuteW(nullptr, L"open", win32::ToWide(address).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

// The size handed to the dialog is 638−16 by 450−39, that is 622 by 411; OnInit later sets the
// outer size to 638 by 450 itself.
TFormMail::TFormMail(std::string text, LinkOpener openLink)
    : ModalDialog(L"メールの内容", {kWindowSize.cx - 16, kWindowSize.cy - 39}),
      text_(std::move(text)),
      openLink_(std::move(openLink)) {}

void TFormMail::OnInit() {
  // A sizeable window that stays above the others.
  ::SetWindowLongPtrW(hwnd(), GWL_STYLE,
                      ::GetWindowLongPtrW(hwnd(), GWL_STYLE) | WS_THICKFRAME | WS_MAXIMIZEBOX);
  ::SetWindowPos(hwnd(), HWND_TOPMOST, 0, 0, kWindowSize.cx, kWindowSize.cy,
                 SWP_NOMOVE | SWP_FRAMECHANGED | SWP_NOACTIVATE);
  memo_ = ::CreateWindowExW(WS_EX_CLIENTEDGE, RichEditClass(), L"",
                            WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE |
                                ES_READONLY | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_NOHIDESEL,
                            0, 0, 10, 10, hwnd(), reinterpret_cast<HMENU>(kMemoId),
                            win32::ModuleInstance(), nullptr);
  status_ = ::CreateWindowExW(0, STATUSCLASSNAMEW, L"", WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP,
                              0, 0, 0, 0, hwnd(), reinterpret_cast<HMENU>(kStatusId),
                              win32::ModuleInstance(), nullptr);
  ::SendMessageW(status_, SB_SIMPLE, TRUE, 0);
  // Static: created on the first OnInit and shared by every later viewer, so font_ only borrows it
  // and must not delete it.
  static win32::ScopedFont fixed =
      win32::CreateUiFont(win32::ChooseJapaneseFace(win32::kDefaultJapaneseFace), 12);
  font_ = fixed.get();
  if (memo_ != nullptr) {
    ::SendMessageW(memo_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    // ENM_LINK is added to the existing mask so that EN_LINK notifications reach OnNotify.
    const LRESULT mask = ::SendMessageW(memo_, EM_GETEVENTMASK, 0, 0);
    ::SendMessageW(memo_, EM_SETEVENTMASK, 0, mask | ENM_LINK);
    ::SendMessageW(memo_, EM_AUTOURLDETECT, TRUE, 0);
    ::SendMessageW(memo_, EM_EXLIMITTEXT, 0, 0x7FFFFFFE);
    ::SetWindowTextW(memo_, L"");
    ::SetWindowTextW(memo_, win32::ToWide(text_).c_str());
  }
  // Layout returns early when any handle is null, so a failed rich edit leaves the window empty
  // instead of crashing.
  Layout();
}

void TFormMail::Layout() {
  if (hwnd() == nullptr || memo_ == nullptr || status_ == nullptr) return;
  ::SendMessageW(status_, WM_SIZE, 0, 0);
  RECT client{};
  ::GetClientRect(hwnd(), &client);
  RECT bar{};
  ::GetWindowRect(status_, &bar);
  // The status bar has just fitted itself to the parent, so its window height is final; with a
  // 400-pixel client and a 22-pixel bar, the edit gets 378.
  const int barHeight = bar.bottom - bar.top;
  ::MoveWindow(memo_, 0, 0, client.right, client.bottom - barHeight, TRUE);
}

bool TFormMail::OnNotify(const NMHDR& header, LRESULT& result) {
  if (header.hwndFrom != memo_ || header.code != EN_LINK) return false;
  // Valid because the NMHDR is the first member of ENLINK and the code has been checked to be
  // EN_LINK.
  const auto& link = reinterpret_cast<const ENLINK&>(header);
  result = 0;
  // Moves and other mouse messages over a link return false, so the default handling goes on, with
  // result already set to 0.
  if (link.msg != WM_LBUTTONDOWN) return false;
  CHARRANGE range = link.chrg;
  ::SendMessageW(memo_, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
  const LONG length = range.cpMax - range.cpMin;
  // An empty range, or one longer than 8192 characters, is swallowed: it is reported as handled,
  // but nothing opens.
  if (length <= 0 || length > 8192) return true;
  // One slot longer than the range, for the terminating null that EM_GETTEXTRANGE writes.
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  TEXTRANGEW request{range, text.data()};
  const LRESULT got = ::SendMessageW(memo_, EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&request));
  // Cut to the count of characters actually copied, which drops the terminator and any unused
  // slots.
  text.resize(static_cast<std::size_t>(got));
  // When LinkToOpen refuses the text, nothing opens, and the click still counts as handled.
  if (const std::optional<std::string> address = LinkToOpen(win32::ToUtf8(text))) {
    if (openLink_) openLink_(*address);
  }
  return true;
}

LRESULT TFormMail::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_SIZE) Layout();
  return ModalDialog::HandleMessage(message, wparam, lparam);
}

}  // namespace pelimo
