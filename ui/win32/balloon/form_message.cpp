#include "ui/win32/balloon/form_message.h"

#include <windowsx.h>

#include <algorithm>
#include <stdexcept>

#include "ui/win32/balloon/system_desktop.h"
#include "ui/win32/base/app_error.h"
#include "ui/win32/base/japanese_font.h"
#include "ui/win32/desktop.h"
#include "platform/win32/handles.h"
#include "platform/win32/winmm_audio.h"
#include "platform/win32/wide.h"

namespace pelimo {

namespace {

constexpr int kFontPixels = 12;
constexpr COLORREF kDefaultBack = RGB(255, 255, 193);
constexpr COLORREF kDefaultText = RGB(0, 0, 0);
// Settings colours that name no RGB value.
constexpr ColorValue kClNone = 0x1FFFFFFF;
constexpr ColorValue kClDefault = 0x20000000;

win32::WindowClass FormMessageClass() { return {kFormMessageClass, 0, LoadCursorW(nullptr, IDC_HAND)}; }

}  // namespace

COLORREF ResolveColour(ColorValue value, COLORREF fallback) {
  if (value == kClNone || value == kClDefault) return fallback;
  if ((value & 0xFF000000u) == 0x80000000u) return GetSysColor(static_cast<int>(value & 0xFF));
  if ((value & 0xFF000000u) != 0) return fallback;
  return static_cast<COLORREF>(value);
}

TFormMessage::TFormMessage(const FormMessageContext& context, const FormMessageServices& services)
    : context_(context), services_(services) {
  if (services_.audio == nullptr) {
    ownAudio_ = std::make_unique<WinMmAudio>();
    services_.audio = ownAudio_.get();
  }
  if (services_.speech == nullptr) {
    ownSpeech_ = std::make_unique<NoSpeech>();
    services_.speech = ownSpeech_.get();
  }
  if (services_.desktop == nullptr) {
    ownDesktop_ = std::make_unique<SystemBalloonDesktop>();
    services_.desktop = ownDesktop_.get();
  }
  if (services_.pacer == nullptr) {
    ownPacer_ = std::make_unique<MessagePumpFadePacer>();
    services_.pacer = ownPacer_.get();
  }
  if (services_.outside == nullptr) throw std::logic_error("the balloon needs its owner's services");
  behaviour_ = std::make_unique<BalloonBehaviour>(
      *context_.state, *context_.settings, *context_.scheduleList, context_.pictureHeight,
      BalloonPorts{*this, *services_.desktop, *services_.outside, *services_.audio, *services_.speech});
}

TFormMessage::~TFormMessage() = default;

bool TFormMessage::FormCreate() {
  CycleState& state = *context_.state;
  AppSettings& app = context_.settings->app;
  // Owned like the character (by its hidden owner), so that no taskbar lists the balloon.
  const HWND owner = context_.character != nullptr ? GetWindow(context_.character, GW_OWNER) : nullptr;
  if (CreateWindowOf(FormMessageClass(), WS_EX_TOPMOST | WS_EX_LAYERED | WS_EX_TOOLWINDOW, kFormMessageCaption,
                     WS_POPUP | WS_CLIPCHILDREN, {0, 0, 10, 10}, owner) == nullptr) {
    return false;
  }

  // 1. The tick runs from the start; the balloon is invisible until its fade-in.
  SetTimerRunning(true);
  alphaBlending_ = true;
  alpha_ = 0;

  // 2, 3. Font and colours.
  const BalloonLook look = LookOfBalloon(state.BalloonKind, app);
  label_.Create(hwnd(), 0, 0);
  label_.SetCursor(LoadCursorW(nullptr, IDC_HAND));
  if (!label_.SetFont(win32::ToWide(look.fontName), kFontPixels)) {
    // The default face, or where it is not installed (a Windows without the Japanese fonts, a
    // bare Wine) an installed face with Japanese glyphs: never a balloon of empty boxes.
    label_.SetFont(win32::ChooseJapaneseFace(win32::ToWide(kBalloonDefaultFont)), kFontPixels);
    if (state.BalloonKind != kBalloonKindReminder && state.BalloonKind != kBalloonKindNotice) {
      app.FontName = kBalloonDefaultFont;
    }
  }
  backColour_ = ResolveColour(look.background, kDefaultBack);
  frameColour_ = ResolveColour(look.frame, kDefaultText);
  background_.reset(CreateSolidBrush(backColour_));
  keyAllowed_ = look.transparentBackground;
  colourKey_ = keyAllowed_;
  label_.SetColours(ResolveColour(look.text, kDefaultText), win32::kTransparentBackground);
  icons_ = win32::IconStrip::FromResource(GetModuleHandleW(nullptr), win32::kBalloonIconsResource);
  label_.SetIcons(&icons_);
  label_.onMouseUp = [this](win32::MouseButton button, POINT) {
    RunLabelHandler([&] {
      behaviour_->LabelMouseUp(button == win32::MouseButton::kLeft    ? BalloonButton::kLeft
                               : button == win32::MouseButton::kRight ? BalloonButton::kRight
                                                                      : BalloonButton::kOther);
    });
  };
  label_.onAnchorClick = [this](const std::string& href) {
    RunLabelHandler([&] { behaviour_->AnchorClick(href); });
  };
  ApplyLayering();

  // 4. Display time.
  mailTimerMs_ = DisplayTimeMs(state, app);
  SetMailTimerRunning(true);

  // 6. The text, with room for the tail below it. The label starts kBalloonLabelTop down, so
  // it is that much shorter than the window: a text that fits ends on the window's bottom
  // and has nothing to scroll.
  label_.SetMarkup(state.BalloonText);
  state.BalloonText.clear();
  const int textWidth = label_.DisplayList().width;
  const int textHeight = label_.DisplayList().height;
  SetWindowPos(label_.hwnd(), nullptr, 0, 0, textWidth, textHeight + kBalloonTailHeight - kBalloonLabelTop,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

  // 7-9. Placement beside the character.
  RECT character{};
  if (context_.character != nullptr) GetWindowRect(context_.character, &character);
  BalloonPlacementInput in;
  in.spans = pelimo::ComputeDesktopSpans();
  in.characterLeft = character.left;
  in.pictureWidth = context_.pictureWidth;
  in.pictureHeight = context_.pictureHeight;
  in.labelWidth = textWidth;
  in.labelHeight = textHeight;
  in.taskbar = services_.desktop->Taskbar();
  in.screenHeight = services_.desktop->ScreenHeight();
  placement_ = PlaceBalloon(in);
  SetWindowPos(hwnd(), nullptr, placement_.left, placement_.top, placement_.width, placement_.height,
               SWP_NOZORDER | SWP_NOACTIVATE);
  behaviour_->Placed(placement_);

  // 10. The bubble with its tail; the system owns the region once it is set.
  win32::ScopedRegion shape = MakeShape();
  if (shape && SetWindowRgn(hwnd(), shape.get(), FALSE)) (void)shape.release();

  // 11.
  SetWindowPos(label_.hwnd(), nullptr, 0, kBalloonLabelTop, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  ClipLabelToBody();
  return true;
}

template <typename Body>
void TFormMessage::RunLabelHandler(Body&& body) {
  try {
    body();
  } catch (...) {
    win32::ReportCurrentException();
    Close();
  }
}

win32::ScopedRegion TFormMessage::MakeShape() const {
  const BalloonShape s = ShapeOfBalloon(placement_.width, placement_.height, behaviour_->TailOnLeft());
  win32::ScopedRegion bubble(CreateRoundRectRgn(s.left, s.top, s.right, s.bottom, s.ellipse, s.ellipse));
  POINT tail[3];
  for (int i = 0; i < 3; ++i) tail[i] = {s.tail[static_cast<std::size_t>(i)].x, s.tail[static_cast<std::size_t>(i)].y};
  win32::ScopedRegion triangle(CreatePolygonRgn(tail, 3, WINDING));
  if (bubble && triangle) CombineRgn(bubble.get(), bubble.get(), triangle.get(), RGN_XOR);
  return bubble;
}

// The label is as tall as its text and reaches down over the tail (and, scrolled, far beyond
// the window). Without a region of its own it would paint its lines into the tail and over the
// frame; cut to the inside of the body, the window paints the frame and the tail around it.
void TFormMessage::ClipLabelToBody() {
  if (label_.hwnd() == nullptr) return;
  const BalloonShape s = ShapeOfBalloon(placement_.width, placement_.height, behaviour_->TailOnLeft());
  const int top = LabelTop();
  win32::ScopedRegion inside(CreateRoundRectRgn(s.left + 1, s.top + 1 - top, s.right - 1, s.bottom - 1 - top,
                                                s.ellipse - 2, s.ellipse - 2));
  if (inside && SetWindowRgn(label_.hwnd(), inside.get(), FALSE)) (void)inside.release();
}

void TFormMessage::FormShow() {
  ShowWindow(hwnd(), SW_SHOWNOACTIVATE);
  SetTimer(hwnd(), kShowTimer, kTickMs, nullptr);
}

namespace {

// The balloon on the screen now, for the wheel hook; one balloon shows at a time.
HWND wheelBalloon = nullptr;

// The wheel goes to the focused window, which is never the balloon (it is not activated): on
// systems that do not scroll inactive windows the balloon would never hear the wheel. A turn
// over the balloon is taken on its way and handed to the balloon.
LRESULT CALLBACK BalloonWheelHook(int code, WPARAM wparam, LPARAM lparam) {
  if (code == HC_ACTION && wparam == WM_MOUSEWHEEL && wheelBalloon != nullptr) {
    const auto* info = reinterpret_cast<const MSLLHOOKSTRUCT*>(lparam);
    const HWND under = WindowFromPoint(info->pt);
    if (under == wheelBalloon || IsChild(wheelBalloon, under)) {
      PostMessageW(wheelBalloon, WM_MOUSEWHEEL, MAKEWPARAM(0, HIWORD(info->mouseData)),
                   MAKELPARAM(info->pt.x, info->pt.y));
      return 1;
    }
  }
  return CallNextHookEx(nullptr, code, wparam, lparam);
}

class WheelHookScope {
 public:
  explicit WheelHookScope(HWND balloon) {
    wheelBalloon = balloon;
    hook_.reset(SetWindowsHookExW(WH_MOUSE_LL, BalloonWheelHook, GetModuleHandleW(nullptr), 0));
  }
  ~WheelHookScope() {
    hook_.reset();
    wheelBalloon = nullptr;
  }
  WheelHookScope(const WheelHookScope&) = delete;
  WheelHookScope& operator=(const WheelHookScope&) = delete;

 private:
  win32::ScopedHook hook_;
};

}  // namespace

void TFormMessage::ShowModal() {
  if (!FormCreate()) return;
  // The character stays usable (menu, drag, wheel) while its balloon shows; the check cycle
  // is busy meanwhile, so a double-click or a timer there starts nothing.
  const WheelHookScope wheel(hwnd());
  FormShow();
  if (services_.onShown) services_.onShown(*this);
  MSG msg;
  while (!closed_) {
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (got < 0) break;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  if (hwnd() != nullptr) DestroyWindow(hwnd());
}

void TFormMessage::ApplyLayering() {
  if (hwnd() == nullptr) return;
  const BYTE alpha = static_cast<BYTE>(alphaBlending_ ? std::clamp(alpha_, 0, 255) : 255);
  SetLayeredWindowAttributes(hwnd(), backColour_, alpha, LWA_ALPHA | (colourKey_ ? LWA_COLORKEY : 0));
}

void TFormMessage::PaintBackground(HDC dc) {
  RECT client{};
  GetClientRect(hwnd(), &client);
  FillRect(dc, &client, background_ ? background_.get() : static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  win32::ScopedRegion outline = MakeShape();
  win32::ScopedBrush frame(CreateSolidBrush(frameColour_));
  if (outline && frame) FrameRgn(dc, outline.get(), frame.get(), 1, 1);
}

LRESULT TFormMessage::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_ERASEBKGND:
      PaintBackground(reinterpret_cast<HDC>(wparam));
      return 1;
    case WM_PRINTCLIENT:
      PaintBackground(reinterpret_cast<HDC>(wparam));
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      const HDC dc = BeginPaint(hwnd(), &ps);
      PaintBackground(dc);
      EndPaint(hwnd(), &ps);
      return 0;
    }
    case WM_TIMER:
      if (wparam == kShowTimer) {
        KillTimer(hwnd(), kShowTimer);
        behaviour_->ShowTimerTimer();
      } else if (wparam == kTimer) {
        behaviour_->TimerTimer();
      } else if (wparam == kMailTimer) {
        behaviour_->MailTimerTimer();
      }
      return 0;
    case WM_MOUSEWHEEL:
      if (GET_WHEEL_DELTA_WPARAM(wparam) < 0) {
        behaviour_->WheelDown();
      } else {
        behaviour_->WheelUp();
      }
      return 0;
    // The frame and the tail lie outside the label's region; a click there is a click on the
    // balloon all the same.
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      RunLabelHandler([&] {
        behaviour_->LabelMouseUp(message == WM_LBUTTONUP   ? BalloonButton::kLeft
                                 : message == WM_RBUTTONUP ? BalloonButton::kRight
                                                           : BalloonButton::kOther);
      });
      return 0;
    case WM_MOUSEACTIVATE:
      // A click on the balloon does not take the focus from the user's window.
      return MA_NOACTIVATE;
    case WM_SYSKEYDOWN:
      // Alt+F4 alone must not close the balloon by accident; with Shift or Ctrl it does.
      if (wparam == VK_F4 && GetKeyState(VK_SHIFT) >= 0 && GetKeyState(VK_CONTROL) >= 0) return 0;
      break;
    case WM_CLOSE:
      Close();
      return 0;
    default:
      break;
  }
  return DefaultHandling(message, wparam, lparam);
}

void TFormMessage::SetAlphaBlending(bool on) {
  alphaBlending_ = on;
  ApplyLayering();
}

void TFormMessage::SetBalloonOpacity(int value) {
  alpha_ = value;
  ApplyLayering();
}

void TFormMessage::SetCharacterOpacity(int value) {
  if (context_.character == nullptr) return;
  SetLayeredWindowAttributes(context_.character, 0, static_cast<BYTE>(std::clamp(value, 0, 255)), LWA_ALPHA);
}

void TFormMessage::Wait(int ms) { services_.pacer->Wait(ms); }

int TFormMessage::MeasureOneMsSleep() { return services_.pacer->MeasureOneMsSleep(); }

BalloonBounds TFormMessage::Bounds() const {
  RECT r{};
  if (hwnd() != nullptr) GetWindowRect(hwnd(), &r);
  return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

void TFormMessage::SetTop(int top) {
  if (hwnd() == nullptr) return;
  const BalloonBounds b = Bounds();
  if (b.top != top) SetWindowPos(hwnd(), nullptr, b.left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int TFormMessage::LabelTop() const {
  if (label_.hwnd() == nullptr) return 0;
  RECT r{};
  GetWindowRect(label_.hwnd(), &r);
  MapWindowPoints(nullptr, hwnd(), reinterpret_cast<POINT*>(&r), 2);
  return r.top;
}

int TFormMessage::LabelHeight() const {
  if (label_.hwnd() == nullptr) return 0;
  RECT r{};
  GetWindowRect(label_.hwnd(), &r);
  return r.bottom - r.top;
}

void TFormMessage::MoveLabel(int top) {
  if (label_.hwnd() == nullptr) return;
  // The label paints the bubble under its text itself (it is see-through), so its old bits
  // hold pieces of the frame and tail: they must not be copied along, and the label must
  // paint itself afresh at its new place, the top edge included.
  SetWindowPos(label_.hwnd(), nullptr, 0, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
  ClipLabelToBody();
  RedrawWindow(hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void TFormMessage::ClearLabel() { label_.SetMarkup(""); }

void TFormMessage::SetTransparentColour(bool on) {
  const bool key = on && keyAllowed_;
  if (key == colourKey_) return;
  colourKey_ = key;
  ApplyLayering();
}

void TFormMessage::PlaceInWindowOrder(bool atBottom) {
  constexpr UINT kFlags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
  if (atBottom) {
    if (context_.character != nullptr) SendToBottom(context_.character);
    if (hwnd() != nullptr) SendToBottom(hwnd());
  } else {
    if (context_.character != nullptr) SetWindowPos(context_.character, HWND_TOPMOST, 0, 0, 0, 0, kFlags);
    if (hwnd() != nullptr) SetWindowPos(hwnd(), HWND_TOPMOST, 0, 0, 0, 0, kFlags);
  }
}

void TFormMessage::Hide() {
  if (hwnd() != nullptr) ShowWindow(hwnd(), SW_HIDE);
}

void TFormMessage::Close() {
  closed_ = true;
  if (hwnd() != nullptr) {
    KillTimer(hwnd(), kTimer);
    KillTimer(hwnd(), kMailTimer);
    KillTimer(hwnd(), kShowTimer);
    // Wakes the modal loop, which then ends.
    PostMessageW(hwnd(), WM_NULL, 0, 0);
  }
}

void TFormMessage::SetTimerRunning(bool running) {
  timerRunning_ = running;
  if (hwnd() == nullptr) return;
  if (running) {
    SetTimer(hwnd(), kTimer, kTickMs, nullptr);
  } else {
    KillTimer(hwnd(), kTimer);
  }
}

void TFormMessage::SetMailTimerRunning(bool running) {
  // A display time of 0 (or beyond what a timer holds) never ends by itself.
  mailTimerRunning_ = running && mailTimerMs_ > 0 && mailTimerMs_ <= 0x7FFFFFFF;
  if (hwnd() == nullptr) return;
  if (mailTimerRunning_) {
    SetTimer(hwnd(), kMailTimer, static_cast<UINT>(mailTimerMs_), nullptr);
  } else {
    KillTimer(hwnd(), kMailTimer);
  }
}

void TFormMessage::FocusCharacter() {
  if (context_.character != nullptr && IsWindow(context_.character)) {
    EnableWindow(context_.character, TRUE);
    SetFocus(context_.character);
  }
}

void FormMessageBalloon::ShowModal() {
  TFormMessage form(context_(), services_);
  form.ShowModal();
}

}  // namespace pelimo
