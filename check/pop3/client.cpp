// POP3 client: RFC 1939 (USER/PASS, STAT, LIST, TOP, RETR, DELE, QUIT), RFC 2449 (CAPA,
// PIPELINING).
#include "check/pop3/client.h"

#include <algorithm>

namespace pelimo::pop3 {
namespace {

// Each Receive reads into a buffer of this size. Fill() also waits until this many bytes have been
// consumed before it erases them from rx_, so the erase is not done on every read.
constexpr std::size_t kReceiveChunk = 64 * 1024;
// Real capability lists are a few hundred bytes.
constexpr std::size_t kCapabilitiesKept = 64 * 1024;
// A LIST line is "number size": beyond this per allowed message the listing holds too many.
constexpr std::size_t kListBytesPerMessage = 32;
// A UIDL line: a number, a blank, up to 70 characters of id, CR LF.
constexpr std::size_t kUidlBytesPerMessage = 84;

// Server text quoted in an error or in loginError_ is cut to 200 characters by PrintableExcerpt,
// so a long or binary line cannot blow up a message.
std::string Excerpt(std::string_view line) { return PrintableExcerpt(line, 200); }

Status ServerError(std::string_view line) {
  return {ErrorKind::kServerError, "サーバーがエラーを返しました: " + Excerpt(line)};
}

Status NotPop3(std::string_view line) {
  return {ErrorKind::kProtocol, "サーバーの応答が POP3 の形式ではありません: " + Excerpt(line)};
}

Status Aborted() { return {ErrorKind::kAborted, "通信を中止しました"}; }

Status Busy() {
  return {ErrorKind::kBusy, "別の通信の途中のため実行できません"};
}

// Rounds up, so the message never says less time than was spent: 1001 ms gives (1001 + 999) / 1000
// = 2, while 0 ms gives "0".
std::string Seconds(std::chrono::milliseconds t) {
  return std::to_string((t.count() + 999) / 1000);
}

// The length 3 is passed explicitly. A plain "\r\n\0" literal would end at its NUL and never
// search for NUL itself.
bool HasLineBreakOrNul(std::string_view s) {
  return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// The text must be exactly what a caller put into SendAhead(), because SendCommand() matches the
// commands sent ahead by string equality.
std::string NumberedCommand(std::string_view verb, int number) {
  return std::string(verb) + " " + std::to_string(number);
}

// TopCommand(5, 0) gives "TOP 5 0". TopBatch() builds its pipelined lines with it, so they have
// the same form as Top()'s.
std::string TopCommand(int number, int lines) {
  return NumberedCommand("TOP", number) + " " + std::to_string(lines);
}

std::string TooManyMessages(std::size_t maxMessages) {
  return "サーバー上のメールが多すぎます(確認できるのは " + std::to_string(maxMessages) +
         " 通までです)";
}

Status BadNumber(int number) {
  return {ErrorKind::kBadArgument, "メッセージ番号が不正です: " + std::to_string(number)};
}

// Commands whose "+OK" is followed by a multi-line body (RFC 1939, RFC 2449): LIST and UIDL
// without an argument, CAPA, TOP and RETR.
bool HasMultiLineReply(std::string_view command) {
  // "LIST" and "UIDL" must match whole, because "LIST 3" gets a single-line reply. TOP and RETR
  // always carry an argument, so their prefix with the blank is enough. DrainOne() relies on this
  // to know whether a body follows "+OK".
  return command == "LIST" || command == "UIDL" || command == "CAPA" ||
         command.starts_with("TOP ") || command.starts_with("RETR ");
}

}  // namespace

// Marks a public operation as running, so that a message-pump handler cannot start a second
// one on the same connection, and carries out an Abort() that arrived meanwhile once the
// operation has stopped touching the transport.
class Client::CommandScope {
 public:
  // Only the outermost scope enters. A nested or re-entrant one neither sets nor clears
  // inCommand_. Entering also restarts the exchange clock and byte count, so the trickle limit in
  // ExchangeTimeLeft() covers the whole public call, a whole TopBatch() included.
  explicit CommandScope(Client& client) : client_(client), entered_(!client.inCommand_) {
    if (!entered_) return;
    client_.inCommand_ = true;
    client_.exchangeStart_ = client_.connector_.Now();
    client_.exchangeBytes_ = 0;
  }
  // abortRequested_ is cleared before closing, so the next operation on a new connection does not
  // fail at once in Send() or Fill().
  ~CommandScope() {
    if (!entered_) return;
    client_.inCommand_ = false;
    if (client_.abortRequested_) {
      client_.abortRequested_ = false;
      client_.CloseTransport();
    }
  }
  CommandScope(const CommandScope&) = delete;
  CommandScope& operator=(const CommandScope&) = delete;
  bool entered() const { return entered_; }

