// POSIX connector: TCP sockets with poll()-bounded waits; TLS through OpenSSL
// (pop3_tls_openssl.cpp). Natively nothing runs during a wait, so waits are plain.
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>

#include "platform/posix/pop3_socket_posix.h"
#include "platform/posix/pop3_tls_openssl.h"
#include "platform/socket_connector.h"

namespace pelimo::platform {
namespace {

using pop3::IoResult;
using pop3::IoStatus;
using Clock = std::chrono::steady_clock;

// Remaining time until `deadline` in whole milliseconds, clamped to zero. A passed deadline
// therefore gives poll() a zero wait, which checks readiness once and returns, rather than a
// negative wait, which poll() would treat as waiting for ever.
std::chrono::milliseconds Left(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? left : std::chrono::milliseconds(0);
}

// Plain TCP transport over an owned non-blocking socket. Send and Receive try the system call
// first and only poll() when it reports EAGAIN/EWOULDBLOCK.
class TcpTransport final : public pop3::Transport {
 public:
  explicit TcpTransport(posix::Socket socket) : socket_(std::move(socket)) {}

  // Loops until every byte is out. Empty data returns kOk with 0 at once. MSG_NOSIGNAL makes a
  // gone peer fail with EPIPE (reported as kClosed) instead of raising SIGPIPE. Each wait gets a
  // fresh `timeout`, so a slow but moving server never times out.
  IoResult Send(std::string_view data, std::chrono::milliseconds timeout) override {
    if (aborted_) return {IoStatus::kAborted, 0, {}};
    std::size_t sent = 0;
    while (sent < data.size()) {
      ssize_t n = ::send(socket_.fd(), data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
      if (n > 0) {
        sent += static_cast<std::size_t>(n);
        continue;
      }
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        // The server is not reading; each stretch without progress is bounded.
        IoResult waited = Wait(true, Clock::now() + timeout);
        if (waited.status != IoStatus::kOk) return waited;
        continue;
      }
      return Failure(errno);
    }
    return {IoStatus::kOk, sent, {}};
  }

  // Returns after the first recv that yields bytes, which may be fewer than `capacity`. One
  // deadline covers the whole call, including repeated waits. A zero-byte recv is the server's
  // orderly close.
  IoResult Receive(char* buffer, std::size_t capacity,
                   std::chrono::milliseconds timeout) override {
    if (aborted_) return {IoStatus::kAborted, 0, {}};
    const Clock::time_point deadline = Clock::now() + timeout;
    for (;;) {
      ssize_t n = ::recv(socket_.fd(), buffer, capacity, 0);
      if (n > 0) return {IoStatus::kOk, static_cast<std::size_t>(n), {}};
      if (n == 0) return {IoStatus::kClosed, 0, {}};
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        IoResult waited = Wait(false, deadline);
        if (waited.status != IoStatus::kOk) return waited;
        continue;
      }
      return Failure(errno);
    }
  }

  // Sets the flag before closing, so any later Send or Receive returns kAborted without touching
  // the closed descriptor.
  void Abort() override {
    aborted_ = true;
    socket_.Close();
  }

 private:
  // kOk here means "call again"; the byte count is meaningless. On kFailed, errno still holds
  // poll()'s error for Failure to format.
  IoResult Wait(bool forWrite, Clock::time_point deadline) {
    switch (posix::WaitForSocket(socket_.fd(), forWrite, Left(deadline))) {
      case posix::WaitResult::kReady: return {IoStatus::kOk, 0, {}};
      case posix::WaitResult::kTimedOut: return {IoStatus::kTimedOut, 0, {}};
      case posix::WaitResult::kFailed: break;
    }
    return Failure(errno);
  }

  static IoResult Failure(int error) {
    // A reset is the server going away mid-conversation; report it as the cut it is.
    if (error == ECONNRESET || error == EPIPE) return {IoStatus::kClosed, 0, {}};
    return {IoStatus::kFailed, 0, posix::ErrnoText(error)};
  }

  posix::Socket socket_;
  bool aborted_ = false;
};

// TLS is always offered because OpenSSL is linked into this build.
class PosixConnector final : public pop3::Connector {
 public:
  bool TlsAvailable() const override { return true; }

  // Connects TCP within options.timeout, then either wraps the socket as is or hands it to
  // OpenTlsTransport. That handshake starts its own options.timeout deadline afterwards, so the
  // two stages together can take up to about twice the time-out.
  pop3::Result<std::unique_ptr<pop3::Transport>> Connect(
      const pop3::ConnectOptions& options) override {
    pop3::Result<posix::Socket> socket = posix::ConnectTcp(options.host, options.port,
                                                           options.timeout);
    // Resolve and connect errors pass through unchanged as the result's status.
    if (!socket.ok()) return socket.status();
    if (!options.tls) {
      return std::unique_ptr<pop3::Transport>(
          std::make_unique<TcpTransport>(std::move(*socket)));
    }
    return posix::OpenTlsTransport(std::move(*socket), options);
  }
};

}  // namespace

// The pump is ignored: waits here are plain poll() calls with nothing to run in between.
std::unique_ptr<pop3::Connector> MakeSocketConnector(WaitPump) {
  return std::make_unique<PosixConnector>();
}

bool TlsBackendAvailable() { return true; }

}  // namespace pelimo::platform
