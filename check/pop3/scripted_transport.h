// A deliberately dumb scripted server in memory, for tests of the client and of everything
// built on it. It is not a POP3 server: it never reads the client's commands, it only counts
// their lines to know when the next reply is due, and records every byte for the test to
// compare with the script's expected transcript. Time is virtual: a stall advances a counter,
// nobody sleeps.
//
// Script text, one directive per line ("#" comments and empty lines are skipped):
//   S: text      the server sends "text" CR LF
//   S! bytes     the server sends raw bytes, no line end added; escapes \r \n \t \0 \\ \xHH
//   C: text      the client is expected to send "text" CR LF; server lines after this one
//                are held back until the client has sent that many lines
//   STALL ms     the server is silent for ms milliseconds
//   CLOSE        the server closes the connection (every later receive sees the close)
//   RESET        the connection breaks: every later send and receive fails
// When the script runs out the server closes the connection.
#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "check/pop3/transport.h"

namespace pelimo::pop3 {

struct ScriptStep {
  enum class Kind { kData, kStall, kClose, kReset };
  Kind kind = Kind::kData;
  std::string data;
  std::chrono::milliseconds stall{0};
  std::size_t afterClientLines = 0;  // due once the client has sent this many lines
};

class Script {
 public:
  // Builders, for scripts made in code (a multi-megabyte header, ten thousand replies).
  Script& Server(std::string_view line);  // adds CR LF
  Script& ServerRaw(std::string_view bytes);
  Script& Client(std::string_view line);  // adds CR LF
  Script& Stall(std::chrono::milliseconds duration);
  Script& Close();
  Script& Reset();

  const std::vector<ScriptStep>& steps() const { return steps_; }
  // Every "C:" line with CR LF: what a correct client sends.
  const std::string& ExpectedTranscript() const { return expected_; }
  std::size_t ClientLines() const { return clientLines_; }

 private:
  void Add(ScriptStep step);

  std::vector<ScriptStep> steps_;
  std::string expected_;
  std::size_t clientLines_ = 0;
};

// Parses the text form above. Throws std::invalid_argument on an unknown directive.
Script ParseScript(std::string_view text);

// What happened on one scripted connection; outlives the transport.
struct ScriptedSession {
  ConnectOptions options;
  std::string transcript;                 // every byte the client sent
  std::chrono::milliseconds elapsed{0};   // virtual time spent waiting
  std::set<long long> timeoutsMs;        // every time-out a send or receive was given
  // Most command lines the client sent without reading anything in between: 1 for a client
  // that waits for each reply, up to its window for one that pipelines.
  std::size_t maxInFlight = 0;
  // The client's writes grouped by round trip: everything it sent between two replies it
  // received, as sent. A client that pipelines shows its batches here.
  std::vector<std::string> rounds;
  bool aborted = false;
  bool released = false;  // the client let go of the transport
};

class ScriptedTransport : public Transport {
 public:
  ScriptedTransport(Script script, std::shared_ptr<ScriptedSession> session,
                    std::size_t maxChunk, std::function<void()> pump);
  ~ScriptedTransport() override;

  IoResult Send(std::string_view data, std::chrono::milliseconds timeout) override;
  IoResult Receive(char* buffer, std::size_t capacity,
                   std::chrono::milliseconds timeout) override;
  void Abort() override;

 private:
  Script script_;
  std::shared_ptr<ScriptedSession> session_;
  std::size_t maxChunk_;
  std::function<void()> pump_;
  std::size_t index_ = 0;    // current step
  std::size_t offset_ = 0;   // bytes of a data step already delivered
  std::chrono::milliseconds stalled_{0};  // part of a stall step already waited
  std::size_t clientLines_ = 0;
  std::size_t linesSinceDelivery_ = 0;
  bool newRound_ = true;
  bool reset_ = false;
};

// Hands out scripted connections in the order they were added.
class ScriptedConnector : public Connector {
 public:
  void AddConnection(Script script);
  // The next Connect fails with this status (a refused or timed-out connection).
  void AddFailure(Status status);
  // Most bytes a single Receive returns, to cut replies at every possible place.
  void SetMaxChunk(std::size_t bytes) { maxChunk_ = bytes; }
  void SetTlsAvailable(bool available) { tlsAvailable_ = available; }
  // Runs at the start of every Receive, the way the Windows message pump runs in a wait.
  void SetPump(std::function<void()> pump) { pump_ = std::move(pump); }

  const std::vector<std::shared_ptr<ScriptedSession>>& sessions() const { return sessions_; }
  int ConnectAttempts() const { return attempts_; }
  const ConnectOptions& LastOptions() const { return lastOptions_; }

  bool TlsAvailable() const override { return tlsAvailable_; }
  Result<std::unique_ptr<Transport>> Connect(const ConnectOptions& options) override;
  // Virtual time: every wait of every session so far, one after the other.
  std::chrono::milliseconds Now() const override;

 private:
  std::deque<std::variant<Script, Status>> queue_;
  std::vector<std::shared_ptr<ScriptedSession>> sessions_;
  std::size_t maxChunk_ = static_cast<std::size_t>(-1);
  bool tlsAvailable_ = true;
  std::function<void()> pump_;
  int attempts_ = 0;
  ConnectOptions lastOptions_;
};

}  // namespace pelimo::pop3