 private:
  Client& client_;
  bool entered_;
};

// The connector is held by reference and is used on every Connect() and clock reading, so it must
// outlive the client.
Client::Client(Connector& connector, Limits limits) : connector_(connector), limits_(limits) {}

Client::~Client() { CloseTransport(); }

void Client::SetState(State next) { state_ = next; }

// Resets everything that belongs to one connection: buffered bytes, commands sent ahead and known
// capabilities. assumed_, told_ and pipelineFailed_ are kept for the next session.
void Client::CloseTransport() {
  transport_.reset();
  rx_.clear();
  rxPos_ = 0;
  capabilitiesKnown_ = false;
  pending_.clear();
  readingAhead_ = false;
  SetState(State::kDisconnected);
}

void Client::Abort() {
  if (inCommand_) {
    // We are inside a wait (or its callback); closing here would pull the transport from
    // under it. Make the wait return instead; the running operation closes on its way out.
    abortRequested_ = true;
    if (transport_) transport_->Abort();
    return;
  }
  CloseTransport();
}

// Nothing is sent on a refusal. The switch covers every State, so the initial "未接続" is only a
// default.
Status Client::CheckCommand(std::string_view name, std::initializer_list<State> allowed) const {
  if (std::find(allowed.begin(), allowed.end(), state_) != allowed.end()) return {};
  const char* where = "未接続";
  switch (state_) {
    case State::kDisconnected: where = "未接続"; break;
    case State::kAuthorization: where = "ログイン前"; break;
    case State::kAwaitingPassword: where = "パスワード待ち"; break;
    case State::kTransaction: where = "ログイン済み"; break;
  }
  return {ErrorKind::kWrongState,
          std::string(name) + " はこの状態(" + where + ")では実行できません"};
}

// Always closes and returns the given status unchanged. An abort is the caller's own doing, so it
// is not taken as a sign that the server cannot pipeline.
Status Client::FailConnection(Status status) {
  // Replies to commands sent ahead never came (or came garbled): a server that claims
  // PIPELINING but drops what arrives early, for one. The next session asks again and waits
  // for each reply until it knows better.
  if ((readingAhead_ || !pending_.empty()) && status.kind() != ErrorKind::kAborted) {
    DropAssumedCapabilities();
  }
  CloseTransport();
  return status;
}

void Client::DropAssumedCapabilities() {
  pipelineFailed_ = true;
  assumed_.reset();
}

// kFailed becomes kNetwork with the transport's reason. kOk also falls through to it, although
// callers only get here on a failed result.
Status Client::IoFailure(const IoResult& io) {
  switch (io.status) {
    case IoStatus::kClosed:
      return FailConnection({ErrorKind::kConnectionClosed, "サーバーとの接続が切れました"});
    case IoStatus::kTimedOut:
      return FailConnection({ErrorKind::kTimeout,
                             "サーバーから応答がありません(" + Seconds(timeout_) + "秒)"});
    case IoStatus::kAborted:
      return FailConnection(Aborted());
    case IoStatus::kOk:
    case IoStatus::kFailed:
      break;
  }
  return FailConnection({ErrorKind::kNetwork, "通信エラー: " + io.reason});
}

// Checked before writing, so an Abort() that arrived between two steps sends nothing more.
Status Client::Send(std::string_view bytes) {
  if (abortRequested_) return FailConnection(Aborted());
  IoResult io = transport_->Send(bytes, timeout_);
  if (io.status != IoStatus::kOk) return IoFailure(io);
  return {};
}

// Example: pending_ holds "STAT" then "LIST" and the command is "LIST". STAT's reply is drained,
// LIST is matched and popped, and nothing is sent; the caller's next ReadStatusLine() gets LIST's
// reply. If "QUIT" is drained first, DrainOne() returns kConnectionClosed.
Status Client::SendCommand(std::string_view command) {
  // A command sent ahead is not sent again: its reply is the next one to read. Replies to
  // commands sent ahead but not asked for are read and dropped, in order.
  while (!pending_.empty()) {
    if (pending_.front() == command) {
      pending_.pop_front();
      readingAhead_ = true;
      return {};
    }
    if (Status s = DrainOne(); !s.ok()) return s;
  }
  // The reply about to be read answers a freshly sent command, so a failure from here on is not
  // counted against pipelining.
  readingAhead_ = false;
  std::string line(command);
  line += "\r\n";
  return Send(line);
}

// Allowed time is timeout_ × replyGraceTimeouts plus one second per minReplyRate bytes received.
// With 30 s, a grace of 2, a rate of 1000 and 50000 bytes received, that is 60 s + 50 s = 110 s;
// after 100 s, 10 s remain. The max() calls keep a zero limit from dividing by zero or allowing no
// time.
std::chrono::milliseconds Client::ExchangeTimeLeft() const {
  const auto credit = std::chrono::milliseconds(
      static_cast<long long>(exchangeBytes_ * 1000 / std::max<std::size_t>(1, limits_.minReplyRate)));
  const auto allowed = timeout_ * std::max(1, limits_.replyGraceTimeouts) + credit;
  return allowed - (connector_.Now() - exchangeStart_);
}

Status Client::TooSlow() {
  return FailConnection({ErrorKind::kTimeout,
                         "サーバーの応答が遅すぎるため打ち切りました(" +
                             Seconds(connector_.Now() - exchangeStart_) + "秒)"});
}

// A single wait never exceeds timeout_, nor what is left of the exchange budget.
Status Client::Fill() {
  if (abortRequested_) return FailConnection(Aborted());
  const std::chrono::milliseconds left = ExchangeTimeLeft();
  if (left.count() <= 0) return TooSlow();
  const std::chrono::milliseconds wait = std::min(timeout_, left);
  // When everything has been consumed the buffer is simply emptied. Otherwise the consumed prefix
  // is erased only once it reaches kReceiveChunk.
  if (rxPos_ == rx_.size()) {
    rx_.clear();
    rxPos_ = 0;
  } else if (rxPos_ >= kReceiveChunk) {
    rx_.erase(0, rxPos_);
    rxPos_ = 0;
  }
  // Allocated on first use and reused for every later Receive.
  if (!chunk_) chunk_ = std::make_unique<char[]>(kReceiveChunk);
  IoResult io = transport_->Receive(chunk_.get(), kReceiveChunk, wait);
  // A timeout on a wait that was shortened means the exchange budget ran out. It is reported as
  // too slow, with the elapsed time, rather than as an idle timeout.
  if (io.status == IoStatus::kTimedOut && wait < timeout_) return TooSlow();
  if (io.status != IoStatus::kOk) return IoFailure(io);
  exchangeBytes_ += io.bytes;
  rx_.append(chunk_.get(), io.bytes);
  return {};
}

// The search resumes at `scanned`, so bytes already searched for LF are not searched again after
// each Fill().
Status Client::ReadStatusLine() {
  std::size_t scanned = rxPos_;
  for (;;) {
    std::size_t newline = rx_.find('\n', scanned);
    if (newline != std::string::npos) {
      std::size_t end = newline;
      // A bare LF is accepted. The CR is stripped only when it lies inside this line (end >
      // rxPos_).
      if (end > rxPos_ && rx_[end - 1] == '\r') --end;
      if (end - rxPos_ > limits_.maxStatusLine) break;
      lastReply_.assign(rx_, rxPos_, end - rxPos_);
      rxPos_ = newline + 1;
      return {};
    }
    // Keep the unscanned offset relative to rxPos_, which Fill() may move.
    std::size_t pending = rx_.size() - rxPos_;
    // One byte is allowed for the CR before LF. With maxStatusLine 512, 513 unterminated bytes
    // still read more, but 514 fail.
    if (pending > limits_.maxStatusLine + 1) break;
    Status s = Fill();
    if (!s.ok()) return s;
    // Fill() may erase the consumed prefix and move rxPos_ to 0, so `scanned` is rebuilt from the
    // count rather than kept as an absolute offset.
    scanned = rxPos_ + pending;
  }
  return FailConnection({ErrorKind::kLineTooLong,
                         "サーバーの応答の行が長すぎます(" +
                             std::to_string(limits_.maxStatusLine) + " バイト超)"});
}

// The decoder keeps at most min(maxKept, maxReply) bytes and cuts lines past maxLine. It still
// consumes the whole reply unless the wire total passes maxReply. Feed()'s return value advances
// rxPos_.
Status Client::ReadMultiLine(std::string& out, std::size_t maxKept, std::size_t maxLine) {
  MultiLineDecoder decoder(maxLine, std::min(maxKept, limits_.maxReply), limits_.maxReply);
  lastReplyCut_ = false;
  for (;;) {
    rxPos_ += decoder.Feed(std::string_view(rx_).substr(rxPos_), out);
    switch (decoder.outcome()) {
      case MultiLineDecoder::Outcome::kDone:
        lastReplyCut_ = decoder.LineCut() || decoder.KeptCut();
        return {};
      case MultiLineDecoder::Outcome::kTooLarge:
        // On any failure `out` is cleared, so a caller never receives part of a reply.
        out.clear();
        return FailConnection({ErrorKind::kReplyTooLarge,
                               "サーバーの応答が大きすぎます(" +
                                   std::to_string(limits_.maxReply) + " バイト超)"});
      case MultiLineDecoder::Outcome::kNeedMore:
        break;
    }
    Status s = Fill();
    if (!s.ok()) {
      out.clear();
      return s;
    }
  }
}

// "-ERR" is returned as kServerError with the connection left open. Only a line that is neither
// "+OK" nor "-ERR" closes it.
Status Client::Simple(std::string_view command) {
  Status s = SendCommand(command);
  if (!s.ok()) return s;
  s = ReadStatusLine();
  if (!s.ok()) return s;
  switch (ClassifyStatusLine(lastReply_)) {
    case StatusKind::kOk: return {};
    case StatusKind::kErr: return ServerError(lastReply_);
    case StatusKind::kContinuation:
    case StatusKind::kInvalid: break;
  }
  return FailConnection(NotPop3(lastReply_));
}

// The body is read only after "+OK". A "-ERR" returns before it, since no body follows an error.
Result<std::string> Client::MultiLineCommand(std::string_view command, std::size_t maxKept,
                                             std::size_t maxLine) {
  Status s = Simple(command);
  if (!s.ok()) return s;
  std::string body;
  s = ReadMultiLine(body, maxKept, maxLine);
  if (!s.ok()) return s;
  return body;
}

Status Client::Connect(const ConnectOptions& options) {
  CommandScope scope(*this);
  if (!scope.entered()) return Busy();
  if (Status s = CheckCommand("接続", {State::kDisconnected}); !s.ok()) return s;
  lastReply_.clear();
  loginError_.clear();
  timeout_ = options.timeout;

  // Abort() during the connect finds no transport to abort. Wrapping the caller's predicate lets
  // the connector see abortRequested_ as well.
  ConnectOptions withAbort = options;
  withAbort.abortRequested = [this, outer = options.abortRequested] {
    return abortRequested_ || (outer && outer());
  };
  Result<std::unique_ptr<Transport>> connection = connector_.Connect(withAbort);
  if (!connection.ok()) return connection.status();
  // The new connection is dropped here, and the scope's destructor then clears the request and
  // sets kDisconnected.
  if (abortRequested_) return Aborted();
  transport_ = std::move(*connection);

  Status s = ReadStatusLine();
  if (!s.ok()) return s;
  switch (ClassifyStatusLine(lastReply_)) {
    case StatusKind::kOk:
      SetState(State::kAuthorization);
      return {};
    case StatusKind::kErr:
      return FailConnection(
          {ErrorKind::kServerError, "サーバーが接続を断りました: " + Excerpt(lastReply_)});
    case StatusKind::kContinuation:
    case StatusKind::kInvalid:
      break;
  }
  return FailConnection(NotPop3(lastReply_));
}

Status Client::Login(std::string_view user, std::string_view password) {
  CommandScope scope(*this);
  if (!scope.entered()) return Busy();
  if (Status s = CheckCommand("USER", {State::kAuthorization}); !s.ok()) return s;
  // Checked before anything is sent, so a CR LF in either value cannot add a command.
  if (HasLineBreakOrNul(user) || HasLineBreakOrNul(password)) {
    return {ErrorKind::kBadArgument,
            "ユーザー名またはパスワードに改行などの使えない文字が含まれています"};
  }
  loginError_.clear();

  struct Step {
    std::string_view verb;
    std::string_view argument;
    ErrorKind refused;
    std::string_view refusedText;
    State next;
  };
  const Step steps[] = {
      {"USER", user, ErrorKind::kUserRejected, kUserAccountError, State::kAwaitingPassword},
      {"PASS", password, ErrorKind::kPasswordRejected, kPassWordError, State::kTransaction},
  };
  // USER and PASS run the same send, read and classify steps. Each step sets the state it leads to
  // on "+OK".
  for (const Step& step : steps) {
    std::string command(step.verb);
    command += ' ';
    command += step.argument;
    Status s = SendCommand(command);
    if (!s.ok()) return s;
    s = ReadStatusLine();
    if (!s.ok()) return s;
    switch (ClassifyStatusLine(lastReply_)) {
      case StatusKind::kOk:
        SetState(step.next);
        continue;
      case StatusKind::kErr:
        // A "-ERR" to either USER or PASS returns to kAuthorization, so Login() can be called
        // again on the same connection.
        SetState(State::kAuthorization);
        // The reason is the quoted server line, CR LF, then the fixed text, e.g. "-ERR bad login"
        // CR LF "PassWord Error".
        loginError_ = Excerpt(lastReply_) + "\r\n" + std::string(step.refusedText);
        return {step.refused, loginError_};
      case StatusKind::kContinuation:
      case StatusKind::kInvalid:
        break;
    }
    return FailConnection(NotPop3(lastReply_));
  }
  // What a server offers may change once we are logged in (RFC 2449 section 5).
  capabilitiesKnown_ = false;
  return {};
}

// `command` refers to pending_.front(), so the QUIT test below is taken before pop_front()
// invalidates it.
Status Client::DrainOne() {
  const std::string& command = pending_.front();
  Status s = ReadStatusLine();
  if (!s.ok()) return s;
  switch (ClassifyStatusLine(lastReply_)) {
    case StatusKind::kOk:
      if (HasMultiLineReply(command)) {
        std::string dropped;
        // A maxKept of 0 reads the body to its end while keeping none of it, which keeps the
        // stream in step.
        s = ReadMultiLine(dropped, 0, limits_.maxDataLine);
        if (!s.ok()) return s;
      }
      break;
    case StatusKind::kErr:
      break;
    case StatusKind::kContinuation:
    case StatusKind::kInvalid:
      return FailConnection(NotPop3(lastReply_));
  }
  const bool quit = command == "QUIT";
  pending_.pop_front();
  // The server ends the session after QUIT, so the transport is closed. The caller's command
  // cannot be sent and fails with kConnectionClosed.
  if (quit) {
    CloseTransport();
    return {ErrorKind::kConnectionClosed, "QUIT の後のため実行できません"};
  }
  return {};
}

Status Client::SendAhead(std::span<const std::string> commands) {
  CommandScope scope(*this);
  if (!scope.entered()) return Busy();
  if (Status s = CheckCommand("PIPELINING", {State::kAuthorization, State::kAwaitingPassword,
                                             State::kTransaction});
      !s.ok()) {
    return s;
  }
  if (!CanPipeline()) {
    return {ErrorKind::kWrongState,
            "サーバーが PIPELINING に対応していないため、コマンドをまとめて送れません"};
  }
  std::string bytes;
  // Every command is checked before anything is written, so one bad entry sends none of them.
  for (const std::string& command : commands) {
    if (command.empty() || HasLineBreakOrNul(command)) {
      return {ErrorKind::kBadArgument, "まとめて送るコマンドに改行などの使えない文字があります"};
    }
    bytes += command;
    bytes += "\r\n";
  }
  if (bytes.empty()) return {};
  if (Status s = Send(bytes); !s.ok()) return s;
  // Recorded only after the write succeeded, so pending_ never lists commands the server did not
  // get.
  pending_.insert(pending_.end(), commands.begin(), commands.end());
  return {};
}

void Client::AssumeCapabilities(Capabilities capabilities) {
  assumed_ = std::move(capabilities);
}

// Capabilities learned in this session take precedence over the assumed ones.
bool Client::CanPipeline() const {
  if (capabilitiesKnown_) return capabilities_.pipelining;
  return assumed_ && assumed_->pipelining;
}

Status Client::EnsureCapabilities() {
  if (capabilitiesKnown_) return {};
  // Assumed capabilities are copied without sending CAPA, which saves a round trip.
  if (assumed_) {
    capabilities_ = *assumed_;
    capabilitiesKnown_ = true;
    return {};
  }
  return AskCapabilities();
}

Status Client::AskCapabilities() {
  Status s = SendCommand("CAPA");
  if (!s.ok()) return s;
  s = ReadStatusLine();
  if (!s.ok()) return s;
  switch (ClassifyStatusLine(lastReply_)) {
    case StatusKind::kOk: {
      std::string body;
      s = ReadMultiLine(body, kCapabilitiesKept, limits_.maxDataLine);
      if (!s.ok()) return s;
      capabilities_ = ParseCapabilities(body);
      capabilitiesKnown_ = true;
      // told_ records only the answer given after login, which is what AssumeCapabilities()
      // expects back later.
      if (state_ == State::kTransaction) told_ = capabilities_;
      return {};
    }
    case StatusKind::kErr:
      // An RFC 1939-only server: no CAPA, hence no pipelining.
      capabilities_ = {};
      capabilitiesKnown_ = true;
      if (state_ == State::kTransaction) told_ = capabilities_;
      return {};
    case StatusKind::kContinuation:
    case StatusKind::kInvalid:
      break;
  }
  return FailConnection(NotPop3(lastReply_));
}

Result<Capabilities> Client::Capa() {
  CommandScope scope(*this);
  if (!scope.entered()) return Busy();
  if (Status s = CheckCommand("CAPA", {State::kAuthorization, State::kTransaction}); !s.ok()) {
    return s;
  }
  // Clearing the flag forces a real CAPA, even when capabilities are known or assumed.
  capabilitiesKnown_ = false;
  Status s = AskCapabilities();
  if (!s.ok()) return s;
  return capabilities_;
}

Result<StatReply> Client::Stat() {
  CommandScope scope(*this);
  if (!scope.entered()) return Busy();
  if (Status s = CheckCommand("STAT", {State::kTransaction}); !s.ok()) return s;
  Status s = Simple("STAT");
  if (!s.ok()) return s;
  std::optional<StatReply> reply = ParseStatReply(lastReply_);
  if (!reply) {
    return Status(ErrorKind::kProtocol, "STAT の応答が不正です: " + Excerpt(lastReply_));
  }
  // The reply is well formed, so the session is not closed; only the result is refused. max(0, …)
  // keeps a negative limit from turning into a huge size_t in the message.
  if (reply->count > limits_.maxMessages) {
    return Status(ErrorKind::kReplyCut,
                  TooManyMessages(static_cast<std::size_t>(std::max(0, limits_.maxMessages))) +
                      ": " + Excerpt(lastReply_));
  }
  return *reply;
}

Result<std::vector<ListEntry>> Client::List() {
  CommandScope scope(*this);
  if (!scope.entered()) return Busy();
  if (Status s = CheckCommand("LIST", {State::kTransaction}); !s.ok()) return s;
  // LIST keeps at most 32 bytes per allowed message, so 1000 messages keep 32000 bytes. A longer
  // listing is still read to its end, then rejected through lastReplyCut_ or the line count.
  const std::size_t maxMessages = static_cast<std::size_t>(std::max(0, limits_.maxMessages));
  Result<std::string> body = MultiLineCommand("LIST", maxMessages * kListBytesPerMessage,
                                              limits_.maxDataLine);
  if (!body.ok()) return body.status();
  std::vector<ListEntry> entries;
  const std::vector<std::string_view> lines = SplitLines(*body);
  if (lastReplyCut_ || lines.size() > maxMessages) {
    return Status(ErrorKind::kReplyCut, TooManyMessages(maxMessages));
  }
  entries.reserve(lines.size());
  for (std::string_view line : lines) {
    std::optional<ListEntry> entry = ParseListLine(line);
    if (!entry) {
      return Status(ErrorKind::kProtocol, "LIST の応答が不正です: " + Excerpt(line));
    }
    entries.push_back(*entry);
  }
  return entries;
}

Result<std::vector<UidlEntry>> Client::Uidl() {
  CommandScope scope(*this);
  if (!scope.entered()) return Busy();
  if (Status s = CheckCommand("UIDL", {State::kTransaction}); !s.ok()) return s;
  // The same bound as LIST with 84 bytes per message; 1000 messages keep 84000 bytes.
  const std::size_t maxMessages = static_cast<std::size_t>(std::max(0, limits_.maxMessages));
  Result<std::string> body = MultiLineCommand("UIDL", maxMessages * kUidlBytesPerMessage,
                                              limits_.maxDataLine);
  if (!body.ok()) return body.status();
  const std::vector<std::string_view> lines = SplitLines(*body);
  if (lastReplyCut_ || lines.size() > maxMessages) {
    return Status(ErrorKind::kReplyCut, TooManyMessages(maxMessages));
  }
  std::vector<UidlEntry> entries;
  entries.reserve(lines.size());
  for (std::string_view line : lines) {
    std::optional<UidlEntry> entry = ParseUidlLine(line);
    if (!entry) {
      return Status(ErrorKind::kProtocol, "UIDL の応答が不正です: " + Excerpt(line));
    }
    entries.push_back(std::move(*entry));
  }
  return entries;
}

Result<std::string> Client::Top(int number, int lines) {
  CommandScope scope(*this);
  if (!scope.entered()) return Busy();
  if (Status s = CheckCommand("TOP", {State::kTransaction}); !s.ok()) return s;
  // The arguments are checked before SendCommand(), so a bad one leaves the session untouched.
  if (number < 1) return BadNumber(number);
  if (lines < 0) {
    return Status(ErrorKind::kBadArgument, "TOP の行数が不正です: " + std::to_string(lines));
  }
  // A header cut at maxHeader is not an error here; only LastReplyCut() reports it.
  return MultiLineCommand(TopCommand(number, lines), limits_.maxHeader,
                          limits_.maxHeaderLine);
}

Result<std::string> Client::Retr(int number) {
  CommandScope scope(*this);
  if (!scope.entered()) return Busy();
  if (Status s = CheckCommand("RETR", {State::kTransaction}); !s.ok()) return s;
  if (number < 1) return BadNumber(number);
  // maxKept is maxReply, so only an over-long line can set lastReplyCut_. The partial message is
  // then withheld as kReplyCut.
  Result<std::string> message = MultiLineCommand(NumberedCommand("RETR", number), limits_.maxReply,
                                                    limits_.maxDataLine);
  if (message.ok() && lastReplyCut_) {
    return Status(ErrorKind::kReplyCut,
                  "メール(" + std::to_string(number) + ")に長すぎる行(" +
                      std::to_string(limits_.maxDataLine) + " バイト超)があります");
  }
  return message;
}

Status Client::Dele(int number) {
  CommandScope scope(*this);
  if (!scope.entered()) return Busy();
  if (Status s = CheckCommand("DELE", {State::kTransaction}); !s.ok()) return s;
  if (number < 1) return BadNumber(number);
  return Simple(NumberedCommand("DELE", number));
}

Status Client::ReadTopReply(FetchedMessage& message) {
  Status s = ReadStatusLine();
  if (!s.ok()) return s;
  switch (ClassifyStatusLine(lastReply_)) {
    case StatusKind::kOk: {
      // This inner `s` shadows nothing outside the case block, and the cut flag is copied even
      // when the read fails.
      Status s = ReadMultiLine(message.text, limits_.maxHeader, limits_.maxHeaderLine);
      message.cut = lastReplyCut_;
      return s;
    }
    case StatusKind::kErr:
      // The "-ERR" becomes this message's status and Ok is returned, so TopBatch() goes on to the
      // next number.
      message.status = ServerError(lastReply_);
      return {};
    case StatusKind::kContinuation:
    case StatusKind::kInvalid:
      break;
  }
  return FailConnection(NotPop3(lastReply_));
}

Status Client::TopBatch(std::span<const int> numbers, int lines,
                        const FetchCallback& onMessage, bool thenQuit) {
  CommandScope scope(*this);
  if (!scope.entered()) return Busy();
  if (Status s = CheckCommand("TOP", {State::kTransaction}); !s.ok()) return s;
  // Every number is checked before the first send, so a bad entry late in the list sends nothing.
  for (int number : numbers) {
    if (number < 1) return BadNumber(number);
  }
  if (lines < 0) {
    return {ErrorKind::kBadArgument, "TOP の行数が不正です: " + std::to_string(lines)};
  }
  Status s = EnsureCapabilities();
  if (!s.ok()) return s;
  // Replies to earlier commands sent ahead are drained first, so each TOP reply lines up with
  // numbers[done].
  while (!pending_.empty()) {
    if (s = DrainOne(); !s.ok()) return s;
  }
  readingAhead_ = false;

  // Without PIPELINING the window is one command: send, read, repeat (RFC 2449 section 6.6
  // forbids sending ahead to a server that did not offer it).
  const std::size_t window =
      pipelining() ? static_cast<std::size_t>(std::max(1, limits_.pipelineWindow)) : 1;
  std::size_t sent = 0;
  std::size_t done = 0;
  bool stopped = false;
  std::string commands;
  while (done < sent || (!stopped && sent < numbers.size())) {
    // The callback may have called Abort(); the next reply could already be buffered.
    if (abortRequested_) return FailConnection(Aborted());
    // Top the window up in one write once half of it has been answered.
    if (!stopped && sent < numbers.size() && sent - done <= window / 2) {
      commands.clear();
      while (sent < numbers.size() && sent - done < window) {
        commands += TopCommand(numbers[sent], lines);
        commands += "\r\n";
        ++sent;
      }
      // QUIT rides along only when pipelining is in use and the last TOP is in this write. Queuing
      // it in pending_ lets Quit()'s SendCommand() match it and only read the answer.
      const bool quitNow = thenQuit && window > 1 && sent == numbers.size();
      if (quitNow) commands += "QUIT\r\n";
      s = Send(commands);
      if (!s.ok()) return s;
      if (quitNow) pending_.push_back("QUIT");
    }
    FetchedMessage message;
    // Replies arrive in the order sent, so the next one read belongs to numbers[done].
    message.number = numbers[done];
    s = ReadTopReply(message);
    if (!s.ok()) {
      // A failure mid-batch with several commands in flight is taken as the server not pipelining,
      // unless the caller aborted.
      if (window > 1 && s.kind() != ErrorKind::kAborted) DropAssumedCapabilities();
      return s;
    }
    ++done;
    // After a stop the replies still in flight are read, so the session stays in step.
    if (!stopped && !onMessage(message)) stopped = true;
  }
  return {};
}

// When TopBatch() already sent QUIT, SendCommand() finds it in pending_ and sends nothing again.
Status Client::Quit() {
  CommandScope scope(*this);
  if (!scope.entered()) return Busy();
  if (Status s = CheckCommand("QUIT", {State::kAuthorization, State::kAwaitingPassword,
                                        State::kTransaction});
      !s.ok()) {
    return s;
  }
  Status s = SendCommand("QUIT");
  if (!s.ok()) return s;
  s = ReadStatusLine();
  if (!s.ok()) return s;
  StatusKind kind = ClassifyStatusLine(lastReply_);
  // The transport is closed before the outcome is returned, so even a "-ERR" or a non-POP3 answer
  // leaves kDisconnected.
  CloseTransport();
  if (kind == StatusKind::kOk) return {};
  if (kind == StatusKind::kErr) return ServerError(lastReply_);
  return NotPop3(lastReply_);
}

}  // namespace pelimo::pop3
