// Several checks in one process (pelimocheck --cycles, the notifier's own way) against a real
// Dovecot: with mail added, deleted and replaced between the checks, each check prints exactly
// what a fresh process would print for the same mailbox.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "expected_balloon.h"
#include "platform/socket_connector.h"
#include "tools/pelimocheck/cell_width.h"
#include "tools/pelimocheck/check_run.h"
#include "tools/pelimocheck/report.h"
#include "two_accounts.h"

namespace pelimo::check_tool {
namespace {

// Time stands still but for the pauses, so the reports carry the same figures in every run.
struct StillTime : PumpingWait, LogClock, ConnectionQuery, ArchiveClock {
  void Wait(int) override {}
  std::string LongTimeNow() override { return "9:05:07"; }
  bool IsConnected() override { return true; }
  ArchiveTime Now() override { return {2024, 1, 31, 9, 5, 7, 123}; }
};

class CyclesOnDovecot : public testing::TwoAccountsOnDovecot {
 protected:
  // Runs `cycles` checks in one process; `between(n)` changes the mailboxes after check n.
  std::vector<std::string> Run(const std::string& data, int cycles,
                               const std::function<void(int)>& between) {
    std::unique_ptr<pop3::Connector> connector = platform::MakeSocketConnector();
    CellTextWidth width;
    StillTime time;
    RunSystem system{*connector, width, time, time, time, time, [] { return 0.0; }};
    std::vector<std::string> reports;
    RunCycles(settings_, RunRequest{data, false, server_->caFile}, system, cycles,
              [&](const RunOutcome& outcome) {
                reports.push_back(FormatReport(outcome, false, false));
                between(static_cast<int>(reports.size()));
              });
    return reports;
  }
};

TEST_F(CyclesOnDovecot, TwoChecksInOneProcessPrintWhatTwoFreshProcessesPrint) {
  const std::string m = testing::SourcePath("tests/fixtures/mail/");
  const std::vector<std::string> alice = testing::AliceMail();
  const std::vector<std::string> bob = testing::BobMail();
  // Between the checks: alice loses her first message and gets a new one at the end; bob's
  // second message is replaced by another.
  std::vector<std::string> aliceLater(alice.begin() + 1, alice.end());
  aliceLater.push_back(m + "04-html.eml");
  std::vector<std::string> bobLater = bob;
  bobLater[1] = m + "01-iso2022jp.eml";
  const auto load = [&](const std::vector<std::string>& a, const std::vector<std::string>& b) {
    ASSERT_TRUE(server_->Load("alice", a));
    ASSERT_TRUE(server_->Load("bob", b));
  };

  load(alice, bob);
  const std::vector<std::string> together =
      Run(MakeDataFolder("together"), 2, [&](int done) {
        if (done == 1) load(aliceLater, bobLater);
      });

  load(alice, bob);
  const std::vector<std::string> first = Run(MakeDataFolder("fresh"), 1, [](int) {});
  load(aliceLater, bobLater);
  const std::vector<std::string> second = Run(MakeDataFolder("fresh"), 1, [](int) {});

  ASSERT_EQ(together.size(), 2u);
  ASSERT_EQ(first.size(), 1u);
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(together[0], first[0]);
  EXPECT_EQ(together[1], second[0]);
  EXPECT_NE(first[0], second[0]) << "the mailboxes did change between the checks";
}

}  // namespace
}  // namespace pelimo::check_tool
