#include "check/cycle/check_cycle.h"

#include <stdexcept>

#include "check/balloon/balloon_text.h"
#include "core/settings/derived.h"

namespace pelimo {

std::string CheckLogHeader(const std::string& longTime) {
  return "【 " + longTime + "】\r\n" + std::string(45, '=') + "\r\n";
}

// Held for as long as something that must not be entered twice runs; it comes off on the way
// out of an error as well, so the next timed check is never shut out.
class CheckCycle::BusyScope {
 public:
  explicit BusyScope(CheckCycle& cycle) : cycle_(cycle) { ++cycle_.busy_; }
  ~BusyScope() { --cycle_.busy_; }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  CheckCycle& cycle_;
};

CheckCycle::CheckCycle(CycleState& state, const Settings& settings, const CyclePorts& ports)
    : state_(state), settings_(settings), ports_(ports) {}

void CheckCycle::MailTimerTimer() {
  if (Busy()) return;
  try {
    RunTimerCheck();
  } catch (const std::exception& error) {
    ReportError(error);
  } catch (...) {
    ReportError(std::runtime_error("unknown error"));
  }
}

void CheckCycle::ImageDblClick() {
  if (Busy() || state_.ManualCheck || state_.CheckRunning) return;
  try {
    state_.ManualCheck = true;
    ForgetDismissal(state_);
    state_.DoubleClickCheck = true;
    state_.ChecksAllowed = true;
    RunTimerCheck();
    state_.DoubleClickCheck = false;
    state_.ManualCheck = false;
  } catch (const std::exception& error) {
    ReportError(error);
  } catch (...) {
    ReportError(std::runtime_error("unknown error"));
  }
}

// An error leaves CheckRunning set here; the error handler re-arms everything in one place.
void CheckCycle::RunTimerCheck() {
  BusyScope busy(*this);
  state_.CheckRunning = true;
  MailChecking();
  state_.CheckRunning = false;
}

void CheckCycle::MailChecking() {
  if (settings_.app.StartMailCheck == 1 && !state_.ChecksAllowed) return;
  state_.ChecksAllowed = true;
  do {
    RunPass();
  } while (state_.RecheckRequested);
}

void CheckCycle::RunPass() {
  const AppSettings& app = settings_.app;
  ports_.mailTimer.Disable();
  state_.CheckLog = CheckLogHeader(ports_.clock.LongTimeNow());
  state_.CheckError = kCheckErrorNone;
  state_.RecheckRequested = false;
  state_.BalloonKind = 0;
  state_.HiddenCount = 0;
  state_.AccountsWithMail = "000000";
  // Released, not only cleared: the last balloon's text would otherwise stay allocated
  // through the whole check that composes the next one.
  std::string().swap(state_.BalloonText);
  ports_.cursor.ShowWait();

  const bool connected = ports_.connection.IsConnected();
  if (app.NoSetuzoku == 1 && !connected) {
    ports_.mailTimer.Enable();
    state_.CheckLog += "【未接続】\r\n";
    ports_.cursor.Restore();
    return;
  }
  // Setuzoku only holds back automatic checks; a double-click tries anyway.
  if (app.Setuzoku == 1 && !state_.ManualCheck && !connected) {
    ports_.cursor.Restore();
    ports_.mailTimer.Enable();
    state_.CheckLog += "【接続していない】\r\n";
    return;
  }

  state_.accountFailures.clear();
  for (int account = 1; account <= kAccountCount; ++account) {
    if (settings_.Account(account).Siyou == 0) ports_.accounts.CheckAccount(account);
    ports_.wait.Wait(kPauseAfterAccountMs);
  }

  // The once-per-run jobs wait for a cycle in which every server answered.
  if (app.PCTime == 1 && state_.ClockSyncPending && state_.CheckError == kCheckErrorNone) {
    ports_.jobs.SetPCTimer();
  }
  if (state_.CheckError == kCheckErrorNone && (state_.UpdateCheckPending || state_.ManualCheck)) {
    ports_.jobs.VerUpChecking();
  }
  ports_.cursor.Restore();

  if (ComposeBalloonText(state_, settings_)) ShowDialog();
  ports_.mailTimer.Enable();
}

void CheckCycle::ShowDialog() {
  BusyScope busy(*this);
  state_.ManualCheck = false;
  ports_.mailTimer.Disable();
  ports_.balloon.ShowModal();
  if (settings_.app.MostTop == 1) {
    ports_.character.PutOnTopWithFocus();
  } else {
    ports_.character.PutAtBottom();
  }
  ports_.character.SetOpacity(CharacterOpacity(settings_.app));
}

bool CheckCycle::ShowReminder(const std::string& balloonText, const std::function<bool()>& stillWanted) {
  if (Busy()) return false;
  BusyScope busy(*this);
  ports_.mailTimer.Disable();
  ports_.wait.Wait(kReminderLeadInMs);
  if (stillWanted && !stillWanted()) return true;
  // Filled in only now: nothing that ran during the lead-in can have taken the text over.
  state_.BalloonKind = kBalloonKindReminder;
  state_.HiddenCount = 0;
  state_.BalloonText = balloonText;
  ShowDialog();
  ports_.mailTimer.Enable();
  return true;
}

void CheckCycle::ReportError(const std::exception& error) {
  ports_.errors.LogAppException(error);
}

}  // namespace pelimo
