/*
 * Implements the in-memory scripted server. Script records steps, each stamped with how many
 * client lines must have been sent before it is due, and ParseScript builds a Script from text.
 * ScriptedConnector hands out queued scripts or failures in order and creates one shared
 * ScriptedSession per connection. ScriptedTransport walks the steps on Receive, counts the
 * client's lines on Send to release replies, and records transcript, rounds and in-flight counts
 * into that session. Time advances only by adding time-outs and stall lengths to the session's
 * elapsed counter.
 */
#include "check/pop3/scripted_transport.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <stdexcept>

#include "core/text/ascii.h"

namespace pelimo::pop3 {
namespace {

// Turns the escapes of an S! line into bytes. A backslash as the last character is kept literally;
// an unknown escape, or a \x without two hex digits, throws.
std::string Unescape(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\' || i + 1 == s.size()) {
      out += s[i];
      continue;
    }
    char e = s[++i];
    switch (e) {
      case 'r': out += '\r'; break;
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case '0': out += '\0'; break;
      case '\\': out += '\\'; break;
      case 'x': {
        // Each digit is bounds-checked first, so a truncated escape reads as -1 and throws; "\x41"
        // gives 4 * 16 + 1 = 65.
        int hi = i + 1 < s.size() ? HexDigitValue(s[i + 1]) : -1;
        int lo = i + 2 < s.size() ? HexDigitValue(s[i + 2]) : -1;
        if (hi < 0 || lo < 0) throw std::invalid_argument("bad \\x escape in script");
        out += static_cast<char>(hi * 16 + lo);
        // Skips the two hex digits; the loop's ++i then moves past the last one.
        i += 2;
        break;
      }
      default: throw std::invalid_argument("unknown escape in script: \\" + std::string(1, e));
    }
  }
  return out;
}

// Accepts only a whole non-negative decimal: "250" gives 250, while "", "25ms" and "-1" throw.
long long Milliseconds(std::string_view s) {
  long long value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec != std::errc() || end != s.data() + s.size() || value < 0) {
    throw std::invalid_argument("bad STALL duration: " + std::string(s));
  }
  return value;
}

}  // namespace

void Script::Add(ScriptStep step) {
  // Stamps the step with the number of C: lines added so far, so a reply written after two C:
  // lines is held until the client has sent two lines.
  step.afterClientLines = clientLines_;
  steps_.push_back(std::move(step));
}

Script& Script::Server(std::string_view line) {
  return ServerRaw(std::string(line) + "\r\n");
}

Script& Script::ServerRaw(std::string_view bytes) {
  Add({ScriptStep::Kind::kData, std::string(bytes), {}, 0});
  return *this;
}

// Adds no step; it only extends the expected transcript and raises the count that later steps are
// stamped with.
Script& Script::Client(std::string_view line) {
  expected_ += line;
  expected_ += "\r\n";
  ++clientLines_;
  return *this;
}

Script& Script::Stall(std::chrono::milliseconds duration) {
  Add({ScriptStep::Kind::kStall, {}, duration, 0});
  return *this;
}

Script& Script::Close() {
  Add({ScriptStep::Kind::kClose, {}, {}, 0});
  return *this;
}

Script& Script::Reset() {
  Add({ScriptStep::Kind::kReset, {}, {}, 0});
  return *this;
}

Script ParseScript(std::string_view text) {
  Script script;
  std::size_t pos = 0;
  // The <= lets a last line without a trailing newline still be read; when the text ends with a
  // newline, the extra pass sees an empty line and skips it.
  while (pos <= text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    // A CR before the LF is dropped, so script text with CR LF line ends parses the same.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos) continue;
    line.remove_prefix(first);
    if (line[0] == '#') continue;
    // Drops the directive and at most one space after it, so "S:  x" sends " x" with one leading
    // space.
    auto rest = [&](std::size_t n) {
      std::string_view r = line.substr(n);
      if (!r.empty() && r[0] == ' ') r.remove_prefix(1);
      return r;
    };
    if (line.starts_with("S:")) {
      script.Server(rest(2));
    } else if (line.starts_with("S!")) {
      script.ServerRaw(Unescape(rest(2)));
    } else if (line.starts_with("C:")) {
      script.Client(rest(2));
    } else if (line.starts_with("STALL")) {
      script.Stall(std::chrono::milliseconds(Milliseconds(rest(5))));
    } else if (line == "CLOSE") {
      script.Close();
    } else if (line == "RESET") {
      script.Reset();
    } else {
      throw std::invalid_argument("unknown script line: " + std::string(line));
    }
  }
  return script;
}

ScriptedTransport::ScriptedTransport(Script script, std::shared_ptr<ScriptedSession> session,
                                     std::size_t maxChunk, std::function<void()> pump)
    : script_(std::move(script)),
      session_(std::move(session)),
      maxChunk_(std::max<std::size_t>(1, maxChunk)),
      pump_(std::move(pump)) {}

// The session outlives the transport, so a test can check afterwards that the client let go of it.
ScriptedTransport::~ScriptedTransport() { session_->released = true; }

void ScriptedTransport::Abort() { session_->aborted = true; }

