// Several checks in one process (pelimocheck --cycles, the notifier's own way) against a real
// Dovecot: with mail added, deleted and replaced between the checks, each check prints exactly
// what a fresh process would print for the same mailbox.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/lists/list_file.h"
#include "core/settings/settings_file.h"
#include "expected_balloon.h"
#include "platform/socket_connector.h"
#include "tools/pelimocheck/cell_width.h"
#include "tools/pelimocheck/check_run.h"
#include "tools/pelimocheck/report.h"
#include "two_mailboxes.h"

namespace pelimo::check_tool {
namespace {

namespace fs = std::filesystem;
using testing::TwoMailboxes;

std::string WorkDir() {
  return std::string(PELIMO_BINARY_DIR) + "/tests/native/pelimocheck/cycles-" +
         std::to_string(::getpid());
}

// Time stands still but for the pauses, so the reports carry the same figures in every run.
struct StillTime : PumpingWait, LogClock, ConnectionQuery, ArchiveClock {
  void Wait(int) override {}
  std::string LongTimeNow() override { return "9:05:07"; }
  bool IsConnected() override { return true; }
  ArchiveTime Now() override { return {2024, 1, 31, 9, 5, 7, 123}; }
};

class CyclesOnDovecot : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    fs::remove_all(WorkDir());
    fs::create_directories(WorkDir());
    server_ = TwoMailboxes::Start(WorkDir() + "/dovecot", why_);
  }
  static void TearDownTestSuite() {
    if (server_) server_->Stop();
    server_.reset();
    fs::remove_all(WorkDir());
  }
  void SetUp() override {
    if (!server_) {
      if (::geteuid() == 0) FAIL() << why_;
      GTEST_SKIP() << why_;
    }
    AccountSettings& alice = settings_.Account(1);
    alice.ID = testing::kAliceId;
    alice.Host = "127.0.0.1";
    alice.UserID = "alice";
    alice.PassWord = "alice-pass";
    alice.MailPort = std::to_string(server_->pop3);
    AccountSettings& bob = settings_.Account(2);
    bob.ID = testing::kBobId;
    bob.Host = "127.0.0.1";
    bob.UserID = "bob";
    bob.PassWord = "bob-pass";
    bob.MailPort = std::to_string(server_->pop3s);
    bob.SSL = 1;
    settings_.App.TimeOut = 10;
    settings_.App.meiwaku = 1;
  }

  // A data folder of its own for each run, with the same lists.
  std::string DataFolder(const std::string& name) {
    const std::string data = WorkDir() + "/" + name + "/";
    fs::remove_all(data);
    fs::create_directories(data);
    EXPECT_TRUE(SaveListFile(data, kMeiwakuListFile, {"未承諾広告"}).ok());
    EXPECT_TRUE(SaveListFile(data, kSendToListFile, {"ml@lists.pelimo.test"}).ok());
    EXPECT_TRUE(SaveListFile(data, kHimituListFile, {"secret@pelimo.test"}).ok());
    return data;
  }

  // Runs `cycles` checks in one process; `between(n)` changes the mailboxes after check n.
  std::vector<std::string> Run(const std::string& data, int cycles,
                               const std::function<void(int)>& between) {
    std::unique_ptr<pop3::Connector> connector = platform::MakeSocketConnector();
    CellTextWidth width;
    StillTime time;
    RunSystem system{*connector, width, time, time, time, time, [] { return 0.0; }};
    std::vector<std::string> reports;
    RunCycles(settings_, RunRequest{data, false, server_->ca_file}, system, cycles,
              [&](const RunOutcome& outcome) {
                reports.push_back(FormatReport(outcome, false, false));
                between(static_cast<int>(reports.size()));
              });
    return reports;
  }

  static std::optional<TwoMailboxes> server_;
  static std::string why_;
  Settings settings_;
};

std::optional<TwoMailboxes> CyclesOnDovecot::server_;
std::string CyclesOnDovecot::why_;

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
      Run(DataFolder("together"), 2, [&](int done) {
        if (done == 1) load(aliceLater, bobLater);
      });

  load(alice, bob);
  const std::vector<std::string> first = Run(DataFolder("fresh"), 1, [](int) {});
  load(aliceLater, bobLater);
  const std::vector<std::string> second = Run(DataFolder("fresh"), 1, [](int) {});

  ASSERT_EQ(together.size(), 2u);
  ASSERT_EQ(first.size(), 1u);
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(together[0], first[0]);
  EXPECT_EQ(together[1], second[0]);
  EXPECT_NE(first[0], second[0]) << "the mailboxes did change between the checks";
}

}  // namespace
}  // namespace pelimo::check_tool
