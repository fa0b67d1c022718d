#include "tools/pelimocheck/check_run.h"

#include <algorithm>
#include <functional>
#include <span>
#include <string>
#include <utility>

#include "check/cycle/check_cycle.h"
#include "check/cycle_state.h"
#include "check/session/account_session.h"
#include "core/app/error_name.h"

namespace pelimo::check_tool {

namespace {

class StandInMailTimer : public MailTimerControl {
 public:
  void Enable() override { enabled_ = true; }
  void Disable() override { enabled_ = false; }
  bool Enabled() const override { return enabled_; }
  void SetIntervalMs(long long) override {}

 private:
  bool enabled_ = false;
};

class NoCursor : public WaitCursor {
 public:
  void ShowWait() override {}
  void Restore() override {}
};

class NoCharacter : public CharacterWindow {
 public:
  void PutOnTopWithFocus() override {}
  void PutAtBottom() override {}
  void SetOpacity(int) override {}
};

// The clock is the user's own business, and asking the maker's server is not what a check
// from the command line is for: both jobs are marked done without doing anything.
class QuietJobs : public AfterCheckJobs {
 public:
  explicit QuietJobs(CycleState& state) : state_(state) {}
  void SetPCTimer() override { state_.ClockSyncPending = false; }
  void VerUpChecking() override { state_.UpdateCheckPending = false; }

 private:
  CycleState& state_;
};

// Takes the balloon text over as the balloon window would, and closes as a click does.
class KeptBalloon : public BalloonWindow {
 public:
  KeptBalloon(CycleState& state, RunOutcome& outcome) : state_(state), outcome_(outcome) {}
  void ShowModal() override {
    outcome_.balloonShown = true;
    outcome_.balloonText = std::move(state_.BalloonText);
    state_.BalloonText.clear();
    state_.RecheckRequested = false;
  }

 private:
  CycleState& state_;
  RunOutcome& outcome_;
};

class RecordedError : public AppErrorHandler {
 public:
  explicit RecordedError(RunOutcome& outcome) : outcome_(outcome) {}
  void LogAppException(const std::exception& error) override {
    outcome_.unexpectedError = ErrorClassName(error) + ": " + error.what();
  }

 private:
  RunOutcome& outcome_;
};

// Passes the pauses on and adds up how long they took.
class TimedWait : public PumpingWait {
 public:
  TimedWait(PumpingWait& inner, const std::function<double()>& seconds)
      : inner_(inner), seconds_(seconds) {}
  void Wait(int ms) override {
    const double start = seconds_();
    inner_.Wait(ms);
    total += seconds_() - start;
  }
  double total = 0;

 private:
  PumpingWait& inner_;
  const std::function<double()>& seconds_;
};

// "[ID] reason" as one line of text, straight from the failure values (no markup to undo).
std::string FailureText(std::span<const AccountFailure> failures) {
  std::string text;
  for (const AccountFailure& f : failures) {
    if (!text.empty()) text += ' ';
    text += "[" + f.id + "] " + f.reason;
  }
  return text;
}

// Around every account session: which accounts ran and failed, the running totals, and the
// time spent talking to servers (pauses inside a session excluded).
class ObservedAccounts : public AccountChecker {
 public:
  ObservedAccounts(AccountChecker& inner, const CycleState& state, const Settings& settings,
                   TimedWait& wait, const std::function<double()>& seconds, RunOutcome& outcome)
      : inner_(inner), state_(state), settings_(settings), wait_(wait), seconds_(seconds),
        outcome_(outcome) {}

  void CheckAccount(int account) override {
    const bool active = AccountIsActive(settings_.Account(account));
    if (active) outcome_.checkedAccounts.push_back(account);
    // Every failure of a session adds its account's entry to accountFailures.
    const std::size_t failuresBefore = state_.accountFailures.size();
    const double start = seconds_();
    const double pausedBefore = wait_.total;
    struct Stopwatch {
      ObservedAccounts& self;
      double start, pausedBefore;
      ~Stopwatch() {
        self.outcome_.sessionSeconds +=
            (self.seconds_() - start) - (self.wait_.total - pausedBefore);
      }
    } stopwatch{*this, start, pausedBefore};
    inner_.CheckAccount(account);
    if (state_.accountFailures.size() != failuresBefore) {
      outcome_.failedAccounts.push_back(account);
      outcome_.failureDetails.push_back(FailureText(
          std::span<const AccountFailure>(state_.accountFailures).subspan(failuresBefore)));
    }
    outcome_.listed = state_.BalloonKind;
    outcome_.hidden = state_.HiddenCount;
  }

 private:
  AccountChecker& inner_;
  const CycleState& state_;
  const Settings& settings_;
  TimedWait& wait_;
  const std::function<double()>& seconds_;
  RunOutcome& outcome_;
};

}  // namespace

RunOutcome RunOneCycle(const Settings& settings, const RunRequest& request, RunSystem& system) {
  RunOutcome outcome;
  RunCycles(settings, request, system, 1, [&](const RunOutcome& o) { outcome = o; });
  return outcome;
}

void RunCycles(const Settings& settings, const RunRequest& request, RunSystem& system,
               int cycles, const std::function<void(const RunOutcome&)>& report) {
  RunOutcome outcome;
  CycleState state;
  StandInMailTimer mailTimer;
  NoCursor cursor;
  NoCharacter character;
  QuietJobs jobs(state);
  KeptBalloon balloon(state, outcome);
  RecordedError errors(outcome);
  TimedWait wait(system.wait, system.seconds);

  SessionOptions sessionOptions;
  sessionOptions.dataFolder = request.dataFolder;
  sessionOptions.caFile = request.caFile;
  // A single check has no next check to remember anything for.
  sessionOptions.rememberHeaders = cycles > 1;
  AccountSession sessions(state, settings,
                          SessionPorts{system.connector, wait, cursor, system.width,
                                       system.archiveClock},
                          sessionOptions);
  ObservedAccounts accounts(sessions, state, settings, wait, system.seconds, outcome);
  CheckCycle cycle(state, settings,
                   CyclePorts{mailTimer, system.connection, wait, cursor, system.logClock,
                              accounts, jobs, balloon, character, errors});

  for (int run = 0; run < cycles; ++run) {
    // Each check as a fresh process would run it, but for the session's memory.
    // Swapped with fresh values rather than assigned them: an assigned empty string keeps
    // its old buffer, and the last check's log and balloon would be held through this one.
    {
      CycleState freshState;
      RunOutcome freshOutcome;
      std::swap(state, freshState);
      std::swap(outcome, freshOutcome);
    }
    wait.total = 0;
    const double start = system.seconds();
    // A timer check held back by StartMailCheck leaves the log as it was: empty.
    if (request.manual) {
      cycle.ImageDblClick();
    } else {
      cycle.MailTimerTimer();
    }
    outcome.totalSeconds = system.seconds() - start;
    outcome.pauseSeconds = wait.total;
    outcome.ran = !state.CheckLog.empty();
    outcome.checkLog = std::move(state.CheckLog);
    outcome.checkError = state.CheckError;
    // The notifier shows no balloon for a cycle that an error ended.
    if (outcome.unexpectedError) {
      outcome.balloonShown = false;
      outcome.balloonText.clear();
    }
    report(outcome);
  }
}

}  // namespace pelimo::check_tool
