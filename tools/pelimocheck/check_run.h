// One check cycle of the notifier, run outside the notifier: the real cycle, account sessions
// and filtering, with the window-side ports replaced by what a command line has. The balloon
// is not shown but kept (and closes as if clicked, so the cycle does not repeat); the mail
// timer, the cursor and the character window are plain stand-ins; the clock is never set and
// no update information is fetched.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "check/balloon/display_forms.h"
#include "check/cycle/ports.h"
#include "check/filter/spam_archive.h"
#include "check/pop3/transport.h"
#include "core/settings/settings.h"

namespace pelimo::check_tool {

// What the run needs from the machine; the tests hand in scripted servers and fake clocks.
struct RunSystem {
  pop3::Connector& connector;
  const TextWidth& width;
  ConnectionQuery& connection;
  // The cycle's pauses: real sleeps in the tool.
  PumpingWait& wait;
  LogClock& logClock;
  ArchiveClock& archiveClock;
  // Seconds on a monotonic clock, for the timings of the summary.
  std::function<double()> seconds;
};

struct RunRequest {
  std::string dataFolder;  // ends in a separator
  bool manual = false;     // a double-click check instead of a timer check
  std::string caFile;      // see Options::caFile
};

struct RunOutcome {
  // False when the settings held a timer check back (StartMailCheck 1 waits for a
  // double-click): nothing was checked.
  bool ran = false;
  std::string checkLog;
  bool balloonShown = false;
  std::string balloonText;
  int checkError = 0;
  // Accounts whose session ran (active ones), and those of them that failed.
  std::vector<int> checkedAccounts;
  std::vector<int> failedAccounts;
  // For each failed account, in the same order, its entry of the balloon's error section as
  // plain text ("[ID] reason").
  std::vector<std::string> failureDetails;
  // The cycle's totals as the accounts reported them (before the balloon's own rules).
  int listed = 0;
  int hidden = 0;
  // An error nobody expects ended the cycle (the notifier would log it): class and text.
  std::optional<std::string> unexpectedError;
  // Time spent in the account sessions without the pauses inside them, and all pauses.
  double sessionSeconds = 0;
  double pauseSeconds = 0;
  double totalSeconds = 0;
};

RunOutcome RunOneCycle(const Settings& settings, const RunRequest& request, RunSystem& system);

// `cycles` checks one after the other with one account session, as the notifier runs them:
// each starts from a fresh cycle state, and the headers of mail already seen come from the
// session's memory. `report` gets each outcome as soon as its check has ended.
void RunCycles(const Settings& settings, const RunRequest& request, RunSystem& system,
               int cycles, const std::function<void(const RunOutcome&)>& report);

}  // namespace pelimo::check_tool
