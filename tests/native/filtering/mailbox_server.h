// A real Dovecot on loopback (tests/support/dovecot_fixture.h), started once per test
// program, with the sample Japanese mailbox of tests/fixtures/mail loaded on demand.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tests/support/dovecot_fixture.h"

namespace pelimo::testing {

class MailboxServer : public DovecotFixture {
 public:
  // nullopt (and `why`) when the fixture cannot run here (not root, Dovecot missing).
  static std::optional<MailboxServer> Start(std::string& why);

  // Replaces alice's mailbox by these files of tests/fixtures/mail (in this order).
  bool Load(const std::vector<std::string>& sampleFiles) const;

  // The bytes of a sample file.
  static std::string Sample(const std::string& name);
  // Every sample message, in name order.
  static std::vector<std::string> AllSamples();
};

}  // namespace pelimo::testing
