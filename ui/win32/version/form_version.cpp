#include "ui/win32/version/form_version.h"

#include <commctrl.h>

#include "net/endpoints.h"
#include "net/version_text.h"
#include "ui/win32/base/controls.h"
#include "ui/win32/base/japanese_font.h"
#include "platform/win32/wide.h"

namespace pelimo {
namespace {

constexpr SIZE kClientSize{346, 260};
constexpr int kBannerHeight = 81;

constexpr win32::ControlSpec kControls[] = {
    {win32::ControlKind::kLabel, TFormVersion::kMemoVer, "", {24, kBannerHeight + 8, 330, 186}},
    {win32::ControlKind::kLabel, TFormVersion::kLblURL, net::kWebSiteUrl, {24, 192, 250, 208}, SS_NOTIFY},
    {win32::ControlKind::kDefaultButton, IDOK, "OK", {258, 188, 330, 214}},
};

}  // namespace

// The white brush is created once and is shared by background erasing and static-control colouring
// for the dialog's whole life.
TFormVersion::TFormVersion(std::function<void(const std::string&)> openAddress)
    : ModalDialog(win32::ToWide(net::kVersionCaption), kClientSize, win32::DialogPlacement::kCentreOnScreen),
      openAddress_(std::move(openAddress)),
      white_(::CreateSolidBrush(RGB(255, 255, 255))) {}

std::span<const win32::ControlSpec> TFormVersion::Controls() const { return kControls; }

void TFormVersion::OnInit() {
  // No border icons, on top of everything.
  const LONG_PTR style = ::GetWindowLongPtrW(hwnd(), GWL_STYLE);
  ::SetWindowLongPtrW(hwnd(), GWL_STYLE, style & ~static_cast<LONG_PTR>(WS_SYSMENU));
  ::SetWindowPos(hwnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_FRAMECHANGED);

  const std::wstring face = win32::ChooseJapaneseFace(win32::kDefaultJapaneseFace);
  memoFont_ = win32::CreateUiFont(face, 13, true);
  bannerFont_ = win32::CreateUiFont(face, 30, true);
  // The link font copies the shared UI font's LOGFONT and changes only lfUnderline.
  LOGFONTW link{};
  ::GetObjectW(win32::UiFont(), sizeof(link), &link);
  link.lfUnderline = TRUE;
  linkFont_.reset(::CreateFontIndirectW(&link));

  const HWND memo = ::GetDlgItem(hwnd(), kMemoVer);
  ::SendMessageW(memo, WM_SETFONT, reinterpret_cast<WPARAM>(memoFont_.get()), FALSE);
  win32::SetControlText(hwnd(), kMemoVer, net::VersionMemoText());
  ::SendMessageW(::GetDlgItem(hwnd(), kLblURL), WM_SETFONT, reinterpret_cast<WPARAM>(linkFont_.get()), FALSE);
  const HWND url = ::GetDlgItem(hwnd(), kLblURL);
  // The hint of the address, as a tooltip.
  const HWND tip = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0,
                                     hwnd(), nullptr, win32::ModuleInstance(), nullptr);
  std::wstring hint = win32::ToWide(net::kWebSiteHint);
  TOOLINFOW tool{};
  tool.cbSize = sizeof(tool);
  // TTF_IDISHWND makes uId the label's window handle. TTF_SUBCLASS lets the tooltip watch that
  // window's mouse messages itself.
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = hwnd();
  tool.uId = reinterpret_cast<UINT_PTR>(url);
  tool.lpszText = hint.data();
  ::SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));

  // The status bar with its one centred panel: the copyright line.
  const HWND status = ::CreateWindowExW(0, STATUSCLASSNAMEW, nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, hwnd(),
                                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(kStatusBar1)),
                                        win32::ModuleInstance(), nullptr);
  ::SendMessageW(status, WM_SETFONT, reinterpret_cast<WPARAM>(win32::UiFont()), FALSE);
  // A status bar centres the text that follows a leading tab.
  const std::wstring line = L"\t" + win32::ToWide(net::kCopyrightLine);
  ::SendMessageW(status, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(line.c_str()));
}

bool TFormVersion::OnCommand(int id, int code) {
  // The label sends STN_CLICKED only because it was created with SS_NOTIFY.
  if (id == kLblURL && code == STN_CLICKED) {
    lblURLClick();
    return true;
  }
  return false;
}

void TFormVersion::lblURLClick() {
  openAddress_(net::kWebSiteUrl);
  // The dialog ends with IDOK, the same result the OK button gives.
  EndModal(IDOK);
}

void TFormVersion::PaintBanner(HDC dc) {
  // A blue band fading to white, the program's name across it.
  RECT client{};
  ::GetClientRect(hwnd(), &client);
  for (int y = 0; y < kBannerHeight; ++y) {
    // t goes from 0 up to 251, never 255. At y=0 the colour is RGB(40,90,200); at y=80 it is
    // RGB(217,227,249).
    const int t = y * 255 / kBannerHeight;
    // A new brush is made for each one-pixel row, and ScopedBrush frees it at the end of that
    // iteration.
    win32::ScopedBrush band(::CreateSolidBrush(RGB(40 + t * 180 / 255, 90 + t * 140 / 255, 200 + t * 50 / 255)));
    const RECT row{0, y, client.right, y + 1};
    ::FillRect(dc, &row, band.get());
  }
  // The previous font is restored after drawing so the DC is returned unchanged.
  const HGDIOBJ old = ::SelectObject(dc, bannerFont_.get());
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, RGB(255, 255, 255));
  RECT text{16, 0, client.right - 16, kBannerHeight};
  ::DrawTextW(dc, L"Pelimo", -1, &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
  ::SelectObject(dc, old);
}

LRESULT TFormVersion::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_ERASEBKGND: {
      RECT client{};
      ::GetClientRect(hwnd(), &client);
      ::FillRect(reinterpret_cast<HDC>(wparam), &client, white_.get());
      // Returning nonzero marks the background as erased.
      return 1;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      const HDC dc = ::BeginPaint(hwnd(), &ps);
      PaintBanner(dc);
      ::EndPaint(hwnd(), &ps);
      return 0;
    }
    case WM_CTLCOLORSTATIC: {
      const HDC dc = reinterpret_cast<HDC>(wparam);
      ::SetBkColor(dc, RGB(255, 255, 255));
      const bool link = reinterpret_cast<HWND>(lparam) == ::GetDlgItem(hwnd(), kLblURL);
      ::SetTextColor(dc, link ? RGB(0, 0, 255) : RGB(0, 0, 0));
      // The returned brush paints the statics' background white, matching the erased dialog. The
      // address is drawn in blue and the other labels in black.
      return reinterpret_cast<LRESULT>(white_.get());
    }
    case WM_SETCURSOR:
      // wparam is the window under the cursor. Returning TRUE keeps the hand cursor from being
      // replaced.
      if (reinterpret_cast<HWND>(wparam) == ::GetDlgItem(hwnd(), kLblURL)) {
        ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
        return TRUE;
      }
      break;
    default:
      break;
  }
  // Every message not handled above goes to the base dialog.
  return ModalDialog::HandleMessage(message, wparam, lparam);
}

}  // namespace pelimo