IoResult ScriptedTransport::Send(std::string_view data, std::chrono::milliseconds timeout) {
  session_->timeoutsMs.insert(timeout.count());
  if (session_->aborted) return {IoStatus::kAborted, 0, {}};
  const auto& steps = script_.steps();
  // A RESET step that is due breaks the connection at the next send as well as at the next
  // receive; reset_ then makes every later send fail.
  bool resetDue = index_ < steps.size() && steps[index_].kind == ScriptStep::Kind::kReset &&
                   steps[index_].afterClientLines <= clientLines_;
  if (reset_ || resetDue) {
    reset_ = true;
    return {IoStatus::kFailed, 0, "connection reset by the scripted server"};
  }
  session_->transcript.append(data);
  // The first send after a delivered reply opens a new round; further sends before the next
  // delivery append to it.
  if (newRound_) session_->rounds.emplace_back();
  newRound_ = false;
  session_->rounds.back().append(data);
  // Lines are counted by LF bytes, so a command split over two sends counts once, when its LF
  // arrives.
  std::size_t lines = static_cast<std::size_t>(std::count(data.begin(), data.end(), '\n'));
  clientLines_ += lines;
  linesSinceDelivery_ += lines;
  session_->maxInFlight = std::max(session_->maxInFlight, linesSinceDelivery_);
  return {IoStatus::kOk, data.size(), {}};
}

IoResult ScriptedTransport::Receive(char* buffer, std::size_t capacity,
                                    std::chrono::milliseconds timeout) {
  session_->timeoutsMs.insert(timeout.count());
  // The pump runs before the abort check, so a pump that calls Abort makes this very receive
  // return kAborted.
  if (pump_) pump_();
  if (session_->aborted) return {IoStatus::kAborted, 0, {}};
  if (reset_) return {IoStatus::kFailed, 0, "connection reset by the scripted server"};

  const std::size_t want = std::min(capacity, maxChunk_);
  std::size_t got = 0;
  const auto& steps = script_.steps();
  // Gathers consecutive data that is due, the way TCP may hand several replies over at once;
  // anything else (a stall, the close, a reply not due yet) ends the gathering.
  while (got < want) {
    if (index_ >= steps.size()) {
      if (got > 0) break;
      return {IoStatus::kClosed, 0, {}};
    }
    const ScriptStep& step = steps[index_];
    // A step that is not due yet makes the receive time out and charges the whole time-out to
    // virtual time.
    if (step.afterClientLines > clientLines_) {
      // The reply is to a command the client has not sent: a real server stays silent.
      if (got > 0) break;
      session_->elapsed += timeout;
      return {IoStatus::kTimedOut, 0, {}};
    }
    // Bytes already gathered are delivered first; the stall, close or reset is handled on the next
    // Receive.
    if (step.kind != ScriptStep::Kind::kData && got > 0) break;
    if (step.kind == ScriptStep::Kind::kData) {
      // With maxChunk 4, a 10-byte step goes out as 4 and 4 bytes, then its last 2 plus up to 2
      // bytes of the next due data step, with offset_ keeping the place.
      std::size_t take = std::min(step.data.size() - offset_, want - got);
      std::memcpy(buffer + got, step.data.data() + offset_, take);
      got += take;
      offset_ += take;
      if (offset_ == step.data.size()) {
        ++index_;
        offset_ = 0;
      }
    } else if (step.kind == ScriptStep::Kind::kStall) {
      // A stall longer than the time-out is waited in time-out pieces: 5000 ms with a 2000 ms
      // time-out times out twice (4000 ms), then waits the last 1000 ms and goes on to the steps
      // after it in the same call.
      std::chrono::milliseconds left = step.stall - stalled_;
      if (left > timeout) {
        stalled_ += timeout;
        session_->elapsed += timeout;
        return {IoStatus::kTimedOut, 0, {}};
      }
      session_->elapsed += left;
      stalled_ = {};
      ++index_;
    } else if (step.kind == ScriptStep::Kind::kClose) {
      // The index is not advanced, so every later receive sees the close again.
      return {IoStatus::kClosed, 0, {}};
    } else {
      reset_ = true;
      return {IoStatus::kFailed, 0, "connection reset by the scripted server"};
    }
  }
  // Only a successful delivery resets the in-flight count and marks that the next send starts a
  // new round.
  linesSinceDelivery_ = 0;
  newRound_ = true;
  return {IoStatus::kOk, got, {}};
}

// Sums the waits of all sessions, as if the connections ran one after another.
std::chrono::milliseconds ScriptedConnector::Now() const {
  std::chrono::milliseconds now{0};
  for (const auto& session : sessions_) now += session->elapsed;
  return now;
}

void ScriptedConnector::AddConnection(Script script) { queue_.emplace_back(std::move(script)); }

void ScriptedConnector::AddFailure(Status status) { queue_.emplace_back(std::move(status)); }

Result<std::unique_ptr<Transport>> ScriptedConnector::Connect(const ConnectOptions& options) {
  ++attempts_;
  // Count and options are recorded before the queue is checked, so failed attempts show in
  // ConnectAttempts and LastOptions too.
  lastOptions_ = options;
  if (queue_.empty()) {
    return Status(ErrorKind::kConnect, "scripted connector: no connection left");
  }
  std::variant<Script, Status> next = std::move(queue_.front());
  queue_.pop_front();
  // A queued failure is consumed by this attempt and returned as it is; no session is created for
  // it.
  if (auto* failure = std::get_if<Status>(&next)) return *failure;
  auto session = std::make_shared<ScriptedSession>();
  session->options = options;
  // The session's copy of the options has abortRequested cleared; everything else is kept as
  // given.
  session->options.abortRequested = nullptr;
  sessions_.push_back(session);
  return std::unique_ptr<Transport>(std::make_unique<ScriptedTransport>(
      std::move(std::get<Script>(next)), session, maxChunk_, pump_));
}

}  // namespace pelimo::pop3
