// The byte stream under the POP3 client, and the factory that opens one.
//
// The client sees only these two interfaces. platform/ implements them over TCP and TLS for
// each OS (platform/socket_connector.h); scripted_transport.h plays a server script from memory
// for tests. Every wait takes an explicit time-out so that a silent server can never hold the
// check cycle.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "check/pop3/status.h"

namespace pelimo::pop3 {

enum class IoStatus {
  kOk,        // bytes moved
  kClosed,    // the peer ended the stream (cleanly or not)
  kTimedOut,  // nothing moved within the time-out
  kAborted,   // Abort() was called, possibly from inside the wait
  kFailed,    // anything else; IoResult::reason says what
};

struct IoResult {
  IoStatus status = IoStatus::kOk;
  std::size_t bytes = 0;  // kOk: bytes moved, at least 1
  std::string reason;     // kFailed: the OS or TLS library's account of it
};

// One connected byte stream. Not thread-safe; used from the thread that opened it.
class Transport {
 public:
  virtual ~Transport() = default;

  // Sends all of `data`. Each wait for the peer to take more bytes is bounded by `timeout`.
  // kOk means every byte was handed to the OS.
  virtual IoResult Send(std::string_view data, std::chrono::milliseconds timeout) = 0;

  // Receives 1 to `capacity` bytes into `buffer`, waiting at most `timeout` for the first.
  virtual IoResult Receive(char* buffer, std::size_t capacity,
                           std::chrono::milliseconds timeout) = 0;

  // Ends the connection at once, without any goodbye. Safe to call from a message pump that
  // runs inside a wait of this same transport: that wait then returns kAborted, and every
  // later call returns kAborted.
  virtual void Abort() = 0;
};

// Where and how to connect. The fields map to the account settings: `port` = MailPort,
// `tls` = SSL, `sslLv` = SSL_LV, `verifyCertificate` = SSLVerify, `timeout` = TimeOut.
struct ConnectOptions {
  std::string host;
  int port = 110;
  bool tls = false;
  // Verify the server certificate against the system trust store and `host`.
  bool verifyCertificate = true;
  // 1 (and anything but 0): TLS 1.2 or newer. 0: TLS 1.0 and 1.1 allowed too. Never SSL 2/3.
  int sslLv = 1;
  // Bound of the whole connection attempt (name lookup, TCP, TLS handshake) and of every
  // later wait of the transport's owner.
  std::chrono::milliseconds timeout{30000};
  // Tests only: trust exactly this PEM CA file instead of the system store. Empty in the
  // program. Backends that cannot honour it refuse to connect rather than ignore it.
  std::string caFile;
  // Polled while a connection attempt waits (between message-pump runs on Windows); true
  // ends the attempt with ErrorKind::kAborted. May be empty.
  std::function<bool()> abortRequested;
};

class Connector {
 public:
  virtual ~Connector() = default;

  // True when this connector can open TLS connections (`SslAvailable`).
  virtual bool TlsAvailable() const = 0;

  // Opens a connection, TLS handshake and certificate check included. Errors:
  // kResolve, kConnect, kTimeout, kTls, kCertificate, kAborted.
  virtual Result<std::unique_ptr<Transport>> Connect(const ConnectOptions& options) = 0;

  // Monotonic time, for bounding whole exchanges (Limits::replyGraceTimeouts). The scripted
  // connector answers with its virtual time.
  virtual std::chrono::milliseconds Now() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
  }
};

}  // namespace pelimo::pop3
