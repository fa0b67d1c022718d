/*
 * Shows the balloon text in a bordered topmost popup above the character and runs its own message
 * loop until the popup is destroyed. A session struct on ShowModal's stack is passed to the window
 * as its creation parameter and read back by the window procedure. The procedure records whether
 * the popup closed and whether its own timer closed it. Afterwards, only a self-close sets
 * RecheckRequested; a click clears it.
 */
#include "ui/win32/plain_balloon.h"

#include <algorithm>
#include <string>

#include "platform/win32/handles.h"
#include "ui/win32/label/icon_strip.h"
#include "ui/win32/label/markup_label.h"
#include "ui/win32/wide.h"

namespace pelimo {
namespace {

constexpr UINT_PTR kSelfCloseTimer = 1;
constexpr int kPadding = 8;

struct BalloonSession {
  win32::MarkupLabel label;
  win32::IconStrip icons;
  win32::ScopedBrush background;
  bool closed = false;
  bool closedByItself = false;
};

LRESULT CALLBACK BalloonProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  // This is null until WM_NCCREATE stores the session, so earlier messages go to DefWindowProcW.
  auto* session = reinterpret_cast<BalloonSession*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  switch (message) {
    case WM_NCCREATE:
      SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                        reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams));
      break;
    case WM_ERASEBKGND:
      if (session != nullptr && session->background) {
        RECT r;
        GetClientRect(hwnd, &r);
        FillRect(reinterpret_cast<HDC>(wparam), &r, session->background.get());
        return 1;
      }
      break;
    case WM_TIMER:
      if (wparam == kSelfCloseTimer && session != nullptr) {
        session->closedByItself = true;
        DestroyWindow(hwnd);
        return 0;
      }
      break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_DESTROY:
      // Setting closed ends ShowModal's loop. Because this writes to the session, the session must
      // outlive the window.
      if (session != nullptr) session->closed = true;
      return 0;
    default:
      break;
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

void RegisterBalloonClass() {
  static bool registered = false;
  if (registered) return;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = BalloonProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, IDC_HAND);
  wc.lpszClassName = PlainBalloon::kClassName;
  // A failed registration leaves the flag false, so the next call tries again.
  registered = RegisterClassExW(&wc) != 0;
}

}  // namespace

PlainBalloon::PlainBalloon(CycleState& state, const Settings& settings,
                           std::function<HWND()> character, const bool* exiting)
    : state_(state), settings_(settings), character_(std::move(character)), exiting_(exiting) {}

void PlainBalloon::ShowModal() {
  // The text is consumed even when the balloon is not shown because the program is exiting.
  const std::string text = std::move(state_.BalloonText);
  state_.BalloonText.clear();
  if (exiting_ != nullptr && *exiting_) return;
  RegisterBalloonClass();

  BalloonSession session;
  const AppSettings& app = settings_.App;
  // System colours (0x80000000 + n) and clNone fall back to the defaults.
  const COLORREF back = (app.BackColor & 0xFF000000u) ? RGB(0xFF, 0xFF, 0xC1) : app.BackColor;
  const COLORREF fore = (app.ForeColor & 0xFF000000u) ? RGB(0, 0, 0) : app.ForeColor;
  session.background.reset(CreateSolidBrush(back));

  const HWND owner = character_ ? character_() : nullptr;
  HWND hwnd = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kClassName, L"", WS_POPUP | WS_BORDER,
                              0, 0, 10, 10, owner, nullptr, GetModuleHandleW(nullptr), &session);
  if (hwnd == nullptr) return;
  session.icons = win32::IconStrip::FromResource(GetModuleHandleW(nullptr), win32::kBalloonIconsResource);
  session.label.Create(hwnd, kPadding, kPadding);
  if (!session.label.SetFont(Wide(app.FontName), 12)) session.label.SetFont(L"MS UI Gothic", 12);
  session.label.SetColours(fore, back);
  session.label.SetIcons(&session.icons);
  // A click on the balloon is an answer: the cycle then waits for the timer.
  session.label.on_mouse_up = [&](win32::MouseButton, POINT) {
    state_.RecheckRequested = false;
    if (IsWindow(hwnd)) PostMessageW(hwnd, WM_CLOSE, 0, 0);
  };
  session.label.SetMarkup(text);

  RECT labelRect{};
  GetWindowRect(session.label.hwnd(), &labelRect);
  // Adds the padding on both sides plus 2 pixels for the border.
  const int width = labelRect.right - labelRect.left + 2 * kPadding + 2;
  const int height = labelRect.bottom - labelRect.top + 2 * kPadding + 2;
  RECT anchor{0, 0, 0, 0};
  if (owner != nullptr) GetWindowRect(owner, &anchor);
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  // Keeps the balloon on screen horizontally and places it above the character, or at the top when
  // there is no room. For example, an owner left of 1900 with a screen width of 1920 and a balloon
  // width of 200 gives x = 1720.
  const int x = std::clamp(static_cast<int>(anchor.left), 0, std::max(0, screenWidth - width));
  const int y = std::max(0, static_cast<int>(anchor.top) - height);
  SetWindowPos(hwnd, HWND_TOPMOST, x, y, width, height, SWP_NOACTIVATE | SWP_SHOWWINDOW);

  // Kankaku is in minutes, so 5 gives 300000 ms. Zero, or more than the largest signed 32-bit
  // millisecond count, sets no timer, and then only a click closes the balloon.
  const long long interval = static_cast<long long>(app.Kankaku) * 60000;
  if (interval > 0 && interval <= 0x7FFFFFFF) SetTimer(hwnd, kSelfCloseTimer, static_cast<UINT>(interval), nullptr);

  MSG msg;
  while (!session.closed) {
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    // WM_QUIT is posted again so the outer loop still ends.
    if (got == 0) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (got < 0) break;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
    if (exiting_ != nullptr && *exiting_) break;
  }
  // The loop was left by exiting or by an error, so the window is destroyed here while the session
  // it writes to still exists.
  if (!session.closed) DestroyWindow(hwnd);
  if (session.closedByItself) state_.RecheckRequested = true;
}

}  // namespace pelimo
