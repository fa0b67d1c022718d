// Small servers on 127.0.0.1 for tests and benchmarks that need a real socket peer doing
// something a real POP3 server will not: stalling, cutting a reply, or answering in bulk.
#pragma once

#include <functional>
#include <string>
#include <thread>

namespace pelimo::testing {

// A listening socket on 127.0.0.1 at a port the system chose; -1 on failure. `port` is set to
// that port.
int ListenOnLoopback(int backlog, int& port);

// Accepts `connections` connections one after another and hands each socket to `serve` on a
// thread of its own; closes the socket after `serve` returns. The destructor waits for the
// thread.
class LoopbackServer {
 public:
  explicit LoopbackServer(std::function<void(int fd)> serve, int connections = 1);
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;
  int port() const { return port_; }

 private:
  int listenFd_ = -1;
  int port_ = 0;
  std::thread thread_;
};

// Blocking helpers for `serve` functions.
bool SendAll(int fd, const std::string& data);  // false when the peer went away
std::string ReadLine(int fd);  // up to and without CR LF; empty at the end of the stream

}  // namespace pelimo::testing
