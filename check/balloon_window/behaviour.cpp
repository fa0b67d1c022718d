/*
 * Drives the balloon window once it is shown, working through the ports in BalloonPorts.
 * LookOfBalloon and DisplayTimeMs supply colours and display time. BalloonBehaviour reacts to the
 * window's events: Placed records the tail side and auto-scroll, and the timers keep the balloon
 * positioned, scrolled and transparent under the mouse. The timers also close the balloon when a
 * reminder is due or the display time ends. Clicks and the wheel start mail programs, dismiss
 * mail, open addresses or scroll the label. Most handlers return at once after CloseWindow sets
 * closed_, and label clicks are ignored while animating_ marks a fade.
 */
#include "check/balloon_window/behaviour.h"

#include <algorithm>

#include "check/balloon/markup.h"
#include "core/settings/derived.h"

namespace pelimo {

namespace {

constexpr int kOpaque = 255;
constexpr ColorValue kWhite = 0x00FFFFFF;
constexpr ColorValue kBlack = 0x00000000;
// The part of the balloon above this distance from its bottom counts as "under the mouse"
// (the tail and the bubble's lower edge do not).
constexpr int kMouseMarginBottom = 15;
// AccountsWithMail is read no further than this many characters.
constexpr std::size_t kAccountDigits = 6;

bool IsReminderOrNotice(int kind) { return kind == kBalloonKindReminder || kind == kBalloonKindNotice; }

// Only the text is lowered, so every prefix passed in must already be lower case.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (Lower(text[i]) != prefix[i]) return false;
  }
  return true;
}

}  // namespace

BalloonLook LookOfBalloon(int balloonKind, const AppSettings& app) {
  BalloonLook look;
  // Reminder and notice balloons ignore the user's colours, font and transparency and use black on
  // white in the default font.
  if (IsReminderOrNotice(balloonKind)) {
    look.background = kWhite;
    look.text = kBlack;
    look.frame = kBlack;
    look.fontName = kBalloonDefaultFont;
    return look;
  }
  look.background = app.BackColor;
  look.text = app.ForeColor;
  look.frame = app.ForeColor;
  look.fontName = app.FontName;
  look.transparentBackground = app.Trans == 1;
  return look;
}

long long DisplayTimeMs(const CycleState& state, const AppSettings& app) {
  // DblTime is in seconds; for example, DblTime 8 gives 8000 ms. Otherwise the time comes from
  // MailIntervalMs.
  if (state.DoubleClickCheck && app.DblTimeFG == 1) return static_cast<long long>(app.DblTime) * 1000;
  return MailIntervalMs(app);
}

bool IsOpenableWebAddress(std::string_view target) {
  std::size_t rest;
  if (StartsWithNoCase(target, "http://")) {
    rest = 7;
  } else if (StartsWithNoCase(target, "https://")) {
    rest = 8;
  } else {
    return false;
  }
  // A host must follow, and nothing the shell could read as a second argument or command.
  if (rest >= target.size() || target[rest] == '/') return false;
  return std::none_of(target.begin(), target.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7F || c == '"';
  });
}

BalloonBehaviour::BalloonBehaviour(CycleState& state, Settings& settings,
                                   const std::vector<std::string>& scheduleList, int pictureHeight,
                                   const BalloonPorts& ports)
    : state_(state), settings_(settings), scheduleList_(scheduleList), pictureHeight_(pictureHeight), ports_(ports) {}

void BalloonBehaviour::Placed(const BalloonPlacement& placement) {
  tailOnLeft_ = placement.tailOnLeft;
  autoScroll_ = placement.autoScroll;
  // The tick count restarts, so each placement waits the full delay again before auto-scrolling.
  scrollTicks_ = 0;
}

bool BalloonBehaviour::Fades() {
  // Fading needs Anime 1 and a WindowsGeneration above 4; otherwise opacity is set at once.
  return settings_.app.Anime == 1 && ports_.desktop.WindowsGeneration() > 4;
}

void BalloonBehaviour::FadeInBalloon() {
  if (closed_) return;
  animating_ = true;
  // The announcement runs while animating_ is already set, so label clicks during it and the fade
  // are ignored.
  AnnounceBalloon(state_.BalloonKind, settings_.app, ports_.audio, ports_.speech);
  if (Fades()) {
    FadeIn(ports_.surface, settings_.app.AlphaLevel);
  } else {
    ports_.surface.SetAlphaBlending(false);
    ports_.surface.SetCharacterOpacity(kOpaque);
  }
  animating_ = false;
}

