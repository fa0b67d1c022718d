// A real Dovecot on loopback (tests/fixtures/dovecot/dovecot-fixture.py) with two mailboxes,
// alice's (read over plain POP3) and bob's (over TLS), filled from mail files.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace pelimo::testing {

class TwoMailboxes {
 public:
  // nullopt (and `why`) when the fixture cannot run here (not root, Dovecot missing).
  static std::optional<TwoMailboxes> Start(const std::string& dir, std::string& why);
  void Stop() const;

  // Replaces the user's mailbox by these files, in this order (empty: an empty mailbox).
  bool Load(const std::string& user, const std::vector<std::string>& files) const;

  std::string dir;
  std::string ca_file;
  int pop3 = 0;
  int pop3s = 0;
};

// Runs a shell command; its exit status (-1 when it could not run) and its output.
int RunCommand(const std::string& command, std::string& output);

std::string ShellQuote(const std::string& s);

}  // namespace pelimo::testing
