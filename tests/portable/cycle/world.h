// A whole little world around the check cycle: timer, connection, waits, cursor, clock,
// scripted mailboxes standing in for the account sessions, a scripted user in front of the
// balloon, the character window and the error handler. Every call is written to `events`, so
// a test reads like the transcript of what the program did.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "check/balloon/account_block.h"
#include "check/cycle/check_cycle.h"
#include "check/cycle/rearm.h"

namespace pelimo::testing {

// What the user (or the balloon's own timer) does with a balloon.
enum class UserAction { kClick, kLetItCloseItself, kDismissUntilNewMail };

class World : public MailTimerControl,
              public ConnectionQuery,
              public PumpingWait,
              public WaitCursor,
              public LogClock,
              public AccountChecker,
              public AfterCheckJobs,
              public BalloonWindow,
              public CharacterWindow,
              public AppErrorHandler,
              public SslSessionCloser {
 public:
  World() {
    for (int i = 1; i <= kAccountCount; ++i) settings.Account(i).ID = "acc" + std::to_string(i);
  }

  // --- the scripted world
  Settings settings;
  CycleState state;
  CheckCycle cycle{state, settings,
                   CyclePorts{*this, *this, *this, *this, *this, *this, *this, *this, *this, *this}};
  std::vector<std::string> events;
  bool timerOn = true;
  bool waitCursorShown = false;
  bool connected = true;
  ByAccount<std::vector<std::string>> mailbox;     // Message-IDs on each server
  ByAccount<int> failWith{};                       // CheckError an account session reports
  ByAccount<std::function<void()>> duringCheck;    // runs inside the account's session
  std::function<void()> duringBalloon;             // runs while the balloon shows
  std::function<void()> duringWait;                // runs inside every pumping wait
  std::deque<UserAction> user;                     // default: a click
  bool serverHasNewVersion = false;
  std::vector<std::string> balloons;               // texts shown, in order
  std::vector<int> balloonKinds;                   // BalloonKind of each, in order
  std::vector<std::string> errors;                 // what reached the error handler

  // --- ports
  void Enable() override { timerOn = true; events.push_back("timer on"); }
  void Disable() override { timerOn = false; events.push_back("timer off"); }
  bool Enabled() const override { return timerOn; }
  void SetIntervalMs(long long) override {}

  bool IsConnected() override {
    events.push_back("connected?");
    return connected;
  }
  void Wait(int ms) override {
    events.push_back("wait " + std::to_string(ms));
    if (duringWait) duringWait();
  }
  void ShowWait() override {
    waitCursorShown = true;
    events.push_back("cursor wait");
  }
  void Restore() override {
    waitCursorShown = false;
    events.push_back("cursor normal");
  }
  std::string LongTimeNow() override { return "9:05:07"; }

  // Plays the part of the account session and filtering, by their contract.
  void CheckAccount(int account) override {
    events.push_back("check " + std::to_string(account));
    EXPECT_FALSE(timerOn) << "mail timer running during a pass";
    EXPECT_TRUE(state.CheckRunning) << "a check without CheckRunning";
    state.AccountBlock[account].clear();
    if (duringCheck[account]) duringCheck[account]();
    if (failWith[account] != 0) {
      state.CheckError = failWith[account];
      state.accountFailures.push_back({account, "acc" + std::to_string(account),
                                       failWith[account] == kCheckErrorLogin
                                           ? AccountFailureKind::kLogin
                                           : AccountFailureKind::kUnreachable,
                                       "refused"});
      return;
    }
    std::string ids;
    std::vector<BalloonRow> rows;
    for (const auto& id : mailbox[account]) {
      ids += "<" + id + ">";
      BalloonRow row;
      row.SenderText = "from-" + id;
      row.SubjectText = "subject-" + id;
      rows.push_back(row);
    }
    state.CurrentMessageIds[account] = ids;
    if (MailUnchangedSinceDismissal(state, account)) return;
    const int n = static_cast<int>(rows.size());
    std::string block = ComposeAccountBlock(state, settings, account, rows, n, 0, 0);
    RecordAccountResult(state, account, n, 0, std::move(block));
  }

  void SetPCTimer() override {
    events.push_back("SetPCTimer");
    state.ClockSyncPending = false;
  }
  void VerUpChecking() override {
    events.push_back("VerUpChecking");
    state.UpdateCheckPending = false;
    state.NewVersionAvailable = serverHasNewVersion;
  }

  void ShowModal() override {
    events.push_back("balloon");
    balloonKinds.push_back(state.BalloonKind);
    EXPECT_FALSE(timerOn) << "mail timer running while the balloon shows";
    EXPECT_FALSE(waitCursorShown) << "hourglass over the balloon";
    balloons.push_back(state.BalloonText);
    state.BalloonText.clear();  // the window takes the text over
    if (duringBalloon) duringBalloon();
    const UserAction action = user.empty() ? UserAction::kClick : user.front();
    if (!user.empty()) user.pop_front();
    switch (action) {
      case UserAction::kLetItCloseItself:
        state.RecheckRequested = true;
        break;
      case UserAction::kClick:
        state.RecheckRequested = false;
        break;
      case UserAction::kDismissUntilNewMail:
        state.RecheckRequested = false;
        DismissUntilNewMail(state);
        break;
    }
  }

  void PutOnTopWithFocus() override { events.push_back("character top+focus"); }
  void PutAtBottom() override { events.push_back("character bottom"); }
  void SetOpacity(int opacity) override { events.push_back("opacity " + std::to_string(opacity)); }

  void LogAppException(const std::exception& error) override {
    events.push_back(std::string("error: ") + error.what());
    errors.push_back(error.what());
    RearmAfterError(state, *this, *this, *this);
  }
  void Disconnect() override { events.push_back("ssl disconnect"); }

  // --- helpers for the tests
  void SuspendAllBut(std::initializer_list<int> active) {
    for (int i = 1; i <= kAccountCount; ++i) {
      settings.Account(i).Siyou =
          std::find(active.begin(), active.end(), i) == active.end() ? 1 : 0;
    }
  }
  int Count(const std::string& event) const {
    return static_cast<int>(std::count(events.begin(), events.end(), event));
  }
  std::vector<std::string> Checked() const {
    std::vector<std::string> out;
    for (const auto& e : events) {
      if (e.rfind("check ", 0) == 0) out.push_back(e);
    }
    return out;
  }
};

// The block the fake session composes for one message, as a search key in balloon texts.
inline std::string Entry(const std::string& id) { return "<U>from-" + id + " 様</U>"; }

}  // namespace pelimo::testing