void BalloonBehaviour::FadeOutBalloon() {
  animating_ = true;
  if (Fades()) {
    FadeOut(ports_.surface, settings_.app.AlphaLevel);
  } else {
    ports_.surface.SetAlphaBlending(false);
  }
  // Whether faded or not, the character ends at the opacity CharacterOpacity derives from the
  // settings.
  ports_.surface.SetCharacterOpacity(CharacterOpacity(settings_.app));
  animating_ = false;
}

void BalloonBehaviour::CloseWindow() {
  // closed_ is set first, so the guarded handlers ignore any event after this.
  closed_ = true;
  ports_.surface.Close();
}

void BalloonBehaviour::TimerTimer() {
  if (closed_) return;
  const AppSettings& app = settings_.app;
  BalloonBounds bounds = ports_.surface.Bounds();
  // The top is recomputed every tick from the current taskbar and screen height.
  bounds.top = BalloonTop(ports_.desktop.Taskbar(), ports_.desktop.ScreenHeight(), bounds.height, pictureHeight_);
  ports_.surface.SetTop(bounds.top);

  if (autoScroll_) {
    // About a second to read the beginning before the text starts moving.
    if (++scrollTicks_ > kAutoScrollDelayTicks) {
      const int labelTop = ports_.surface.LabelTop();
      // While the label's bottom lies below the window's, it moves up kAutoScrollStep per tick;
      // once it fits, auto-scroll ends and is not resumed.
      if (labelTop + ports_.surface.LabelHeight() > bounds.height) {
        ports_.surface.MoveLabel(labelTop - kAutoScrollStep);
      } else {
        autoScroll_ = false;
      }
    }
  }
  // Window order is left alone while auto-scrolling, then set on every tick from MostTopFukidasi.
  if (!autoScroll_) ports_.surface.PlaceInWindowOrder(app.MostTopFukidasi == 1);

  if (IsReminderOrNotice(state_.BalloonKind)) {
    ports_.surface.SetTransparentColour(false);
  } else if (app.Trans == 1) {
    // Solid under the mouse, so the text can be read and clicked.
    const Point p = ports_.desktop.CursorPos();
    // Strict comparisons exclude the edges, and the bottom kMouseMarginBottom pixels count as
    // outside.
    const bool inside = bounds.left < p.x && p.x < bounds.left + bounds.width && bounds.top < p.y &&
                        p.y < bounds.top + bounds.height - kMouseMarginBottom;
    ports_.surface.SetTransparentColour(!inside);
  }

  if (app.Schedule == 0) {
    // A reminder is due: this balloon makes room for it (the main timer shows it).
    const std::string now = ports_.desktop.TimeOfDay();
    for (const std::string& line : scheduleList_) {
      // The first five characters of a schedule line plus ":00" must equal TimeOfDay's text
      // exactly on some tick for the balloon to close.
      if (line.substr(0, 5) + ":00" == now) {
        ports_.surface.SetTimerRunning(false);
        FadeOutBalloon();
        CloseWindow();
        return;
      }
    }
  }
}

void BalloonBehaviour::MailTimerTimer() {
  if (closed_) return;
  // Stopping the mail timer makes this close path run once; the recheck flag is then set for the
  // next check.
  ports_.surface.SetMailTimerRunning(false);
  state_.RecheckRequested = true;
  StopBalloonSounds(settings_.app, ports_.audio);
  // A double-click check with its own display time is answered once, not repeated.
  if (state_.DoubleClickCheck && settings_.app.DblTimeFG == 1) state_.RecheckRequested = false;
  FadeOutBalloon();
  CloseWindow();
}

std::vector<int> BalloonBehaviour::AccountsListed() const {
  std::vector<int> accounts;
  const std::string& digits = state_.AccountsWithMail;
  for (std::size_t i = 0; i < std::min(digits.size(), kAccountDigits); ++i) {
    const char c = digits[i];
    // Only account numbers name accounts; anything else in the text is passed over.
    if (c >= '1' && c <= '0' + kAccountCount) accounts.push_back(c - '0');
  }
  return accounts;
}

