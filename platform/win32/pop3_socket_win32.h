// Winsock for the POP3 connector: an owned non-blocking socket whose waits keep the UI
// thread's messages flowing, and the TCP connection attempt. Shared by the TCP and the
// SChannel transports.
#pragma once

#include <winsock2.h>
#include <ws2tcpip.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "check/pop3/status.h"
#include "check/pop3/transport.h"
#include "platform/socket_connector.h"
#include "platform/win32/socket_handles.h"

namespace pelimo::platform::win32 {

using Clock = std::chrono::steady_clock;

// Keeps Winsock started while any connector exists.
class WinsockUser {
 public:
  WinsockUser();
  ~WinsockUser();
  WinsockUser(const WinsockUser&) = delete;
  WinsockUser& operator=(const WinsockUser&) = delete;
  bool ok() const { return ok_; }

 private:
  bool ok_ = false;
};

enum class WaitResult { kReady, kTimedOut, kAborted, kFailed };

// Waits for `event` until `deadline`. With a pump, window messages wake the wait: the pump
// runs, `aborted` is asked, and the wait goes on. Without one it is a plain wait.
WaitResult WaitForEvent(HANDLE event, Clock::time_point deadline, const WaitPump& pump,
                        const std::function<bool()>& aborted);

// A connected socket, non-blocking through WSAEventSelect, with bounded, pumping waits.
// Abort() may come from the pump during a wait; the wait then ends with kAborted and the
// socket closes when it returns.
class Socket {
 public:
  Socket(pelimo::win32::ScopedSocket socket, pelimo::win32::ScopedSocketEvent event, WaitPump pump);
  ~Socket();
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;

  // Sends every byte; each stretch without progress is bounded by `timeout`.
  pop3::IoResult SendAll(std::string_view data, std::chrono::milliseconds timeout);
  // Receives 1 to `capacity` bytes, waiting at most `timeout`.
  pop3::IoResult ReceiveSome(char* buffer, std::size_t capacity,
                             std::chrono::milliseconds timeout);
  // One send attempt that never waits (for a TLS close_notify on the way out).
  void SendWithoutWaiting(std::string_view data);
  void Abort();
  bool aborted() const { return aborted_; }
  // While the connection is being made, the caller's own abort request is asked too.
  void SetAbortCheck(std::function<bool()> check) { abortCheck_ = std::move(check); }

 private:
  pop3::IoResult Wait(Clock::time_point deadline);
  void Close();

  pelimo::win32::ScopedSocket socket_;
  pelimo::win32::ScopedSocketEvent event_;
  WaitPump pump_;
  std::function<bool()> abortCheck_;
  bool aborted_ = false;
  int waiting_ = 0;
};

// Resolves `host` (a name lookup runs on a helper thread so that the pump keeps running),
// then tries each address until one accepts, within `options.timeout` in all.
// Errors: kResolve, kConnect, kTimeout, kAborted.
pop3::Result<std::unique_ptr<Socket>> ConnectTcp(const pop3::ConnectOptions& options,
                                                 const WaitPump& pump);

}  // namespace pelimo::platform::win32
