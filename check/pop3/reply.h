// Pure pieces of the POP3 wire format (RFC 1939, RFC 2449): status-line classification,
// parsers of single-line replies, and the decoder of multi-line replies. None of these does
// I/O, so each is tested on its own with every awkward input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelimo::pop3 {

// Bounds on what a server may send. A server that exceeds one gets an error or a cut reply,
// never our memory; and no bound here is ever taken from a number the server sent.
struct Limits {
  // A status line ("+OK ...", "-ERR ..."). RFC 2449 allows 512 octets; servers pad greetings.
  std::size_t maxStatusLine = 8 * 1024;
  // One line inside a multi-line reply. Mail lines should stay under 1000 octets, but
  // unwrapped HTML mail has much longer ones. A longer line is cut there and the reply is read
  // to its end, so one odd message does not cost the session.
  std::size_t maxDataLine = 1024 * 1024;
  // What is kept of the reply to TOP: a header beyond this is cut (the header parser looks at
  // no more than this anyway), and so is a header line beyond maxHeaderLine (no field value
  // is kept longer), so that the fields after a line of megabytes are still read.
  std::size_t maxHeader = 512 * 1024;
  std::size_t maxHeaderLine = 64 * 1024;
  // A whole multi-line reply as it comes over the wire. Past this the stream is given up: a
  // reply that never ends cannot be skipped.
  std::size_t maxReply = 64 * 1024 * 1024;
  // Messages one session lists. A mailbox that claims more fails the account with a reason;
  // the claim is never used to size anything before this check.
  int maxMessages = 50000;
  // Time for one exchange (a command and its whole reply, or a whole batch): TimeOut times
  // this, plus one second for every `minReplyRate` bytes received. A server that trickles a
  // short line just inside every TimeOut is cut off after about twice TimeOut, while a
  // steady 10 KB/s transfer earns more time than it needs. Each single wait stays bounded by
  // TimeOut as well.
  int replyGraceTimeouts = 2;
  std::size_t minReplyRate = 4 * 1024;
  // Commands in flight during a pipelined batch. The window is topped up half a window at a
  // time, so one write carries at most about 7 KB of "TOP n 0" lines: far below any socket
  // buffer, so neither side can block on send. Large enough that 10,000 headers over a 10 ms
  // link cost a few dozen round trips, not hundreds.
  int pipelineWindow = 1024;
};

enum class StatusKind {
  kOk,            // "+OK", alone or followed by a space and text
  kErr,           // "-ERR", alone or followed by a space and text
  kContinuation,  // "+ " (SASL; never expected by this client)
  kInvalid,       // anything else
};

// Classifies one status line (without its CR LF).
StatusKind ClassifyStatusLine(std::string_view line);

// The text after the status indicator and its space: "+OK 2 320" -> "2 320". Empty for an
// invalid line.
std::string_view StatusText(std::string_view line);

struct StatReply {
  int count = 0;
  std::uint64_t size = 0;
};

// "+OK nn mm" (anything after mm is ignored). nullopt for non-numeric or overflowing values.
std::optional<StatReply> ParseStatReply(std::string_view line);

struct ListEntry {
  int number = 0;
  std::uint64_t size = 0;
};

// One line of a LIST listing: "n size". nullopt unless n >= 1 and both are numbers.
std::optional<ListEntry> ParseListLine(std::string_view line);

struct UidlEntry {
  int number = 0;
  std::string uid;  // 1 to 70 characters 0x21..0x7E (RFC 1939 section 7)
};

// One line of a UIDL listing: "n unique-id". nullopt unless n >= 1 and the id is well formed.
std::optional<UidlEntry> ParseUidlLine(std::string_view line);

// Splits a decoded multi-line body (CR LF line ends) into lines without their ends.
std::vector<std::string_view> SplitLines(std::string_view body);

struct Capabilities {
  std::vector<std::string> lines;  // as the server sent them
  bool pipelining = false;         // "PIPELINING" (RFC 2449 section 6.6)
  bool top = false;
  bool uidl = false;
  // The argument of "EXPIRE" (RFC 2449 section 6.7): "0" means the server deletes a message
  // once it has been retrieved, "NEVER" that it keeps it. Empty when not advertised.
  std::string expire;

  // "EXPIRE 0": a RETR removes the message at the end of the session.
  bool DeletesRetrievedMail() const;
};

Capabilities ParseCapabilities(std::string_view body);

// Decodes the body of a multi-line reply (RFC 1939 section 3), the status line already read:
// finds the "." terminator line, removes byte-stuffing, and writes lines with CR LF ends.
// Bare LF and a lone CR before LF are taken as line ends, since some servers send them.
//
// Input may arrive in pieces split anywhere (inside CR LF, after the dot of ".\r\n", ...):
// the decoder keeps its place between Feed calls, and its text, its verdict and what it
// consumed are the same for any split. Every bound is decided at one byte of the stream.
//
// Bounds:
//   maxLine   a line longer than this keeps its first maxLine bytes (and its line end); the
//              rest of it is read and dropped, and LineCut() says so
//   maxKept   the text kept is the first maxKept bytes of the decoded reply; the rest is
//              read and dropped, and KeptCut() says so
//   maxTotal  bytes of the reply on the wire, terminator included; one byte more and the
//              outcome is kTooLarge (nothing more can be read in step with the server)
class MultiLineDecoder {
 public:
  enum class Outcome { kNeedMore, kDone, kTooLarge };

  MultiLineDecoder(std::size_t maxLine, std::size_t maxKept, std::size_t maxTotal);
  MultiLineDecoder(std::size_t maxLine, std::size_t maxTotal)
      : MultiLineDecoder(maxLine, maxTotal, maxTotal) {}

  // Decodes from `in`, appending to `out`, and stops right after the terminator or at the
  // byte past maxTotal. Returns how many bytes of `in` it consumed; bytes after the
  // terminator belong to the next reply and are left alone.
  std::size_t Feed(std::string_view in, std::string& out);

  Outcome outcome() const { return outcome_; }
  bool LineCut() const { return lineCut_; }
  bool KeptCut() const { return keptCut_; }

 private:
  enum class Where { kLineStart, kInLine, kAfterCr, kAfterDot, kAfterDotCr };

  std::size_t Decode(std::string_view in, std::string& out);
  void AppendContent(std::string& out, std::string_view bytes);
  void Keep(std::string& out, std::string_view bytes);
  void EndLine(std::string& out);

  std::size_t maxLine_;
  std::size_t maxKept_;
  std::size_t maxTotal_;
  std::size_t lineLength_ = 0;
  std::size_t kept_ = 0;
  std::size_t consumed_ = 0;
  Where where_ = Where::kLineStart;
  Outcome outcome_ = Outcome::kNeedMore;
  bool lineCut_ = false;
  bool keptCut_ = false;
};

}  // namespace pelimo::pop3
