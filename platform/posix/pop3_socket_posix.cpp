/*
 * Provides the socket layer shared by the connector and the TLS code. Socket owns one descriptor
 * and closes it on destruction or reassignment. WaitForSocket polls a single descriptor against
 * one deadline that survives signal interruptions. ConnectTcp resolves the host, then tries each
 * address with a non-blocking connect under one overall deadline; it returns the first connected
 * socket with Nagle disabled, or an error built from the last failure. ErrnoText turns errno
 * values into message text for these errors.
 */
#include "platform/posix/pop3_socket_posix.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <type_traits>

#include "check/pop3/connect_errors.h"

namespace pelimo::platform::posix {
namespace {

using Clock = std::chrono::steady_clock;
using pop3::ConnectProblem;

// Lets unique_ptr free the getaddrinfo list on every return path of ConnectTcp.
struct AddrInfoFree {
  void operator()(addrinfo* list) const { freeaddrinfo(list); }
};

// Clamps to 0…1,000,000,000 so the value fits poll()'s int time-out. For example, a deadline 2.5 s
// away gives 2500, and a passed one gives 0.
int RemainingMs(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  if (left.count() <= 0) return 0;
  return left.count() > 1'000'000'000 ? 1'000'000'000 : static_cast<int>(left.count());
}

// ETIMEDOUT is also ConnectTcp's starting value, so running out of time before any address answers
// reads as kNoAnswer.
ConnectProblem ProblemOf(int error) {
  switch (error) {
    case ECONNREFUSED: return ConnectProblem::kRefused;
    case EHOSTUNREACH:
    case ENETUNREACH:
    case ENETDOWN:
    case EHOSTDOWN: return ConnectProblem::kUnreachable;
    case ETIMEDOUT: return ConnectProblem::kNoAnswer;
    default: return ConnectProblem::kOther;
  }
}

}  // namespace

// Closes the currently held descriptor before taking over the other's. The self-check keeps `s =
// std::move(s)` from closing its own descriptor.
Socket& Socket::operator=(Socket&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = other.Release();
  }
  return *this;
}

// Hands the descriptor to the caller without closing it; this object is left invalid (-1).
int Socket::Release() {
  int fd = fd_;
  fd_ = -1;
  return fd;
}

// Safe to call repeatedly: after the first close the descriptor is -1 and nothing more happens.
void Socket::Close() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

std::string ErrnoText(int error) {
  char buffer[256] = {};
  // The GNU strerror_r returns the text, the XSI one fills the buffer; serve both.
  auto result = strerror_r(error, buffer, sizeof buffer);
  if constexpr (std::is_same_v<decltype(result), char*>) {
    return result;
  } else {
    return buffer;
  }
}

// The deadline is fixed once, so a poll() interrupted by a signal resumes with only the remaining
// time. For example, a 5000 ms wait interrupted after 1200 ms polls again for about 3800 ms.
WaitResult WaitForSocket(int fd, bool forWrite, std::chrono::milliseconds timeout) {
  const Clock::time_point deadline = Clock::now() + timeout;
  pollfd p{};
  p.fd = fd;
  p.events = forWrite ? POLLOUT : POLLIN;
  for (;;) {
    int n = ::poll(&p, 1, RemainingMs(deadline));
    if (n > 0) return WaitResult::kReady;
    if (n == 0) return WaitResult::kTimedOut;
    if (errno != EINTR) return WaitResult::kFailed;
  }
}

pop3::Result<Socket> ConnectTcp(const std::string& host, int port,
                                std::chrono::milliseconds timeout) {
  const Clock::time_point deadline = Clock::now() + timeout;
  // Rejected before any lookup, so an impossible port never reaches the resolver.
  if (port < 1 || port > 65535) {
    return pop3::ConnectError(host, port, ConnectProblem::kOther, "ポート番号が範囲外です");
  }
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_protocol = IPPROTO_TCP;
  addrinfo* found = nullptr;
  int rc = ::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
  if (rc != 0) {
    // With EAI_SYSTEM the cause is in errno; every other code has its own gai_strerror text.
    return pop3::ResolveError(host, rc == EAI_SYSTEM ? ErrnoText(errno) : gai_strerror(rc));
  }
  std::unique_ptr<addrinfo, AddrInfoFree> list(found);

  // Each address in the resolver's order, like any client; the first that answers wins.
  int lastError = ETIMEDOUT;
  for (addrinfo* a = list.get(); a != nullptr; a = a->ai_next) {
    // Once the overall time is spent, later addresses are skipped rather than tried with
    // zero-length waits.
    if (RemainingMs(deadline) == 0) break;
    // Non-blocking, so connect() returns EINPROGRESS instead of blocking past the deadline. Every
    // `continue` below destroys `s`, which closes the failed attempt's descriptor.
    Socket s(::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                      a->ai_protocol));
    if (!s.valid()) {
      lastError = errno;
      continue;
    }
    // An immediate success, possible for local addresses, skips the wait entirely.
    if (::connect(s.fd(), a->ai_addr, a->ai_addrlen) != 0) {
      if (errno != EINPROGRESS) {
        lastError = errno;
        continue;
      }
      // Writability means the connection attempt has finished, either way; SO_ERROR then tells
      // which.
      WaitResult w =
          WaitForSocket(s.fd(), true, std::chrono::milliseconds(RemainingMs(deadline)));
      // Moves on to the next address; the check at the loop's top stops the loop if the whole
      // deadline is gone.
      if (w == WaitResult::kTimedOut) {
        lastError = ETIMEDOUT;
        continue;
      }
      int error = 0;
      socklen_t length = sizeof error;
      if (w == WaitResult::kFailed ||
          ::getsockopt(s.fd(), SOL_SOCKET, SO_ERROR, &error, &length) != 0) {
        error = errno;
      }
      if (error != 0) {
        lastError = error;
        continue;
      }
    }
    // Commands are tiny and each waits for its reply; do not let Nagle hold them back.
    int one = 1;
    ::setsockopt(s.fd(), IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return s;
  }
  // Only the last address's failure is reported. For example, with one address refused and a later
  // one timing out, the problem is kNoAnswer.
  return pop3::ConnectError(host, port, ProblemOf(lastError), ErrnoText(lastError));
}

}  // namespace pelimo::platform::posix
