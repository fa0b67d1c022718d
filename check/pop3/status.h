// Results of POP3 operations: an error kind the caller can branch on, plus a reason the user
// can read (the program's own words, or the server's reply where that is what the user needs).
#pragma once

#include <string>
#include <string_view>

#include "core/result.h"

namespace pelimo::pop3 {

enum class ErrorKind {
  kNone,
  // Before a POP3 conversation exists.
  kResolve,      // host name not found
  kConnect,      // refused, unreachable, no answer to the connection attempt
  kTls,          // TLS handshake failed or TLS not available
  kCertificate,  // the server certificate did not pass verification
  // While talking.
  kTimeout,           // no byte within the time-out
  kConnectionClosed,  // the server closed or cut the connection
  kNetwork,           // any other send/receive failure
  kProtocol,          // a reply that POP3 does not allow
  kLineTooLong,       // a status line beyond Limits::maxStatusLine
  kReplyTooLarge,     // a multi-line reply beyond Limits::maxReply
  kReplyCut,          // a reply read to its end but cut at a bound; the session goes on
  kServerError,       // "-ERR" to a command; the session goes on
  kUserRejected,      // "-ERR" to USER
  kPasswordRejected,  // "-ERR" to PASS
  // Misuse by the caller; nothing was sent.
  kWrongState,   // command not allowed in this state
  kBadArgument,  // message number below 1, or CR/LF/NUL in a name or password
  kBusy,         // called from a message pump while another command of this client runs
  kAborted,      // Abort() ended the command
};

// A short English name of the kind, for logs and test transcripts.
std::string_view ErrorKindName(ErrorKind kind);

// The project's one status type (core/result.h), with the POP3 client's kinds of failure.
using Status = StatusOf<ErrorKind>;
template <typename T>
using Result = ResultOf<T, ErrorKind>;

// Server text made safe to show: invalid UTF-8 becomes U+FFFD, control characters "?", and
// anything past `maxCodePoints` is cut and marked with "...".
std::string PrintableExcerpt(std::string_view text, std::size_t maxCodePoints = 200);

}  // namespace pelimo::pop3
