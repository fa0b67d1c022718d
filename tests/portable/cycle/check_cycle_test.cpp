/*
 * Drives the mail check cycle through testing::World, a fake that records each outside effect as
 * an event line and scripts mailboxes, the connection, failures and the user's answers to
 * balloons. The tests fire timer ticks (MailTimerTimer), double-clicks (ImageDblClick) and
 * ShowReminder. They then compare the event order, the balloons shown, and the w.state fields the
 * cycle resets or keeps: running and manual flags, dismissal memory, once-per-run jobs and the
 * rearm after an error. The hooks duringCheck, duringWait and duringBalloon run code at the points
 * where the cycle dispatches messages, so re-entrant starts and errors can be injected there.
 */
#include "check/cycle/check_cycle.h"

#include <gtest/gtest.h>

#include "check/balloon/count_phrase.h"
#include "world.h"

namespace pelimo {
namespace {

using testing::Entry;
using testing::UserAction;
using testing::World;
using Events = std::vector<std::string>;

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Only accounts 1 and 3 are checked, yet there are six 500 ms waits, as in the unsuspended and
// all-suspended runs, so the pacing does not depend on how many accounts are checked. MostTop 0
// puts the character at the bottom, and AlphaLevel 55 gives opacity 255 - 55 = 200. The timer goes
// off for the checks, off again from ShowDialog, and on only at the end. BalloonKind follows the
// message count of the pass, which is 1 here.
TEST(CheckCycle, TimerCycleInOrder) {
  World w;
  w.SuspendAllBut({1, 3});
  w.mailbox[1] = {"m1"};
  w.settings.app.MostTop = 0;
  w.settings.app.AlphaLevel = 55;
  w.cycle.MailTimerTimer();

  const Events expected = {
      "timer off", "cursor wait", "connected?",
      "check 1", "wait 500", "wait 500", "check 3", "wait 500", "wait 500", "wait 500", "wait 500",
      "cursor normal",
      "timer off", "balloon", "character bottom", "opacity 200",
      "timer on"};
  EXPECT_EQ(w.events, expected);
  EXPECT_EQ(w.state.CheckLog, "【 9:05:07】\r\n" + std::string(45, '=') + "\r\n");
  ASSERT_EQ(w.balloons.size(), 1u);
  EXPECT_TRUE(Has(w.balloons[0], Entry("m1")));
  EXPECT_EQ(w.state.BalloonKind, 1);
  EXPECT_EQ(w.state.AccountsWithMail.substr(0, 6), "100000");
  EXPECT_FALSE(w.state.CheckRunning);
  EXPECT_TRUE(w.state.ChecksAllowed);
}

// The default World checks six accounts with empty mailboxes: no balloon appears, and the timer
// ends up on.
TEST(CheckCycle, TimerCycleWithoutMailShowsNothing) {
  World w;
  w.cycle.MailTimerTimer();
  EXPECT_TRUE(w.balloons.empty());
  EXPECT_EQ(w.Checked().size(), 6u);
  EXPECT_EQ(w.Count("wait 500"), 6);
  EXPECT_TRUE(w.timerOn);
}

// With every account suspended, no server is contacted, yet the six pacing waits still run. Unlike
// a timer tick, a double-click shows the no-mail text.
TEST(CheckCycle, AllSuspendedDoubleClickStillPacesAndShowsNoMailText) {
  World w;
  w.SuspendAllBut({});
  w.cycle.ImageDblClick();
  EXPECT_TRUE(w.Checked().empty());
  EXPECT_EQ(w.Count("wait 500"), 6);
  ASSERT_EQ(w.balloons.size(), 1u);
  EXPECT_TRUE(Has(w.balloons[0], "着信メールはありません"));
}

// Every per-pass field starts with stale values. After one pass they reflect only that pass: no
// error, no failures, a kind of 2 for the two messages, no hidden count, and a log without the old
// text.
TEST(CheckCycle, EachPassStartsFromAClearSlate) {
  World w;
  w.mailbox[2] = {"a", "b"};
  w.state.CheckError = 2;
  w.state.accountFailures = {{1, "old", AccountFailureKind::kLogin, "old"}};
  w.state.BalloonKind = 9;
  w.state.HiddenCount = 4;
  w.state.AccountsWithMail = "654321";
  w.state.CheckLog = "old log";
  w.cycle.MailTimerTimer();
  EXPECT_EQ(w.state.CheckError, 0);
  EXPECT_TRUE(w.state.accountFailures.empty());
  EXPECT_EQ(w.state.BalloonKind, 2);
  EXPECT_EQ(w.state.HiddenCount, 0);
  EXPECT_EQ(w.state.AccountsWithMail, "2000000");
  EXPECT_FALSE(Has(w.state.CheckLog, "old log"));
}

// While StartMailCheck holds checks back, a tick records no event at all. The first double-click
// opens the gate, and after it ticks check all six accounts.
TEST(CheckCycle, StartMailCheckHoldsTimerChecksUntilTheFirstDoubleClick) {
  World w;
  w.settings.app.StartMailCheck = 1;
  w.cycle.MailTimerTimer();
  w.cycle.MailTimerTimer();
  EXPECT_TRUE(w.events.empty()) << "a held-back tick touched something";
  EXPECT_FALSE(w.state.ChecksAllowed);
  EXPECT_FALSE(w.state.CheckRunning);

  w.cycle.ImageDblClick();
  EXPECT_EQ(w.Checked().size(), 6u);
  w.events.clear();
  w.cycle.MailTimerTimer();
  EXPECT_EQ(w.Checked().size(), 6u) << "timer checks run after the first double-click";
}

// NoSetuzoku skips every unconnected check, whether timer or double-click, and wins over Setuzoku;
// Setuzoku alone skips only timer ticks. A skipped pass logs its time stamp, a rule of 45 '=' and
// the reason. It asks about the connection only once, and still restores the timer, the cursor and
// the flags.
TEST(CheckCycle, NotConnected) {
  struct Case {
    const char* what;
    int noSetuzoku, setuzoku;
    bool doubleClick, connected;
    bool contacted;
    std::string logEnd;
  } cases[] = {
      {"NoSetuzoku, timer", 1, 0, false, false, false, "【未接続】\r\n"},
      {"NoSetuzoku, double-click", 1, 0, true, false, false, "【未接続】\r\n"},
      {"NoSetuzoku wins over Setuzoku", 1, 1, false, false, false, "【未接続】\r\n"},
      {"Setuzoku, timer", 0, 1, false, false, false, "【接続していない】\r\n"},
      {"Setuzoku, double-click goes ahead", 0, 1, true, false, true, ""},
      {"neither setting", 0, 0, false, false, true, ""},
      {"connected", 1, 1, false, true, true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    World w;
    w.settings.app.NoSetuzoku = c.noSetuzoku;
    w.settings.app.Setuzoku = c.setuzoku;
    w.connected = c.connected;
    w.mailbox[1] = {"m"};
    w.user = {UserAction::kLetItCloseItself, UserAction::kClick};
    if (c.doubleClick) {
      w.cycle.ImageDblClick();
    } else {
      w.cycle.MailTimerTimer();
    }
    EXPECT_EQ(!w.Checked().empty(), c.contacted);
    if (!c.contacted) {
      EXPECT_TRUE(w.balloons.empty());
      EXPECT_EQ(w.state.CheckLog, "【 9:05:07】\r\n" + std::string(45, '=') + "\r\n" + c.logEnd);
      EXPECT_EQ(w.Count("connected?"), 1) << "a skipped cycle does not repeat";
    }
    EXPECT_TRUE(w.timerOn);
    EXPECT_FALSE(w.waitCursorShown);
    EXPECT_FALSE(w.state.CheckRunning);
    EXPECT_FALSE(w.state.ManualCheck);
  }
}

// Each balloon that closes by itself starts another pass at once, with its own wait cursor and
// connection check; the click on the third balloon ends the repeats. The hook adds m2 during the
// second pass, so m2 appears from the second balloon on.
TEST(CheckCycle, RepeatsAtOnceWhileTheBalloonClosesByItself) {
  World w;
  w.SuspendAllBut({1});
  w.mailbox[1] = {"m1"};
  w.user = {UserAction::kLetItCloseItself, UserAction::kLetItCloseItself, UserAction::kClick};
  int pass = 0;
  w.duringCheck[1] = [&] {
    // Mail arrives while the balloon is up; the next pass lists it.
    if (++pass == 2) w.mailbox[1].push_back("m2");
  };
  w.cycle.MailTimerTimer();

  ASSERT_EQ(w.balloons.size(), 3u);
  EXPECT_FALSE(Has(w.balloons[0], Entry("m2")));
  EXPECT_TRUE(Has(w.balloons[1], Entry("m2")));
  EXPECT_EQ(w.state.BalloonKind, 2) << "counts are per pass, not summed over repeats";
  EXPECT_EQ(w.Count("cursor wait"), 3);
  EXPECT_EQ(w.Count("connected?"), 3);
  EXPECT_EQ(w.events.back(), "timer on");
  EXPECT_FALSE(w.state.RecheckRequested);
}

// Clearing the mailbox while the balloon is up makes the repeat pass find nothing, so no second
// balloon appears and the repeat ends after two checks.
TEST(CheckCycle, RepeatStopsWhenAPassShowsNoBalloon) {
  World w;
  w.SuspendAllBut({1});
  w.mailbox[1] = {"m1"};
  w.user = {UserAction::kLetItCloseItself};
  w.duringBalloon = [&] { w.mailbox[1].clear(); };  // read elsewhere meanwhile
  w.cycle.MailTimerTimer();
  EXPECT_EQ(w.balloons.size(), 1u);
  EXPECT_EQ(w.Checked().size(), 2u);
  EXPECT_FALSE(w.state.RecheckRequested);
}

TEST(CheckCycle, RepeatDoesNotRecheckStartMailCheck) {
  // Steps before the pass are not repeated: a repeat never stops at the StartMailCheck gate.
  World w;
  w.settings.app.StartMailCheck = 1;
  w.SuspendAllBut({1});
  w.mailbox[1] = {"m1"};
  // The double-click opens the gate itself, and two self-closing answers lead to a third pass, so
  // three balloons show that both repeats ran.
  w.user = {UserAction::kLetItCloseItself, UserAction::kLetItCloseItself};
  w.cycle.ImageDblClick();
  EXPECT_EQ(w.balloons.size(), 3u);
}

// Dismissing makes the cycle remember the messages seen. Later passes with the same messages show
// nothing, and a double-click empties every SeenMessageIds entry and clears the flag.
TEST(CheckCycle, DismissedBalloonStaysAwayUntilNewMail) {
  World w;
  w.SuspendAllBut({1, 2});
  w.mailbox[1] = {"a1"};
  w.mailbox[2] = {"b1"};
  w.user = {UserAction::kDismissUntilNewMail};
  w.cycle.MailTimerTimer();
  ASSERT_EQ(w.balloons.size(), 1u);
  EXPECT_TRUE(w.state.BalloonDismissed);

  // Same mail: no balloon, cycle after cycle.
  w.cycle.MailTimerTimer();
  w.cycle.MailTimerTimer();
  EXPECT_EQ(w.balloons.size(), 1u);

  // One new message on account 2 brings back account 2 only, old message included.
  w.mailbox[2].push_back("b2");
  w.cycle.MailTimerTimer();
  ASSERT_EQ(w.balloons.size(), 2u);
  EXPECT_TRUE(Has(w.balloons[1], Entry("b1")));
  EXPECT_TRUE(Has(w.balloons[1], Entry("b2")));
  EXPECT_FALSE(Has(w.balloons[1], Entry("a1")));

  // A double-click forgets the dismissal: everything shows again.
  w.cycle.ImageDblClick();
  ASSERT_EQ(w.balloons.size(), 3u);
  EXPECT_TRUE(Has(w.balloons[2], Entry("a1")));
  EXPECT_FALSE(w.state.BalloonDismissed);
  for (const auto& seen : w.state.SeenMessageIds) EXPECT_EQ(seen, "");
}

// Seen messages compare as an ordered list, so the same two messages in swapped order count as new
// mail and the balloon returns.
TEST(CheckCycle, DismissalSurvivesAReorderOnlyAsChange) {
  World w;
  w.SuspendAllBut({1});
  w.mailbox[1] = {"x", "y"};
  w.user = {UserAction::kDismissUntilNewMail};
  w.cycle.MailTimerTimer();
  w.mailbox[1] = {"y", "x"};  // same messages, other server order: changed
  w.cycle.MailTimerTimer();
  EXPECT_EQ(w.balloons.size(), 2u);
}

// SetPCTimer runs only with PCTime on, a pending sync and CheckError 0. VerUpChecking runs when it
// is pending or on any double-click, but not after error 1 (unreachable server) or error 2 (login
// refused).
TEST(CheckCycle, OncePerRunJobsWaitForAnErrorFreeCycle) {
  struct Case {
    const char* what;
    int pcTime;
    bool clockPending, updatePending, doubleClick;
    int checkError;
    bool clockRuns, updateRuns;
  } cases[] = {
      {"first clean cycle", 1, true, true, false, 0, true, true},
      {"PCTime off", 0, true, true, false, 0, false, true},
      {"nothing pending", 1, false, false, false, 0, false, false},
      {"double-click checks for updates every time", 1, false, false, true, 0, false, true},
      {"unreachable server", 1, true, true, true, 1, false, false},
      {"login refused", 1, true, true, false, 2, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    World w;
    w.settings.app.PCTime = c.pcTime;
    w.state.ClockSyncPending = c.clockPending;
    w.state.UpdateCheckPending = c.updatePending;
    w.failWith[1] = c.checkError;
    if (c.doubleClick) {
      w.cycle.ImageDblClick();
    } else {
      w.cycle.MailTimerTimer();
    }
    EXPECT_EQ(w.Count("SetPCTimer"), c.clockRuns ? 1 : 0);
    EXPECT_EQ(w.Count("VerUpChecking"), c.updateRuns ? 1 : 0);
  }
}

// A failed first cycle keeps both jobs pending. The next clean cycle runs each job once and clears
// it, so the third cycle runs neither.
TEST(CheckCycle, ClockSyncRunsOnceAfterTheFirstCleanCycle) {
  World w;
  w.settings.app.PCTime = 1;
  w.state.ClockSyncPending = true;
  w.state.UpdateCheckPending = true;
  w.serverHasNewVersion = true;
  w.failWith[1] = 2;
  w.cycle.MailTimerTimer();
  EXPECT_EQ(w.Count("SetPCTimer"), 0);

  w.failWith[1] = 0;
  w.cycle.MailTimerTimer();
  w.cycle.MailTimerTimer();
  EXPECT_EQ(w.Count("SetPCTimer"), 1);
  EXPECT_EQ(w.Count("VerUpChecking"), 1);
  // The jobs run before the balloon is composed, so a new version shows in this very cycle.
  w.events.clear();
  w.cycle.ImageDblClick();
  ASSERT_FALSE(w.balloons.empty());
  EXPECT_TRUE(Has(w.balloons.back(), "最新バージョンが公開されました"));
}

// Nested double-clicks fire from inside the session and the balloon of an outer timer pass. Each
// must add no checks and leave neither ManualCheck nor DoubleClickCheck set. The second half
// repeats this with a double-click as the outer pass.
TEST(CheckCycle, DoubleClickIsIgnoredWhileACheckRuns) {
  World w;
  w.SuspendAllBut({1, 2});
  w.mailbox[1] = {"m"};
  int innerChecks = 0;
  bool nested = false;  // one nested click per place is enough (and keeps a fault finite)
  // The pumping SSL session, the pause and the modal balloon all dispatch messages.
  w.duringCheck[1] = [&] {
    if (nested) return;
    nested = true;
    w.cycle.ImageDblClick();
    nested = false;
  };
  w.duringBalloon = [&] {
    if (nested) return;
    nested = true;
    const auto before = w.Checked().size();
    w.cycle.ImageDblClick();
    innerChecks += static_cast<int>(w.Checked().size() - before);
    nested = false;
  };
  w.cycle.MailTimerTimer();
  EXPECT_EQ(w.Checked().size(), 2u);
  EXPECT_EQ(innerChecks, 0);
  EXPECT_FALSE(w.state.ManualCheck) << "an ignored double-click must not leave a manual check";
  EXPECT_FALSE(w.state.DoubleClickCheck);

  // During a double-click check too, also after the balloon cleared ManualCheck.
  w.events.clear();
  w.cycle.ImageDblClick();
  EXPECT_EQ(w.Checked().size(), 2u);
  EXPECT_EQ(innerChecks, 0);
  EXPECT_FALSE(w.state.ManualCheck);
  EXPECT_FALSE(w.state.DoubleClickCheck);
  EXPECT_FALSE(w.state.CheckRunning);
}

// During a double-click pass, ManualCheck is set in the session and DoubleClickCheck in the
// balloon. The end of the pass clears DoubleClickCheck, the dismissal and each seen id.
TEST(CheckCycle, DoubleClickFlagsDuringTheCheck) {
  World w;
  w.SuspendAllBut({1});
  bool manualInSession = false, doubleClickInBalloon = false, manualInBalloon = true;
  w.duringCheck[1] = [&] { manualInSession = w.state.ManualCheck; };
  w.duringBalloon = [&] {
    doubleClickInBalloon = w.state.DoubleClickCheck;
    manualInBalloon = w.state.ManualCheck;
  };
  w.state.BalloonDismissed = true;
  w.state.SeenMessageIds[4] = "<x>";
  w.cycle.ImageDblClick();
  EXPECT_TRUE(manualInSession) << "sessions hand even an empty mailbox to filtering";
  EXPECT_TRUE(doubleClickInBalloon) << "the balloon picks its display time by it";
  EXPECT_FALSE(manualInBalloon) << "ShowDialog clears ManualCheck";
  EXPECT_FALSE(w.state.DoubleClickCheck);
  EXPECT_FALSE(w.state.BalloonDismissed);
  EXPECT_EQ(w.state.SeenMessageIds[4], "");
}

// An exception in account 2's session leaves the pass at once and reaches the error handler. By
// then the timer, cursor, flags and gate are restored, the dismissal is dropped, and the SSL
// session marked active has been disconnected.
TEST(CheckCycle, ErrorMidCycleReachesTheHandlerWithTheStateRearmed) {
  World w;
  w.settings.app.StartMailCheck = 1;
  w.mailbox[1] = {"m"};
  w.state.BalloonDismissed = true;
  w.duringCheck[2] = [&] {
    w.state.SessionActive = true;  // an SSL session was open when it failed
    throw std::runtime_error("SSL connect failed");
  };
  w.cycle.ImageDblClick();

  ASSERT_EQ(w.errors.size(), 1u);
  EXPECT_EQ(w.errors[0], "SSL connect failed");
  EXPECT_EQ(w.Checked(), (Events{"check 1", "check 2"})) << "the cycle is left at once";
  EXPECT_TRUE(w.balloons.empty());
  EXPECT_TRUE(w.timerOn);
  EXPECT_FALSE(w.waitCursorShown);
  EXPECT_FALSE(w.state.CheckRunning);
  EXPECT_FALSE(w.state.ManualCheck);
  EXPECT_FALSE(w.state.DoubleClickCheck);
  EXPECT_TRUE(w.state.ChecksAllowed);
  EXPECT_FALSE(w.state.BalloonDismissed);
  EXPECT_EQ(w.Count("ssl disconnect"), 1);

  // The next timed cycle starts normally and can be double-clicked again.
  w.duringCheck[2] = nullptr;
  w.events.clear();
  w.cycle.MailTimerTimer();
  EXPECT_EQ(w.Checked().size(), 6u);
  EXPECT_EQ(w.balloons.size(), 1u);
  w.cycle.ImageDblClick();
  EXPECT_EQ(w.balloons.size(), 2u);
}

// With OpenDialogName naming a menu dialog, the rearm leaves the timer off.
TEST(CheckCycle, ErrorWithAMenuDialogOpenLeavesTheTimerOff) {
  World w;
  w.state.OpenDialogName = "FormSettei";
  w.duringCheck[1] = [] { throw std::runtime_error("port is not a number"); };
  w.cycle.MailTimerTimer();
  EXPECT_EQ(w.errors.size(), 1u);
  EXPECT_FALSE(w.timerOn);
  EXPECT_FALSE(w.state.CheckRunning);
}

// A count phrase the user saved with a "%" form it cannot fill once ended every cycle with a
// format error; now the balloon comes, showing that form as written.
TEST(CheckCycle, AnUnusableCountPhraseStillShowsTheBalloon) {
  // With chkKensu set, a msgNonKenmei of "%s" reaches the balloon unchanged inside
  // <B><U>…</U></B>, and no error is raised.
  World w;
  w.settings.app.chkKensu = 1;
  w.settings.app.msgNonKenmei = "%s";
  w.mailbox[3] = {"m"};
  w.user = {UserAction::kClick};
  w.cycle.MailTimerTimer();
  EXPECT_TRUE(w.errors.empty());
  ASSERT_EQ(w.balloons.size(), 1u);
  EXPECT_NE(w.balloons[0].find("<B><U>%s</U></B>"), std::string::npos) << w.balloons[0];
  EXPECT_TRUE(w.timerOn);
  EXPECT_FALSE(w.state.CheckRunning);
}

// Every way a pass or a balloon can start, fired from every place where messages are
// dispatched inside another one: nothing starts inside, and the outer one ends exactly as it
// would have alone (same checks, same balloons, the reminder's text kept).
TEST(CheckCycle, NothingStartsInsideAPassABalloonOrAReminder) {
  enum class Start { kTimer, kDoubleClick, kReminder };
  enum class Place { kSession, kWait, kBalloon };
  const Start starts[] = {Start::kTimer, Start::kDoubleClick, Start::kReminder};
  const Place places[] = {Place::kSession, Place::kWait, Place::kBalloon};
  const char* startNames[] = {"timer", "double-click", "reminder"};
  const char* placeNames[] = {"session", "wait", "balloon"};

  // Starts one of the three entry points. The reminder's predicate returns true, so the reminder
  // goes on to its balloon.
  auto fire = [](World& w, Start start) {
    switch (start) {
      case Start::kTimer: w.cycle.MailTimerTimer(); break;
      case Start::kDoubleClick: w.cycle.ImageDblClick(); break;
      case Start::kReminder: w.cycle.ShowReminder("<B>12:00 meeting</B>", [] { return true; }); break;
    }
  };
  auto prepare = [](World& w) {
    w.SuspendAllBut({1, 2});
    w.mailbox[1] = {"m"};
  };

  // Each outer start first runs alone to give the reference result that every nested run must
  // match.
  for (Start outer : starts) {
    World alone;
    prepare(alone);
    fire(alone, outer);
    ASSERT_EQ(alone.balloons.size(), 1u);

    for (Start inner : starts) {
      for (Place place : places) {
        if (outer == Start::kReminder && place == Place::kSession) continue;  // no session there
        SCOPED_TRACE(std::string(startNames[static_cast<int>(inner)]) + " during the " +
                     placeNames[static_cast<int>(place)] + " of a " + startNames[static_cast<int>(outer)]);
        World w;
        prepare(w);
        bool fired = false;
        // Fires the inner start only the first time its hook runs, so each combination tests
        // exactly one nested start.
        auto once = [&] {
          if (fired) return;
          fired = true;
          fire(w, inner);
        };
        switch (place) {
          case Place::kSession: w.duringCheck[1] = once; break;
          case Place::kWait: w.duringWait = once; break;
          case Place::kBalloon: w.duringBalloon = once; break;
        }
        fire(w, outer);
        EXPECT_TRUE(fired);
        EXPECT_EQ(w.Checked(), alone.Checked());
        EXPECT_EQ(w.balloons, alone.balloons);
        EXPECT_EQ(w.balloonKinds, alone.balloonKinds);
        EXPECT_TRUE(w.timerOn);
        EXPECT_FALSE(w.state.CheckRunning);
        EXPECT_FALSE(w.state.ManualCheck);
        EXPECT_FALSE(w.cycle.Busy());
      }
    }
  }
}

// A reminder turns the timer off, waits 1000 ms, then shows its text as a reminder balloon with
// the character on top, focused and fully opaque, and resets HiddenCount. The second "timer off"
// comes from ShowDialog.
TEST(CheckCycle, ReminderShowsAfterItsLeadInWithTheTimerOff) {
  World w;
  w.state.BalloonKind = 3;
  w.state.HiddenCount = 2;
  EXPECT_TRUE(w.cycle.ShowReminder("<B>12:00</B>", [] { return true; }));
  EXPECT_EQ(w.events, (Events{"timer off", "wait 1000", "timer off", "balloon", "character top+focus",
                              "opacity 255", "timer on"}));
  EXPECT_EQ(w.balloons, (Events{"<B>12:00</B>"}));
  EXPECT_EQ(w.balloonKinds, (std::vector<int>{kBalloonKindReminder}));
  EXPECT_EQ(w.state.HiddenCount, 0);

  // Closing during the lead-in: no balloon, and the timer stays off for the closing window.
  World closing;
  // ShowReminder still returns true when its predicate reports that the program is closing.
  EXPECT_TRUE(closing.cycle.ShowReminder("<B>12:00</B>", [] { return false; }));
  EXPECT_TRUE(closing.balloons.empty());
  EXPECT_FALSE(closing.timerOn);
  EXPECT_FALSE(closing.cycle.Busy());
}

// The thrown error must still release the Busy guard; afterwards the next tick checks all six
// accounts.
TEST(CheckCycle, AnErrorInsideAPassDoesNotLeaveTheCycleBusy) {
  World w;
  w.duringCheck[1] = [] { throw std::runtime_error("boom"); };
  w.cycle.MailTimerTimer();
  ASSERT_EQ(w.errors.size(), 1u);
  EXPECT_FALSE(w.cycle.Busy());
  w.duringCheck[1] = nullptr;
  w.events.clear();
  w.cycle.MailTimerTimer();
  EXPECT_EQ(w.Checked().size(), 6u);
}

// ShowDialog turns the timer off, shows the balloon and places the character: MostTop 1 puts it on
// top and focused, 0 at the bottom. It sets opacity to 255 - AlphaLevel, so 250 gives 5, and it
// clears ManualCheck.
TEST(CheckCycle, ShowDialogContract) {
  struct Case {
    int mostTop, alpha;
    std::string order;
    std::string opacity;
  } cases[] = {
      {1, 0, "character top+focus", "opacity 255"},
      {0, 250, "character bottom", "opacity 5"},
  };
  for (const auto& c : cases) {
    World w;
    w.settings.app.MostTop = c.mostTop;
    w.settings.app.AlphaLevel = c.alpha;
    w.state.ManualCheck = true;
    w.cycle.ShowDialog();
    EXPECT_EQ(w.events, (Events{"timer off", "balloon", c.order, c.opacity}));
    EXPECT_FALSE(w.state.ManualCheck);
    EXPECT_FALSE(w.timerOn) << "the caller turns the timer on again";
  }
}

// RearmAfterError disconnects only when SessionActive is set and leaves SessionActive as it was.
// It keeps the timer off while OpenDialogName names a dialog, and in every row it resets the
// cursor, the flags, the dismissal and the gate.
TEST(RearmAfterError, PutsTheMachineryBack) {
  struct Case {
    std::string openDialog;
    bool sessionActive;
    bool timerOn;
    int disconnects;
  } cases[] = {
      {"", false, true, 0},
      {"", true, true, 1},
      {"FormVersion", true, false, 1},
  };
  for (const auto& c : cases) {
    World w;
    w.timerOn = false;
    w.waitCursorShown = true;
    w.state.OpenDialogName = c.openDialog;
    w.state.SessionActive = c.sessionActive;
    w.state.CheckRunning = w.state.ManualCheck = w.state.DoubleClickCheck = true;
    w.state.BalloonDismissed = true;
    w.state.ChecksAllowed = false;
    // World serves as all three collaborators, recording timer, cursor and disconnect calls.
    RearmAfterError(w.state, w, w, w);
    EXPECT_EQ(w.timerOn, c.timerOn);
    EXPECT_EQ(w.Count("ssl disconnect"), c.disconnects);
    EXPECT_FALSE(w.waitCursorShown);
    EXPECT_FALSE(w.state.CheckRunning || w.state.ManualCheck || w.state.DoubleClickCheck);
    EXPECT_FALSE(w.state.BalloonDismissed);
    EXPECT_TRUE(w.state.ChecksAllowed);
    EXPECT_EQ(w.state.SessionActive, c.sessionActive) << "stays until the next SSL session";
  }
}

}  // namespace
}  // namespace pelimo
