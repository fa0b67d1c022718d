/*
 * Turns error kinds into short names and server text into a bounded, printable excerpt for logs
 * and messages.
 */
#include "check/pop3/status.h"

#include "core/text/utf8.h"

namespace pelimo::pop3 {

std::string_view ErrorKindName(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::kNone: return "ok";
    case ErrorKind::kResolve: return "resolve";
    case ErrorKind::kConnect: return "connect";
    case ErrorKind::kTls: return "tls";
    case ErrorKind::kCertificate: return "certificate";
    case ErrorKind::kTimeout: return "timeout";
    case ErrorKind::kConnectionClosed: return "closed";
    case ErrorKind::kNetwork: return "network";
    case ErrorKind::kProtocol: return "protocol";
    case ErrorKind::kLineTooLong: return "line-too-long";
    case ErrorKind::kReplyTooLarge: return "reply-too-large";
    case ErrorKind::kReplyCut: return "reply-cut";
    case ErrorKind::kServerError: return "server";
    case ErrorKind::kUserRejected: return "user-rejected";
    case ErrorKind::kPasswordRejected: return "password-rejected";
    case ErrorKind::kWrongState: return "wrong-state";
    case ErrorKind::kBadArgument: return "bad-argument";
    case ErrorKind::kBusy: return "busy";
    case ErrorKind::kAborted: return "aborted";
  }
  // Reached only when `kind` holds a value outside the listed enumerators, for example one cast
  // from an integer.
  return "unknown";
}

std::string PrintableExcerpt(std::string_view text, std::size_t maxCodePoints) {
  std::string out;
  std::size_t pos = 0;
  std::size_t count = 0;
  while (pos < text.size()) {
    // The limit is checked before each code point is read, so "..." is added only when text
    // remains. With maxCodePoints 3, "abcd" gives "abc..." but "abc" gives "abc". A limit of 0
    // turns any non-empty text into "..." alone.
    if (count == maxCodePoints) {
      out += "...";
      break;
    }
    // The loop relies on NextCodePoint moving `pos` past what it consumed.
    char32_t cp = NextCodePoint(text, pos);
    // CR, LF, TAB and DEL all become "?", so an excerpt is always a single line.
    if (cp < 0x20 || cp == 0x7F) cp = U'?';
    AppendUtf8(out, cp);
    ++count;
  }
  return out;
}

}  // namespace pelimo::pop3