void BalloonBehaviour::LabelMouseUp(BalloonButton button) {
  if (closed_ || animating_) return;
  // Every accepted click cancels the pending recheck and stops balloon sounds, even when no action
  // follows.
  state_.RecheckRequested = false;
  StopBalloonSounds(settings_.app, ports_.audio);

  int action = kActionNothing;
  if (button == BalloonButton::kLeft) action = settings_.app.LeftButton;
  if (button == BalloonButton::kRight) action = settings_.app.RightButton;

  if (action == kActionClose || closingByAnchor_) {
    FadeOutBalloon();
    CloseWindow();
    ports_.surface.FocusCharacter();
    return;
  }
  // Other actions leave the balloon open, with the recheck already cancelled.
  if (action != kActionStartMailPrograms && action != kActionCloseUntilNewMail) return;

  ports_.surface.SetMailTimerRunning(false);
  ports_.surface.SetTimerRunning(false);
  // Both timers stop first; dismissing or starting programs happens only when mail was listed and
  // some account number was recorded, but the balloon closes either way.
  if (state_.BalloonKind > 0 && !AccountsListed().empty()) {
    if (action == kActionCloseUntilNewMail) {
      DismissUntilNewMail(state_);
    } else if (settings_.app.MailDialog == 1) {
      StartMailPrograms();
    } else {
      AskToStartMailPrograms();
    }
  }
  FadeOutBalloon();
  CloseWindow();
  ports_.surface.FocusCharacter();
}

void BalloonBehaviour::AskToStartMailPrograms() {
  ports_.surface.Hide();
  // BalloonDismissed stays set unless the user chooses to start the programs.
  state_.BalloonDismissed = true;
  std::vector<std::string> usable;
  for (int account : AccountsListed()) {
    const std::string& path = settings_.Account(account).MailerPath;
    if (IsBlank(path) || !ports_.outside.FileExists(path)) continue;
    // Each existing mailer path is kept once, in account order, even when several accounts share
    // it.
    if (std::find(usable.begin(), usable.end(), path) == usable.end()) usable.push_back(path);
  }
  // Without a mail program to start the question makes no sense; the mail shows again at the
  // next check because the Message-IDs are not taken over.
  if (usable.empty()) return;

  bool checked = false;
  const AskAnswer answer =
      ports_.outside.AskWithCheckBox(kStartMailProgramsQuestion, "", kStartWithoutAskingText, checked);
  // The check box is saved only with Yes or No; with MailDialog 1, later clicks start the programs
  // without asking.
  if (checked && answer != AskAnswer::kCancel) {
    settings_.app.MailDialog = 1;
    ports_.outside.SaveAllSettings();
  }
  if (answer == AskAnswer::kYes) {
    StartMailPrograms();
    state_.BalloonDismissed = false;
  } else {
    // Any answer but Yes takes the Message-IDs over, the opposite of the no-program case above.
    state_.SeenMessageIds = state_.CurrentMessageIds;
  }
}

void BalloonBehaviour::StartMailPrograms() {
  std::vector<std::string> met;
  for (int account : AccountsListed()) {
    const AccountSettings& settings = settings_.Account(account);
    // Paths are deduplicated before the blank test, so a blank path is met once and never opened;
    // the file's existence is not checked here.
    if (std::find(met.begin(), met.end(), settings.MailerPath) != met.end()) continue;
    met.push_back(settings.MailerPath);
    if (!IsBlank(settings.MailerPath)) ports_.outside.OpenWithShell(settings.MailerPath, settings.MailParam);
  }
}

void BalloonBehaviour::AnchorClick(const std::string& target) {
  if (closed_) return;
  // The label is cleared for every target, but an empty target leaves the window open.
  ports_.surface.ClearLabel();
  if (target == "verup") {
    closingByAnchor_ = true;
    ports_.surface.Hide();
    ports_.outside.RunUpdateCommand();
    CloseWindow();
  } else if (target == "BBS") {
    ports_.outside.OpenNoticeBoard();
    CloseWindow();
  } else if (!target.empty()) {
    // Only http or https addresses with a host and no blank, control or quote characters reach the
    // shell; anything else is logged, and the balloon closes in both cases.
    if (IsOpenableWebAddress(target)) {
      ports_.outside.OpenWithShell(target, "");
    } else {
      ports_.outside.LogIgnoredAnchor(target);
    }
    CloseWindow();
  }
}

void BalloonBehaviour::WheelDown() {
  if (closed_) return;
  const int top = ports_.surface.LabelTop();
  // Scrolling down is possible only while the label's bottom lies below the window's; either wheel
  // direction ends auto-scroll.
  if (top + ports_.surface.LabelHeight() > ports_.surface.Bounds().height) {
    ports_.surface.MoveLabel(top - kWheelScrollStep);
    autoScroll_ = false;
  }
}

void BalloonBehaviour::WheelUp() {
  if (closed_) return;
  const int top = ports_.surface.LabelTop();
  // Scrolling up is possible only while the label's top is above the window's.
  if (top < 0) {
    ports_.surface.MoveLabel(top + kWheelScrollStep);
    autoScroll_ = false;
  }
}

}  // namespace pelimo
