// The check cycle: every Kankaku minutes (and on a double-click on the character, and once
// at the first activation) all active accounts are examined one after another and the
// balloon shows what was found. While the balloon closes by its own timer the cycle repeats
// at once, so unanswered mail keeps being announced.
//
// Re-entry: everything runs on the UI thread, but the pumping waits, the SSL session and the
// modal balloon dispatch messages, so handlers run inside a cycle. The guards: MailTimer is
// off for the whole of a pass and while any balloon shows; a double-click is ignored while a
// check runs; reminders fire only while MailTimer is on (the main timer looks at it).
#pragma once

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

 private:
  void RunTimerCheck();
  void RunPass();
  void ReportError(const std::exception& error);

  CycleState& state_;
  const Settings& settings_;
  CyclePorts ports_;
};

// The first lines of a cycle's check log.
std::string CheckLogHeader(const std::string& longTime);

}  // namespace pelimo
