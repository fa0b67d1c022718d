#include "tests/support/loopback.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace pelimo::testing {

int ListenOnLoopback(int backlog, int& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  // sin_port is left at 0 so that bind picks a free port, and getsockname then reads back which
  // one.
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(fd, backlog) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    ::close(fd);
    return -1;
  }
  port = ntohs(address.sin_port);
  return fd;
}

LoopbackServer::LoopbackServer(std::function<void(int fd)> serve, int connections) {
  listenFd_ = ListenOnLoopback(8, port_);
  thread_ = std::thread([this, serve = std::move(serve), connections] {
    for (int i = 0; i < connections; ++i) {
      // Never hang a test run on a client that did not come.
      pollfd p{listenFd_, POLLIN, 0};
      // Each connection is awaited for at most 10 seconds. A timeout or poll error ends the thread
      // early, and the remaining connections are never accepted.
      if (::poll(&p, 1, 10000) <= 0) return;
      const int fd = ::accept(listenFd_, nullptr, nullptr);
      if (fd < 0) return;
      serve(fd);
      ::close(fd);
    }
  });
}

LoopbackServer::~LoopbackServer() {
  // Joining before closing keeps the thread from polling a closed descriptor; this blocks until
  // every connection is served or a wait times out.
  if (thread_.joinable()) thread_.join();
  if (listenFd_ >= 0) ::close(listenFd_);
}

bool SendAll(int fd, const std::string& data) {
  std::size_t sent = 0;
  while (sent < data.size()) {
    // MSG_NOSIGNAL makes a vanished peer produce an error return instead of raising SIGPIPE.
    const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

std::string ReadLine(int fd) {
  std::string line;
  char c;
  // Reading one byte per recv never consumes past the newline. End of stream or an error ends the
  // loop with what was read so far.
  while (::recv(fd, &c, 1, 0) == 1) {
    if (c == '\n') break;
    line += c;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

}  // namespace pelimo::testing
