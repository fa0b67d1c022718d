// POSIX sockets for the POP3 connector: an owned non-blocking socket, bounded waits, and the
// TCP connection attempt. Shared by the TCP and the OpenSSL transports.
#pragma once

#include <chrono>
#include <string>

#include "check/pop3/status.h"
#include "check/pop3/transport.h"

namespace pelimo::platform::posix {

class Socket {
 public:
  Socket() = default;
  explicit Socket(int fd) : fd_(fd) {}
  ~Socket() { Close(); }
  Socket(Socket&& other) noexcept : fd_(other.Release()) {}
  Socket& operator=(Socket&& other) noexcept;
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;

  int fd() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  int Release();
  void Close();

 private:
  int fd_ = -1;
};

enum class WaitResult { kReady, kTimedOut, kFailed };

// Waits until `fd` is readable (`forWrite` false) or writable, at most `timeout`. Hang-up
// and error conditions count as ready: the following call reports them.
WaitResult WaitForSocket(int fd, bool forWrite, std::chrono::milliseconds timeout);

// Opens a non-blocking TCP connection to each address of `host` in turn until one answers,
// within `timeout` in all. Errors: kResolve, kConnect, kTimeout.
pop3::Result<Socket> ConnectTcp(const std::string& host, int port,
                                std::chrono::milliseconds timeout);

// The text of an errno value.
std::string ErrnoText(int error);

}  // namespace pelimo::platform::posix
