// A real Dovecot on loopback (tests/fixtures/dovecot/dovecot-fixture.py), started once per
// test program, with the sample Japanese mailbox of tests/fixtures/mail loaded on demand.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace pelimo::testing {

class MailboxServer {
 public:
  // nullopt (and `why`) when the fixture cannot run here (not root, Dovecot missing).
  static std::optional<MailboxServer> Start(std::string& why);
  void Stop();

  // Replaces alice's mailbox by these files of tests/fixtures/mail (in this order).
  bool Load(const std::vector<std::string>& sampleFiles) const;

  // The bytes of a sample file.
  static std::string Sample(const std::string& name);
  // Every sample message, in name order.
  static std::vector<std::string> AllSamples();

  std::string dir;
  std::string ca_file;
  std::string wrong_host_address;
  int pop3 = 0;
  int pop3s = 0;
  int pop3s_wrong_host = 0;
};

}  // namespace pelimo::testing
