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
  std::size_t after_client_lines = 0;  // due once the client has sent this many lines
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
  const std::string& expected_transcript() const { return expected_; }
  std::size_t client_lines() const { return client_lines_; }

 private:
  void Add(ScriptStep step);

  std::vector<ScriptStep> steps_;
  std::string expected_;
  std::size_t client_lines_ = 0;
};

// Parses the text form above. Throws std::invalid_argument on an unknown directive.
Script ParseScript(std::string_view text);

// What happened on one scripted connection; outlives the transport.
struct ScriptedSession {
  ConnectOptions options;
  std::string transcript;                 // every byte the client sent
  std::chrono::milliseconds elapsed{0};   // virtual time spent waiting
  std::set<long long> timeouts_ms;        // every time-out a send or receive was given
  // Most command lines the client sent without reading anything in between: 1 for a client
  // that waits for each reply, up to its window for one that pipelines.
  std::size_t max_in_flight = 0;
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
  std::size_t max_chunk_;
  std::function<void()> pump_;
  std::size_t index_ = 0;    // current step
  std::size_t offset_ = 0;   // bytes of a data step already delivered
  std::chrono::milliseconds stalled_{0};  // part of a stall step already waited
  std::size_t client_lines_ = 0;
  std::size_t lines_since_delivery_ = 0;
  bool new_round_ = true;
  bool reset_ = false;
};

// Hands out scripted connections in the order they were added.
class ScriptedConnector : public Connector {
 public:
  void AddConnection(Script script);
  // The next Connect fails with this status (a refused or timed-out connection).
  void AddFailure(Status status);
  // Most bytes a single Receive returns, to cut replies at every possible place.
  void set_max_chunk(std::size_t bytes) { max_chunk_ = bytes; }
  void set_tls_available(bool available) { tls_available_ = available; }
  // Runs at the start of every Receive, the way the Windows message pump runs in a wait.
  void set_pump(std::function<void()> pump) { pump_ = std::move(pump); }

  const std::vector<std::shared_ptr<ScriptedSession>>& sessions() const { return sessions_; }
  int connect_attempts() const { return attempts_; }
  const ConnectOptions& last_options() const { return last_options_; }

  bool TlsAvailable() const override { return tls_available_; }
  Result<std::unique_ptr<Transport>> Connect(const ConnectOptions& options) override;
  // Virtual time: every wait of every session so far, one after the other.
  std::chrono::milliseconds Now() const override;

 private:
  std::deque<std::variant<Script, Status>> queue_;
  std::vector<std::shared_ptr<ScriptedSession>> sessions_;
  std::size_t max_chunk_ = static_cast<std::size_t>(-1);
  bool tls_available_ = true;
  std::function<void()> pump_;
  int attempts_ = 0;
  ConnectOptions last_options_;
};

}  // namespace pelimo::pop3
