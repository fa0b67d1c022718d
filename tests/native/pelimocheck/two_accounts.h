// What the pelimocheck tests against Dovecot share: one Dovecot per test suite with alice's
// and bob's mailboxes, a work folder of the suite's own, the two accounts as settings (alice
// over plain POP3, bob over TLS) and data folders holding the same spam, mailing-list and
// secret-sender lists.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/settings/settings.h"
#include "two_mailboxes.h"

namespace pelimo::testing {

// This process's work folder for the pelimocheck tests.
std::string PelimocheckWorkDir();

class TwoAccountsOnDovecot : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  // Skips without a server (fails when running as root, where it should have started) and
  // fills settings_ with the two accounts, TimeOut 10 and spam filtering on.
  void SetUp() override;

  // A fresh data folder `name` in the work folder, with the lists, ending in "/".
  static std::string MakeDataFolder(const std::string& name);

  inline static std::optional<TwoMailboxes> server_;
  inline static std::string why_;
  Settings settings_;
};

}  // namespace pelimo::testing
