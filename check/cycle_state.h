// Run-time state of the check machinery, owned by the main window and shared by the check
// cycle, the account sessions, filtering, the balloon text, the balloon window, the main
// timer's reminders and the application error handler. Everything runs on the one UI thread;
// the names are the ones every part of the program uses for these values.
#pragma once

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/settings/settings.h"

namespace pelimo {

// Six values addressed by account number 1 to 6, the numbering users see everywhere.
// A number outside 1..6 is a programming error and throws instead of touching a neighbour.
template <class T>
class ByAccount {
 public:
  T& operator[](int account) { return values_[Index(account)]; }
  const T& operator[](int account) const { return values_[Index(account)]; }
  auto begin() { return values_.begin(); }
  auto end() { return values_.end(); }
  auto begin() const { return values_.begin(); }
  auto end() const { return values_.end(); }
  bool operator==(const ByAccount&) const = default;

 private:
  static std::size_t Index(int account) {
    if (account < 1 || account > kAccountCount) throw std::out_of_range("account number out of range");
    return static_cast<std::size_t>(account - 1);
  }
  std::array<T, kAccountCount> values_{};
};

// BalloonKind values other than a mail count.
inline constexpr int kBalloonKindReminder = -2;
inline constexpr int kBalloonKindNotice = -1;

// CheckError values.
inline constexpr int kCheckErrorNone = 0;
inline constexpr int kCheckErrorUnreachable = 1;
inline constexpr int kCheckErrorLogin = 2;

// Why an account of a cycle failed.
enum class AccountFailureKind {
  kUnreachable,      // no connection, no greeting, TLS or certificate refused (CheckError 1)
  kLogin,            // USER or PASS refused, or a login answered without text (CheckError 2)
  kUnreadableReply,  // a reply the program cannot read (CheckError 1)
  kConnectionLost,   // the connection failed while the mail was examined (CheckError 1)
};

// One failed account of a cycle, kept as a value until the balloon text is composed (which
// writes it as markup) or a tool prints it (as text).
struct AccountFailure {
  int account = 0;
  std::string id;      // the account's ID as the user wrote it
  AccountFailureKind kind = AccountFailureKind::kUnreachable;
  std::string reason;  // plain, printable text; empty when the server gave none
  bool operator==(const AccountFailure&) const = default;
};

struct CycleState {
  // A cycle started through MailTimerTimer is running.
  bool CheckRunning = false;
  // The running cycle came from a double-click: a balloon even without mail, and the update
  // check runs. ShowDialog clears it.
  bool ManualCheck = false;
  // Set while a double-click start runs; the balloon window picks its display time by it.
  bool DoubleClickCheck = false;
  // With StartMailCheck 1 cycles do nothing until this is set (first double-click, an error,
  // or the first cycle that runs).
  bool ChecksAllowed = false;

  // Log of the current cycle (the settings dialog's debug page shows it).
  std::string CheckLog;
  // kCheckErrorNone / kCheckErrorUnreachable / kCheckErrorLogin.
  int CheckError = kCheckErrorNone;
  // One entry per failed account, in the order they failed; the balloon's error section is
  // composed from them (ErrorDetails in balloon_text.h).
  std::vector<AccountFailure> accountFailures;

  // Listed messages of the cycle; kBalloonKindReminder / kBalloonKindNotice for those balloons.
  int BalloonKind = 0;
  // Secret messages of the cycle.
  int HiddenCount = 0;
  // The markup the balloon window shows next; the window takes it over and clears it.
  std::string BalloonText;
  // Each account's block of this cycle (stale for suspended accounts).
  ByAccount<std::string> AccountBlock;
  // Header of the last account that produced one; never reset between cycles.
  std::string LastAccountHeader;
  // "000000" at the start of a cycle; each account that gets a block puts its digit in
  // front. The balloon window reads the first six characters.
  std::string AccountsWithMail = "000000";

  // Message-IDs on the server (concatenated, server order) and the copy taken when the user
  // closed the balloon until new mail arrives.
  ByAccount<std::string> CurrentMessageIds;
  ByAccount<std::string> SeenMessageIds;
  bool BalloonDismissed = false;

  // Set by the balloon window when it closes by its own timer: the cycle runs again at once.
  bool RecheckRequested = false;
  // The first cycle after start-up may show the no-mail balloon (NoMailFukidasi).
  bool StartupNoticePending = false;
  // An SSL POP3 session is open; the error handler disconnects it.
  bool SessionActive = false;
  // Set by the update check.
  bool NewVersionAvailable = false;
  // Once-per-run jobs after the first error-free cycle; cleared by the jobs themselves.
  bool ClockSyncPending = false;
  bool UpdateCheckPending = false;
  // Name of a modal dialog opened from the menu; while set, the error handler leaves the mail
  // timer off (the dialog's own closing turns it on).
  std::string OpenDialogName;
  // The count phrase (msgNonKenmei) whose unusable "%" forms were last noted in CheckLog, so
  // the note comes once, not at every cycle.
  std::string countPhraseNoted;
};

// The user closed the balloon until new mail arrives: remember what is on every server now.
void DismissUntilNewMail(CycleState& state);

// A double-click check shows everything again.
void ForgetDismissal(CycleState& state);

// Filtering's change test: true when the balloon was dismissed and the account's
// Message-IDs are exactly those seen then (same messages, same order).
bool MailUnchangedSinceDismissal(const CycleState& state, int account);

// What an account session does with filtering's result when the account changed: the counts
// join the cycle totals and the composed block becomes the account's block.
void RecordAccountResult(CycleState& state, int account, int listedCount, int hiddenCount,
                         std::string block);

}  // namespace pelimo
