// Real servers on loopback for the native POP3 tests: the Dovecot fixture, and a tiny
// one-purpose socket server for faults Dovecot will not commit.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace pelimo::pop3::testing {

// tests/fixtures/dovecot/dovecot-fixture.py, started once for the test program.
class Dovecot {
 public:
  // Starts the fixture with the given "name:password" users; nullopt (and `why`) when it
  // cannot run here (not root, Dovecot missing).
  static std::optional<Dovecot> Start(const std::vector<std::string>& users, std::string& why);
  void Stop();

  // Replaces the user's mailbox by these messages (file contents, LF line ends).
  bool Load(const std::string& user, const std::vector<std::string>& messages) const;
  // Replaces the user's mailbox by `count` generated messages.
  bool Generate(const std::string& user, int count) const;

  std::string dir;
  std::string ca_file;
  std::string wrong_host_address;
  int pop3 = 0;
  int pop3s = 0;
  int pop3s_wrong_host = 0;
};

// Runs a shell command; returns its exit status and appends its output to `output`.
int RunCommand(const std::string& command, std::string& output);

// Accepts `connections` connections on 127.0.0.1 one after another and hands each socket to
// `serve` on a thread of its own; closes the socket after `serve` returns.
class LoopbackServer {
 public:
  LoopbackServer(std::function<void(int fd)> serve, int connections = 1);
  ~LoopbackServer();
  int port() const { return port_; }

 private:
  int listen_fd_ = -1;
  int port_ = 0;
  std::thread thread_;
};

// Blocking helpers for `serve` functions.
void SendAll(int fd, const std::string& data);
std::string ReadLine(int fd);  // up to and without CR LF; empty at the end of the stream

}  // namespace pelimo::pop3::testing
