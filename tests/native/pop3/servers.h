// Real servers on loopback for the native POP3 tests: the Dovecot fixture, and a tiny
// one-purpose socket server for faults Dovecot will not commit.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tests/support/dovecot_fixture.h"
#include "tests/support/loopback.h"

namespace pelimo::pop3::testing {

// The Dovecot fixture in this test program's own folder, started once for the program.
struct Dovecot : pelimo::testing::DovecotFixture {
  // Starts the fixture with the given "name:password" users; nullopt (and `why`) when it
  // cannot run here (not root, Dovecot missing).
  static std::optional<Dovecot> Start(const std::vector<std::string>& users, std::string& why);
};

using pelimo::testing::LoopbackServer;
using pelimo::testing::ReadLine;
using pelimo::testing::SendAll;

}  // namespace pelimo::pop3::testing
