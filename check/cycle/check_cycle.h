// The check cycle: every Kankaku minutes (and on a double-click on the character, and once
// at the first activation) all active accounts are examined one after another and the
// balloon shows what was found. While the balloon closes by its own timer the cycle repeats
// at once, so unanswered mail keeps being announced.
//
// Re-entry: everything runs on the UI thread, but the pumping waits, the SSL session and the
// modal balloon dispatch messages, so handlers run inside a cycle. One guard holds for every
// way in (the first activation, MailTimer, a double-click, a timer reaching a menu dialog, a
// reminder): while a pass, a balloon or a reminder's lead-in is under way the cycle is busy,
// and whatever arrives meanwhile is dropped instead of starting inside it. Besides, MailTimer
// is off for the whole of a pass and while any balloon shows.
#pragma once

#include <functional>
#include <string>

#include "check/cycle/ports.h"
#include "check/cycle_state.h"
#include "core/settings/settings.h"

namespace pelimo {

struct CyclePorts {
  MailTimerControl& mailTimer;
  ConnectionQuery& connection;
  PumpingWait& wait;
  WaitCursor& cursor;
  LogClock& clock;
  AccountChecker& accounts;
  AfterCheckJobs& jobs;
  BalloonWindow& balloon;
  CharacterWindow& character;
  AppErrorHandler& errors;
};

// Pause after each account number of a pass (also for suspended ones), part of the pacing.
inline constexpr int kPauseAfterAccountMs = 500;

class CheckCycle {
 public:
  // Settings are read live: a change made by the settings dialog counts from the next step.
  CheckCycle(CycleState& state, const Settings& settings, const CyclePorts& ports);

  // Handler of MailTimer, also run by the first activation: one cycle with CheckRunning set.
  // Like every event handler, whatever it throws goes to the application error handler.
  void MailTimerTimer();

  // Handler of a double-click on the character: a manual check that shows everything (the
  // memory of a dismissed balloon is dropped) and a balloon even without mail. Ignored while
  // a check runs.
  void ImageDblClick();

  // One cycle and its repeats. With StartMailCheck 1 nothing happens until checks were
  // allowed once. Errors propagate to the caller.
  void MailChecking();

  // Shows the balloon modally with the mail timer off and leaves the timer off (the caller
  // turns it on again); afterwards the character takes its window order and opacity back.
  // Used by the cycle, the reminders and the maker's notices.
  void ShowDialog();

  // A reminder that fell due: after a second's lead-in (the character settles first) its
  // balloon shows with the mail timer off, and the timer runs again afterwards. Dropped, with
  // false, while the cycle is busy; `stillWanted` is asked after the lead-in (the program may
  // be closing by then).
  bool ShowReminder(const std::string& balloonText, const std::function<bool()>& stillWanted);

  // A pass, a balloon or a reminder's lead-in is under way: nothing else may start now.
  bool Busy() const { return busy_ > 0; }

 private:
  class BusyScope;

  void RunTimerCheck();
  void RunPass();
  void ReportError(const std::exception& error);

  CycleState& state_;
  const Settings& settings_;
  CyclePorts ports_;
  int busy_ = 0;
};

// The lead-in of a reminder balloon.
inline constexpr int kReminderLeadInMs = 1000;

// The first lines of a cycle's check log.
std::string CheckLogHeader(const std::string& longTime);

}  // namespace pelimo
