// POP3 client (RFC 1939; CAPA and PIPELINING from RFC 2449) over a Transport.
//
// One Client talks to one server at a time, blocking, on the caller's thread. On Windows the
// transport's waits run the UI message pump, so a handler may run while a call here is in
// progress; such a handler may call Abort() but nothing else of the same client (kBusy).
//
// Every operation returns a Status (or a Result). Kinds of failure and what they leave:
//   kServerError        the server said "-ERR"; the session goes on in the same state.
//   kProtocol           a reply POP3 does not allow. For a status line that is not +OK/-ERR
//                       the connection is closed; for a well-formed reply whose content is
//                       unusable (a non-numeric STAT) the session goes on.
//   kReplyCut           a reply was read to its end, but a line in it (or the whole of it)
//                       went past a bound and was cut; the session goes on.
//   kTimeout, kConnectionClosed, kNetwork, kLineTooLong, kReplyTooLarge, kAborted
//                       the stream cannot be trusted any more: the connection is closed and
//                       the state is kDisconnected. kTimeout also ends an exchange that
//                       takes longer than Limits::replyGraceTimeouts allows (a trickle).
//   kWrongState, kBadArgument, kBusy
//                       the caller's mistake; nothing was sent, nothing changed.
// LastReply() is the last status line received, whatever the outcome.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "check/pop3/reply.h"
#include "check/pop3/status.h"
#include "check/pop3/transport.h"

namespace pelimo::pop3 {

// The login error texts the check log and the balloon show after the server's reply.
inline constexpr std::string_view kUserAccountError = "User Account Error";
inline constexpr std::string_view kPassWordError = "PassWord Error";

enum class State {
  kDisconnected,      // no connection
  kAuthorization,     // greeted; USER (or QUIT, CAPA) expected
  kAwaitingPassword,  // USER accepted; PASS expected
  kTransaction,       // logged in
};

// One message of a batch fetch, handed over in message order.
struct FetchedMessage {
  int number = 0;
  Status status;     // ok, or kServerError with the server's "-ERR" line
  std::string text;  // the decoded reply (header lines, CR LF ends) when ok
  // A line past Limits::maxHeaderLine or a header past Limits::maxHeader was cut; `text`
  // holds what was kept.
  bool cut = false;
};

// Return false to stop the batch early; the client still reads the replies in flight.
using FetchCallback = std::function<bool(const FetchedMessage&)>;

class Client {
 public:
  explicit Client(Connector& connector, Limits limits = {});
  ~Client();  // aborts an open connection (no QUIT)
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  // Connects and reads the greeting; kAuthorization on "+OK". An "-ERR" greeting gives
  // kServerError, a greeting that is not POP3 kProtocol; both close the connection.
  // Connection errors come from the Connector (kResolve, kConnect, kTls, kCertificate,
  // kTimeout). Only from kDisconnected. LastReply() is empty when nothing was received.
  Status Connect(const ConnectOptions& options);

  // USER then PASS. "-ERR" to USER gives kUserRejected, "-ERR" to PASS kPasswordRejected;
  // their reason (and LoginErrorText()) is the server's reply, CR LF, and "User Account Error"
  // or "PassWord Error". After a rejection the state is kAuthorization again. Names and
  // passwords holding CR, LF or NUL are refused (kBadArgument) so they cannot smuggle in
  // commands.
  Status Login(std::string_view user, std::string_view password);

  // CAPA. A server without CAPA ("-ERR") yields empty capabilities, not an error.
  // Remembered for TopBatch(). In kAuthorization or kTransaction.
  Result<Capabilities> Capa();

  // STAT: message count and size. A reply without two numbers is kProtocol; a count above
  // Limits::maxMessages is kReplyCut (the session goes on).
  Result<StatReply> Stat();

  // LIST without argument: one entry per message. Malformed lines are kProtocol; a listing
  // of more than Limits::maxMessages entries is kReplyCut.
  Result<std::vector<ListEntry>> List();

  // UIDL without argument: the unique id of every message. A malformed line is kProtocol;
  // a server without UIDL answers "-ERR" (kServerError); a listing of more than
  // Limits::maxMessages entries is kReplyCut.
  Result<std::vector<UidlEntry>> Uidl();

  // TOP n lines: the header and the first `lines` body lines, as decoded text, cut at
  // Limits::maxHeader (LastReplyCut() tells).
  Result<std::string> Top(int number, int lines);

  // RETR n: the whole message as decoded text. A message with a line past
  // Limits::maxDataLine is kReplyCut: only a whole message is handed over.
  Result<std::string> Retr(int number);

  // DELE n: marks the message; the server removes it at QUIT.
  Status Dele(int number);

