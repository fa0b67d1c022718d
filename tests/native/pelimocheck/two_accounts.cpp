/*
 * Sets up one Dovecot per test suite for the pelimocheck tests, in a work folder named after the
 * process id so that test programs running at the same time keep apart. After the suite, the
 * server is stopped and the folder removed. SetUp puts alice on the plain POP3 port and bob on the
 * TLS port. MakeDataFolder writes a fresh data folder holding the three lists.
 */
#include "two_accounts.h"

#include <unistd.h>

#include <filesystem>

#include "core/lists/list_file.h"
#include "expected_balloon.h"

namespace pelimo::testing {

namespace fs = std::filesystem;

std::string PelimocheckWorkDir() {
  return std::string(PELIMO_BINARY_DIR) + "/tests/native/pelimocheck/run-" +
         std::to_string(::getpid());
}

void TwoAccountsOnDovecot::SetUpTestSuite() {
  // Removing first clears a folder left by an earlier process that had the same id.
  fs::remove_all(PelimocheckWorkDir());
  fs::create_directories(PelimocheckWorkDir());
  // On failure Start returns nullopt and fills why_, which SetUp reports for every test.
  server_ = TwoMailboxes::Start(PelimocheckWorkDir() + "/dovecot", why_);
}

void TwoAccountsOnDovecot::TearDownTestSuite() {
  // Stop runs only when Start succeeded, and before the folder under the server is removed.
  if (server_) server_->Stop();
  server_.reset();
  fs::remove_all(PelimocheckWorkDir());
}

void TwoAccountsOnDovecot::SetUp() {
  if (!server_) {
    // CI runs as root, so a missing server there is a failure, not a skip.
    if (::geteuid() == 0) FAIL() << why_;
    GTEST_SKIP() << why_;
  }
  AccountSettings& alice = settings_.Account(1);
  alice.ID = kAliceId;
  alice.Host = "127.0.0.1";
  alice.UserID = "alice";
  alice.PassWord = "alice-pass";
  alice.MailPort = std::to_string(server_->pop3);
  AccountSettings& bob = settings_.Account(2);
  bob.ID = kBobId;
  bob.Host = "127.0.0.1";
  bob.UserID = "bob";
  bob.PassWord = "bob-pass";
  bob.MailPort = std::to_string(server_->pop3s);
  // SSL is set only for bob, whose port is pop3s.
  bob.SSL = 1;
  settings_.app.TimeOut = 10;
  settings_.app.meiwaku = 1;
}

std::string TwoAccountsOnDovecot::MakeDataFolder(const std::string& name) {
  const std::string data = PelimocheckWorkDir() + "/" + name + "/";
  // Removing first means each call starts without lists left by a test earlier in the suite.
  fs::remove_all(data);
  fs::create_directories(data);
  EXPECT_TRUE(SaveListFile(data, kMeiwakuListFile, {"未承諾広告"}).ok());
  EXPECT_TRUE(SaveListFile(data, kSendToListFile, {"ml@lists.pelimo.test"}).ok());
  EXPECT_TRUE(SaveListFile(data, kHimituListFile, {"secret@pelimo.test"}).ok());
  return data;
}

}  // namespace pelimo::testing
