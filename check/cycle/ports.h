// What the check cycle needs from the rest of the program, each behind a small interface so
// that the cycle runs and is tested without windows, timers, sockets or a clock. The Win32
// side implements them with the main window's MailTimer, the connected-state query, message-
// pumping waits, the balloon window and the cursor.
#pragma once

#include <exception>
#include <string>

namespace pelimo {

// The main window's MailTimer (interval Kankaku minutes). Enabling it starts a full interval.
class MailTimerControl {
 public:
  virtual ~MailTimerControl() = default;
  virtual void Enable() = 0;
  virtual void Disable() = 0;
  virtual bool Enabled() const = 0;
  virtual void SetIntervalMs(long long ms) = 0;
};

// "Is the internet connected?" as the system reports it (modem, LAN or proxy).
class ConnectionQuery {
 public:
  virtual ~ConnectionQuery() = default;
  virtual bool IsConnected() = 0;
};

// A wait that keeps the window handling messages, so timer and click handlers may run inside.
class PumpingWait {
 public:
  virtual ~PumpingWait() = default;
  virtual void Wait(int ms) = 0;
};

// The time of day for the check log's header, in the user's long time format ("9:05:07").
class LogClock {
 public:
  virtual ~LogClock() = default;
  virtual std::string LongTimeNow() = 0;
};

// The hourglass while the accounts are examined.
class WaitCursor {
 public:
  virtual ~WaitCursor() = default;
  virtual void ShowWait() = 0;
  virtual void Restore() = 0;
};

// One account's POP3 session and filtering. Contract, for account number 1..6:
//  - returns at once when the program is exiting;
//  - clears AccountBlock[account] before it looks at the server, appends to CheckLog;
//  - on an expected failure (server unreachable, login refused) sets CheckError and appends
//    to accountFailures, then returns normally: the cycle goes on with the next account;
//  - when filtering reports the account changed, adds to BalloonKind and HiddenCount, sets
//    AccountBlock[account] and puts the digit in front of AccountsWithMail
//    (RecordAccountResult, ComposeAccountBlock);
//  - keeps SessionActive set while an SSL session is open;
//  - anything unexpected throws; the cycle is then left at once and the application error
//    handler takes over.
class AccountChecker {
 public:
  virtual ~AccountChecker() = default;
  virtual void CheckAccount(int account) = 0;
};

// The balloon window, shown modally: returns when it has closed. It takes BalloonText over
// (and clears it), reads BalloonKind, AccountsWithMail and DoubleClickCheck, sets
// RecheckRequested when it closes by its own timer, clears it on a click, and may dismiss the
// mail until new mail arrives (DismissUntilNewMail).
class BalloonWindow {
 public:
  virtual ~BalloonWindow() = default;
  virtual void ShowModal() = 0;
};

// The character window as far as the balloon's end touches it.
class CharacterWindow {
 public:
  virtual ~CharacterWindow() = default;
  // Above all other windows without moving, resizing or activating it; then the input focus.
  virtual void PutOnTopWithFocus() = 0;
  virtual void PutAtBottom() = 0;
  virtual void SetOpacity(int opacity) = 0;
};

// The once-per-run jobs after an error-free cycle. Each clears its own pending flag;
// VerUpChecking sets NewVersionAvailable.
class AfterCheckJobs {
 public:
  virtual ~AfterCheckJobs() = default;
  virtual void SetPCTimer() = 0;
  virtual void VerUpChecking() = 0;
};

// The one application error handler (logs, then RearmAfterError). Whatever leaves a handler
// of the check machinery ends here.
class AppErrorHandler {
 public:
  virtual ~AppErrorHandler() = default;
  virtual void LogAppException(const std::exception& error) = 0;
};

// The SSL POP3 client shared by all SSL accounts, as far as the error handler needs it.
class SslSessionCloser {
 public:
  virtual ~SslSessionCloser() = default;
  virtual void Disconnect() = 0;
};

}  // namespace pelimo
