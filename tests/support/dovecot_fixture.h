// tests/fixtures/dovecot/dovecot-fixture.py driven from a test: a real Dovecot on loopback,
// plain POP3 and TLS with a test CA, whose mailboxes a test fills with the messages it wants.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace pelimo::testing {

class DovecotFixture {
 public:
  // Starts Dovecot in `dir` (made fresh) with these "name:password" users. nullopt (and `why`)
  // when it cannot run here (not root, Dovecot missing) or did not come up.
  static std::optional<DovecotFixture> Start(const std::string& dir,
                                             const std::vector<std::string>& users,
                                             std::string& why);
  // Stops Dovecot, waits for it to end and removes `dir`.
  void Stop() const;

  // Replaces the user's mailbox by these messages (their bytes), in this order; empty gives
  // an empty mailbox.
  bool Load(const std::string& user, const std::vector<std::string>& messages) const;
  // The same with the contents of these files; false when one cannot be read.
  bool LoadFiles(const std::string& user, const std::vector<std::string>& files) const;
  // Replaces the user's mailbox by `count` generated messages.
  bool Generate(const std::string& user, int count) const;

  std::string dir;
  std::string caFile;
  std::string wrongHostAddress;
  int pop3 = 0;
  int pop3s = 0;
  int pop3sWrongHost = 0;
};

}  // namespace pelimo::testing
