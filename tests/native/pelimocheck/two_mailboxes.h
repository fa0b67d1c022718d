// A real Dovecot on loopback (tests/support/dovecot_fixture.h) with two mailboxes, alice's
// (read over plain POP3) and bob's (over TLS), filled from mail files.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tests/support/dovecot_fixture.h"
#include "tests/support/shell.h"

namespace pelimo::testing {

class TwoMailboxes : public DovecotFixture {
 public:
  // nullopt (and `why`) when the fixture cannot run here (not root, Dovecot missing).
  static std::optional<TwoMailboxes> Start(const std::string& dir, std::string& why);

  // Replaces the user's mailbox by these files, in this order (empty: an empty mailbox).
  bool Load(const std::string& user, const std::vector<std::string>& files) const {
    return LoadFiles(user, files);
  }
};

}  // namespace pelimo::testing