  // TOP n `lines` for each number, results handed to `onMessage` in the order given, one
  // call per message, exactly as calling Top() one by one would give them. When the server
  // advertises PIPELINING the commands go out in a window of Limits::pipelineWindow;
  // otherwise one at a time. The capabilities are asked once per session when not known yet.
  // An "-ERR" to one TOP is that message's status and the batch goes on; any connection
  // failure ends the batch with its Status after the messages already complete were handed
  // over. The callback must not call this client.
  // With `thenQuit` and PIPELINING, QUIT goes out with the last TOP commands (the caller
  // promises to ask nothing but Quit() afterwards, which then only reads the answer).
  Status TopBatch(std::span<const int> numbers, int lines, const FetchCallback& onMessage,
                  bool thenQuit = false);

  // Sends `commands` (lines without CR LF) in one write, ahead of the calls that read their
  // replies (RFC 2449 PIPELINING), so that a conversation whose next steps are known costs one
  // round trip instead of one per command. Each later call whose command is the next one sent
  // ahead reads that reply instead of sending; a call for another command first reads and
  // drops the replies before it, so the session never falls out of step. Only when
  // CanPipeline(); otherwise kWrongState and nothing is sent. A command holding CR, LF or NUL
  // is refused (kBadArgument) before anything is sent.
  // A connection failure while replies to such commands are outstanding is taken as the
  // server not pipelining after all: assumed capabilities are dropped (PipelineFailed()).
  Status SendAhead(std::span<const std::string> commands);

  // Capabilities an earlier session of the same server was told (the answer to CAPA after
  // login; an empty set for a server without CAPA). Used instead of asking CAPA, also across
  // reconnections, until a pipelined exchange fails.
  void AssumeCapabilities(Capabilities capabilities);
  // Commands may be sent ahead: PIPELINING is known for this session or assumed.
  bool CanPipeline() const;
  // What the server answered to CAPA after login in this client's last session that asked
  // (nullopt when none asked); kept after the connection is closed.
  const std::optional<Capabilities>& ToldCapabilities() const { return told_; }
  // A pipelined exchange failed since this client was made (see SendAhead).
  bool PipelineFailed() const { return pipelineFailed_; }

  // QUIT, then closes. Ok on "+OK"; the connection is closed either way.
  Status Quit();

  // Closes the connection without QUIT. Safe at any time, also from a message pump inside a
  // running call: that call then ends with kAborted.
  void Abort();

  State state() const { return state_; }
  bool connected() const { return state_ != State::kDisconnected; }
  bool pipelining() const { return capabilitiesKnown_ && capabilities_.pipelining; }

  // The last status line received ("+OK Logged in."), without CR LF, bytes as sent.
  const std::string& LastReply() const { return lastReply_; }
  // LastReply() without its "+OK"/"-ERR" and the space after it.
  std::string_view LastReplyText() const { return StatusText(lastReply_); }
  // After a failed Login(): the same text as that Status's reason. Empty otherwise.
  const std::string& LoginErrorText() const { return loginError_; }
  // The last multi-line reply was cut at a bound (see FetchedMessage::cut).
  bool LastReplyCut() const { return lastReplyCut_; }
  const Limits& limits() const { return limits_; }

 private:
  class CommandScope;

  Status CheckCommand(std::string_view name, std::initializer_list<State> allowed) const;
  Status Send(std::string_view bytes);
  Status SendCommand(std::string_view command);
  Status ReadStatusLine();
  Status ReadMultiLine(std::string& out, std::size_t maxKept, std::size_t maxLine);
  Status Fill();
  Status FailConnection(Status status);
  Status IoFailure(const IoResult& io);
  Status Simple(std::string_view command);  // sends, reads the status line, -ERR is an error
  Result<std::string> MultiLineCommand(std::string_view command, std::size_t maxKept,
                                       std::size_t maxLine);
  std::chrono::milliseconds ExchangeTimeLeft() const;
  Status TooSlow();
  Status ReadTopReply(FetchedMessage& message);
  Status EnsureCapabilities();
  Status AskCapabilities();
  Status DrainOne();
  void DropAssumedCapabilities();
  void CloseTransport();
  void SetState(State next);

  Connector& connector_;
  Limits limits_;
  std::unique_ptr<Transport> transport_;
  std::chrono::milliseconds timeout_{30000};
  State state_ = State::kDisconnected;
  std::string lastReply_;
  std::string loginError_;
  bool lastReplyCut_ = false;
  // The exchange in progress: when it started and what it has received so far.
  std::chrono::milliseconds exchangeStart_{0};
  std::size_t exchangeBytes_ = 0;
  Capabilities capabilities_;
  bool capabilitiesKnown_ = false;
  std::optional<Capabilities> assumed_;
  std::optional<Capabilities> told_;
  bool pipelineFailed_ = false;
  // The reply being read is to a command sent ahead.
  bool readingAhead_ = false;
  // Commands sent ahead whose replies are not read yet, oldest first.
  std::deque<std::string> pending_;

  // Received bytes not consumed yet: rx_[rxPos_, rx_.size()).
  std::string rx_;
  std::size_t rxPos_ = 0;
  std::unique_ptr<char[]> chunk_;  // one Receive's worth, kept between calls

  bool inCommand_ = false;
  bool abortRequested_ = false;
};

}  // namespace pelimo::pop3
