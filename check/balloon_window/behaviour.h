// What the balloon window does once it stands on the screen: the fades and the announcement,
// the 100 ms tick (placement, auto-scroll, window order, see-through background, closing at a
// reminder time), the end of the display time, clicks with the user's chosen action, anchors
// and the wheel. The window (ui/win32/balloon) owns the handles and forwards its events here;
// every decision is made here, so that it is tested without a window.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "check/announce/sound.h"
#include "check/balloon_window/fade.h"
#include "check/balloon_window/placement.h"
#include "check/cycle_state.h"
#include "core/settings/settings.h"

namespace pelimo {

// The click actions of LeftButton and RightButton.
enum BalloonAction : int {
  kActionNothing = 0,
  kActionStartMailPrograms = 1,
  kActionClose = 2,
  kActionCloseUntilNewMail = 3,
};

enum class BalloonButton { kLeft, kRight, kOther };

enum class AskAnswer { kYes, kNo, kCancel };

inline constexpr const char* kStartMailProgramsQuestion = "メールソフトを起動しますか？";
inline constexpr const char* kStartWithoutAskingText = "今後は確認せずに自動的にメールソフトを起動する";

struct BalloonBounds {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

// The balloon window and the character as the balloon moves them.
class BalloonSurface : public FadeTarget {
 public:
  virtual BalloonBounds Bounds() const = 0;
  virtual void SetTop(int top) = 0;
  virtual int LabelTop() const = 0;
  virtual int LabelHeight() const = 0;
  // Moves the text to a new top and redraws it.
  virtual void MoveLabel(int top) = 0;
  virtual void ClearLabel() = 0;
  // The background colour made see-through (only ever switched on with Trans 1).
  virtual void SetTransparentColour(bool on) = 0;
  // The character and then the balloon to the bottom of the window order, or above all
  // other windows; neither is activated.
  virtual void PlaceInWindowOrder(bool atBottom) = 0;
  virtual void Hide() = 0;
  // Ends the modal show.
  virtual void Close() = 0;
  virtual void SetTimerRunning(bool running) = 0;      // the 100 ms tick
  virtual void SetMailTimerRunning(bool running) = 0;  // the display time
  virtual void FocusCharacter() = 0;
};

// What the balloon reads from the desktop and the clock.
class BalloonDesktop {
 public:
  virtual ~BalloonDesktop() = default;
  virtual TaskbarEdges Taskbar() = 0;
  virtual int ScreenHeight() = 0;
  virtual Point CursorPos() = 0;
  // The local time as "HH:mm:ss".
  virtual std::string TimeOfDay() = 0;
  virtual int WindowsGeneration() = 0;
};

// The rest of the program and the system, as far as the balloon's actions reach.
class BalloonOutside {
 public:
  virtual ~BalloonOutside() = default;
  virtual bool FileExists(const std::string& path) = 0;
  // The system's "open" verb, normal window; a failure is not reported.
  virtual void OpenWithShell(const std::string& target, const std::string& parameters) = 0;
  // A Yes/No confirmation with a check box under the message; `checked` goes in and, unless
  // the box was cancelled, comes back.
  virtual AskAnswer AskWithCheckBox(const std::string& message, const std::string& caption,
                                    const std::string& checkBoxText, bool& checked) = 0;
  virtual void SaveAllSettings() = 0;
  // The menu's update command (modal).
  virtual void RunUpdateCommand() = 0;
  // The maker's notice page in the browser (the "BBS" anchor under a notice). Where it lies
  // is deployment data, kept with the other addresses of the maker's services.
  virtual void OpenNoticeBoard() = 0;
  // An anchor whose target the balloon refuses to open, for the error log.
  virtual void LogIgnoredAnchor(const std::string& target) = 0;
};

struct BalloonPorts {
  BalloonSurface& surface;
  BalloonDesktop& desktop;
  BalloonOutside& outside;
  AudioOutput& audio;
  SpeechOutput& speech;
};

// Colours and font of a balloon kind. Reminders and notices are always black on white.
struct BalloonLook {
  ColorValue background = 0;
  ColorValue text = 0;
  ColorValue frame = 0;
  std::string fontName;
  bool transparentBackground = false;
  bool operator==(const BalloonLook&) const = default;
};

inline constexpr const char* kBalloonDefaultFont = "ＭＳ Ｐゴシック";

BalloonLook LookOfBalloon(int balloonKind, const AppSettings& app);

// How long the balloon shows before it closes by itself: DblTime seconds after a
// double-click check when DblTimeFG is 1, else the main mail timer's interval.
long long DisplayTimeMs(const CycleState& state, const AppSettings& app);

// Whether an anchor target from a balloon text may be handed to the system: only web
// addresses (http or https with a host), since notice texts come from the network.
bool IsOpenableWebAddress(std::string_view target);

class BalloonBehaviour {
 public:
  BalloonBehaviour(CycleState& state, Settings& settings, const std::vector<std::string>& scheduleList,
                   int pictureHeight, const BalloonPorts& ports);

  // After creation placed the window (steps 5 and 7-9).
  void Placed(const BalloonPlacement& placement);

  void ShowTimerTimer() { FadeInBalloon(); }
  void FadeInBalloon();
  void FadeOutBalloon();
  void TimerTimer();
  void MailTimerTimer();
  void LabelMouseUp(BalloonButton button);
  void AnchorClick(const std::string& target);
  void WheelDown();
  void WheelUp();
  void StartMailPrograms();

  bool Animating() const { return animating_; }
  bool TailOnLeft() const { return tailOnLeft_; }
  bool AutoScroll() const { return autoScroll_; }
  bool ClosingByAnchor() const { return closingByAnchor_; }
  bool Closed() const { return closed_; }

 private:
  bool Fades();
  void CloseWindow();
  void AskToStartMailPrograms();
  std::vector<int> AccountsListed() const;

  CycleState& state_;
  Settings& settings_;
  const std::vector<std::string>& scheduleList_;
  int pictureHeight_;
  BalloonPorts ports_;
  bool animating_ = false;
  bool tailOnLeft_ = true;
  bool autoScroll_ = false;
  int scrollTicks_ = 0;
  bool closingByAnchor_ = false;
  bool closed_ = false;
};

}  // namespace pelimo
