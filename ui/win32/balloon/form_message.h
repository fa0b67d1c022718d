// TFormMessage, the speech balloon: a borderless, top-most, layered window in the shape of a
// bubble with a tail, standing on the character and showing BalloonText in the markup label.
// Created for every balloon and shown modally: ShowModal returns when it has closed.
//
//   FormCreate     colours, display time, text and size, placement, shape
//   FormShow       the show timer: about 100 ms later the announcement and the fade-in
//   TimerTimer     every 100 ms (BalloonBehaviour::TimerTimer)
//   MailTimerTimer display time over
//   lblMsgMouseUp, lblMsgAnchorClick, the wheel: BalloonBehaviour
//
// The decisions live in BalloonBehaviour (check/balloon_window); this class owns the
// window, its timers and the GDI objects, and is the behaviour's BalloonSurface. An error
// that leaves one of its handlers (or the label's) goes to the application's error handler.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "check/announce/sound.h"
#include "check/balloon_window/behaviour.h"
#include "check/cycle/ports.h"
#include "check/cycle_state.h"
#include "core/settings/settings.h"
#include "platform/win32/handles.h"
#include "ui/win32/base/window.h"
#include "ui/win32/label/icon_strip.h"
#include "ui/win32/label/markup_label.h"

namespace pelimo {

// The real waits of a fade (dispatching messages); tests put in one that does not wait.
class FadePacer {
 public:
  virtual ~FadePacer() = default;
  virtual void Wait(int ms) = 0;
  virtual int MeasureOneMsSleep() = 0;
};

// What the balloon uses besides the run's state. Null members take the real thing, except
// `outside`, which the owner always provides.
struct FormMessageServices {
  AudioOutput* audio = nullptr;
  SpeechOutput* speech = nullptr;
  BalloonOutside* outside = nullptr;
  BalloonDesktop* desktop = nullptr;
  FadePacer* pacer = nullptr;
  // Runs once the window shows, inside the modal loop (tests drive the window from here).
  std::function<void(class TFormMessage&)> onShown;
};

// The run's state the balloon reads and changes, and the character it stands on.
struct FormMessageContext {
  CycleState* state = nullptr;
  Settings* settings = nullptr;
  const std::vector<std::string>* scheduleList = nullptr;
  HWND character = nullptr;
  int pictureWidth = 0;
  int pictureHeight = 0;
};

inline constexpr const wchar_t* kFormMessageClass = L"TFormMessage";
inline constexpr const wchar_t* kFormMessageCaption = L"着信メール一覧";

class TFormMessage final : public win32::Window, private BalloonSurface {
 public:
  static constexpr UINT_PTR kTimer = 1;
  static constexpr UINT_PTR kMailTimer = 2;
  static constexpr UINT_PTR kShowTimer = 3;
  static constexpr UINT kTickMs = 100;

  TFormMessage(const FormMessageContext& context, const FormMessageServices& services);
  ~TFormMessage() override;
  TFormMessage(const TFormMessage&) = delete;
  TFormMessage& operator=(const TFormMessage&) = delete;

  // Creates the window (FormCreate), shows it and runs until it closes.
  void ShowModal();

  HWND LabelWindow() const { return label_.hwnd(); }
  const win32::MarkupLabel& label() const { return label_; }
  BalloonBehaviour& behaviour() { return *behaviour_; }
  const BalloonPlacement& placement() const { return placement_; }
  long long MailTimerIntervalMs() const { return mailTimerMs_; }
  bool TimerRunning() const { return timerRunning_; }
  bool MailTimerRunning() const { return mailTimerRunning_; }
  // The colour key is on (background see-through).
  bool TransparentColourOn() const { return colourKey_; }
  int opacity() const { return alphaBlending_ ? alpha_ : 255; }
  // The balloon has closed (its modal loop ends or never starts).
  bool closed() const { return closed_; }

 private:
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
  void OnWindowGone() override { closed_ = true; }
  // A balloon whose handler failed is in no known state (it may be hidden with its question
  // half asked): it closes, so that its modal loop ends and the character takes clicks again.
  void OnHandlerFailed(UINT) override { Close(); }
  // Runs a label handler; an error goes to the application's handler and closes the balloon.
  template <typename Body>
  void RunLabelHandler(Body&& body);
  bool FormCreate();
  void FormShow();
  void ApplyLayering();
  void PaintBackground(HDC dc);
  win32::ScopedRegion MakeShape() const;
  // Limits the label to the inside of the bubble's body at its current place.
  void ClipLabelToBody();

  // FadeTarget
  void SetAlphaBlending(bool on) override;
  void SetBalloonOpacity(int value) override;
  void SetCharacterOpacity(int value) override;
  void Wait(int ms) override;
  int MeasureOneMsSleep() override;
  // BalloonSurface
  BalloonBounds Bounds() const override;
  void SetTop(int top) override;
  int LabelTop() const override;
  int LabelHeight() const override;
  void MoveLabel(int top) override;
  void ClearLabel() override;
  void SetTransparentColour(bool on) override;
  void PlaceInWindowOrder(bool atBottom) override;
  void Hide() override;
  void Close() override;
  void SetTimerRunning(bool running) override;
  void SetMailTimerRunning(bool running) override;
  void FocusCharacter() override;

  FormMessageContext context_;
  FormMessageServices services_;
  std::unique_ptr<AudioOutput> ownAudio_;
  std::unique_ptr<SpeechOutput> ownSpeech_;
  std::unique_ptr<BalloonDesktop> ownDesktop_;
  std::unique_ptr<FadePacer> ownPacer_;
  std::unique_ptr<BalloonBehaviour> behaviour_;

  win32::MarkupLabel label_;
  win32::IconStrip icons_;
  win32::ScopedBrush background_;
  COLORREF backColour_ = RGB(255, 255, 193);
  COLORREF frameColour_ = RGB(0, 0, 0);
  bool keyAllowed_ = false;
  bool colourKey_ = false;
  bool alphaBlending_ = true;
  int alpha_ = 0;
  BalloonPlacement placement_;
  long long mailTimerMs_ = 0;
  bool timerRunning_ = false;
  bool mailTimerRunning_ = false;
  bool closed_ = false;
};

// The check cycle's balloon: a TFormMessage for every ShowModal. `context` is asked afresh
// each time (the character may have moved or changed its picture).
class FormMessageBalloon : public BalloonWindow {
 public:
  FormMessageBalloon(std::function<FormMessageContext()> context, FormMessageServices services)
      : context_(std::move(context)), services_(std::move(services)) {}
  void ShowModal() override;
  FormMessageServices& services() { return services_; }

 private:
  std::function<FormMessageContext()> context_;
  FormMessageServices services_;
};

// A colour of the settings as GDI takes it: system colours resolved, clNone and clDefault as
// `fallback`.
COLORREF ResolveColour(ColorValue value, COLORREF fallback);

}  // namespace pelimo
