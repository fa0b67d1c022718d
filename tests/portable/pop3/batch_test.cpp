// Batch header fetch: pipelined when the server offers PIPELINING, one at a time otherwise,
// and the same messages in the same order either way.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "script_runner.h"

namespace pelimo::pop3 {
namespace {

using testing::kGreetAndLogin;
using testing::RunOps;

// A CAPA reply that lists PIPELINING, which lets TopBatch send several TOP commands before it
// reads a reply.
constexpr std::string_view kCapaPipelining =
    "C: CAPA\nS: +OK\nS: TOP\nS: PIPELINING\nS: .\n";
// A CAPA reply with TOP and UIDL but no PIPELINING, so TopBatch must wait for each reply before
// sending the next TOP.
constexpr std::string_view kCapaPlain = "C: CAPA\nS: +OK\nS: TOP\nS: UIDL\nS: .\n";

struct BatchCase {
  const char* name;
  std::string script;
  const char* ops;
  std::string expected;
  // The most commands sent and still unanswered at any moment. A value of 1 means strict
  // alternation, while the three-TOP pipelined case expects 3.
  std::size_t maxInFlight;  // as seen by the scripted server
};

// Puts the shared greeting-and-login script and the given CAPA exchange ahead of a case's TOP
// exchanges.
std::string After(std::string_view capa, std::string rest) {
  return std::string(kGreetAndLogin) + std::string(capa) + rest;
}

std::vector<BatchCase> Cases() {
  return {
      {"without PIPELINING each TOP waits for the previous reply",
       After(kCapaPlain, R"(C: TOP 1 0
S: +OK
S: Subject: a
S: .
C: TOP 2 0
S: +OK
S: Subject: b
S: .
)"),
       "connect; login alice secret; batch 0 1,2",
       "connect: ok\nlogin alice secret: ok\nbatch 0 1,2: ok\n"
       "  #1 ok Subject: a\\r\\n\n  #2 ok Subject: b\\r\\n\n",
       1},

      // Every reply is held back until all three commands have arrived: a client that waited
      // for each reply would time out here.
      {"with PIPELINING the commands go out before the replies",
       After(kCapaPipelining, R"(C: TOP 1 0
C: TOP 2 0
C: TOP 3 0
S: +OK
S: Subject: a
S: .
S: +OK
S: Subject: b
S: .
S: +OK
S: Subject: c
S: .
)"),
       "connect; login alice secret; batch 0 1,2,3",
       "connect: ok\nlogin alice secret: ok\nbatch 0 1,2,3: ok\n"
       "  #1 ok Subject: a\\r\\n\n  #2 ok Subject: b\\r\\n\n  #3 ok Subject: c\\r\\n\n",
       3},

      {"an -ERR for one message is that message's result",
       After(kCapaPipelining, R"(C: TOP 4 0
C: TOP 5 0
C: TOP 6 0
S: +OK
S: Subject: d
S: .
S: -ERR Message is deleted.
S: +OK
S: Subject: f
S: .
)"),
       "connect; login alice secret; batch 0 4,5,6",
       "connect: ok\nlogin alice secret: ok\nbatch 0 4,5,6: ok\n"
       "  #4 ok Subject: d\\r\\n\n"
       "  #5 server: サーバーがエラーを返しました: -ERR Message is deleted.\n"
       "  #6 ok Subject: f\\r\\n\n",
       3},

      // The replies already asked for are read before the next command, or it would get a TOP reply.
      {"stopping early still reads the replies in flight",
       After(kCapaPipelining, R"(C: TOP 1 0
C: TOP 2 0
C: TOP 3 0
S: +OK
S: Subject: a
S: .
S: +OK
S: Subject: b
S: .
S: +OK
S: Subject: c
S: .
C: STAT
S: +OK 3 30
)"),
       "connect; login alice secret; batch 0 1,2,3 stop=1; stat",
       "connect: ok\nlogin alice secret: ok\nbatch 0 1,2,3 stop=1: ok\n"
       "  #1 ok Subject: a\\r\\n\n"
       "stat: ok 3 30\n",
       3},

      {"a cut in the middle hands over what was complete",
       After(kCapaPipelining, R"(C: TOP 1 0
C: TOP 2 0
S: +OK
S: Subject: a
S: .
S: +OK
S! Subject: b
CLOSE
)"),
       "connect; login alice secret; batch 0 1,2",
       "connect: ok\nlogin alice secret: ok\n"
       "batch 0 1,2: closed: サーバーとの接続が切れました\n"
       "  #1 ok Subject: a\\r\\n\n",
       2},

      {"a server without CAPA gets one command at a time",
       std::string(kGreetAndLogin) + R"(C: CAPA
S: -ERR Unknown command.
C: TOP 1 1
S: +OK
S: Subject: a
S:
S: first body line
S: .
)",
       "connect; login alice secret; batch 1 1",
       "connect: ok\nlogin alice secret: ok\nbatch 1 1: ok\n"
       "  #1 ok Subject: a\\r\\n\\r\\nfirst body line\\r\\n\n",
       1},

      {"garbage instead of a reply ends the batch",
       After(kCapaPipelining, R"(C: TOP 1 0
C: TOP 2 0
S: Subject: no status line
)"),
       "connect; login alice secret; batch 0 1,2",
       "connect: ok\nlogin alice secret: ok\n"
       "batch 0 1,2: protocol: サーバーの応答が POP3 の形式ではありません: Subject: no status line\n",
       2},

      {"capabilities are asked once per session",
       After(kCapaPipelining, R"(C: TOP 1 0
S: +OK
S: .
C: TOP 2 0
S: +OK
S: .
)"),
       "connect; login alice secret; batch 0 1; batch 0 2",
       "connect: ok\nlogin alice secret: ok\n"
       "batch 0 1: ok\n  #1 ok \nbatch 0 2: ok\n  #2 ok \n",
       1},
  };
}

// Each case runs once per chunk size given to SetMaxChunk, from the largest size_t value down to
// 1. The output, transcript and in-flight count must come out the same every time.
TEST(Batch, ScriptedExchanges) {
  for (std::size_t chunk : {static_cast<std::size_t>(-1), std::size_t{1}, std::size_t{4}}) {
    for (const BatchCase& c : Cases()) {
      SCOPED_TRACE(std::string(c.name) + ", pieces of " + std::to_string(chunk));
      Script script = ParseScript(c.script);
      ScriptedConnector connector;
      connector.SetMaxChunk(chunk);
      connector.AddConnection(script);
      Client client(connector);
      EXPECT_EQ(RunOps(client, c.ops), c.expected);
      // The client's writes must match the script's "C:" lines exactly, whatever the chunk size.
      EXPECT_EQ(connector.sessions()[0]->transcript, script.ExpectedTranscript());
      EXPECT_EQ(connector.sessions()[0]->maxInFlight, c.maxInFlight);
    }
  }
}

// A long batch against a server whose replies each wait only for their own command: what
// the callback sees must not depend on pipelining or on the window, and the window must hold.
struct Delivered {
  // One line per callback: the message number, the error kind's name, then the text followed by
  // the reason.
  std::vector<std::string> results;
  std::string transcript;
  std::size_t maxInFlight = 0;
};

// Builds a session of count TOP exchanges with PIPELINING offered or not, each reply placed right
// after its own command. refused[n-1] turns message n's reply into -ERR, so refused needs at least
// count entries.
Delivered FetchAll(bool pipelining, int window, int count, const std::vector<bool>& refused) {
  Script script = ParseScript(kGreetAndLogin);
  // CAPA always lists TOP; PIPELINING is added only when asked for.
  script.Client("CAPA").Server("+OK").Server("TOP");
  if (pipelining) script.Server("PIPELINING");
  script.Server(".");
  for (int n = 1; n <= count; ++n) {
    script.Client("TOP " + std::to_string(n) + " 0");
    if (refused[n - 1]) {
      script.Server("-ERR no message " + std::to_string(n));
    } else {
      script.Server("+OK").Server("Subject: message " + std::to_string(n));
      // Messages 7, 14, 21 and so on carry a dot-stuffed line, so unstuffing is exercised inside
      // long pipelined stretches too.
      if (n % 7 == 0) script.Server("..starts with a dot");
      script.Server(".");
    }
  }
  ScriptedConnector connector;
  connector.SetMaxChunk(1000);
  connector.AddConnection(script);
  Limits limits;
  // The window caps how many TOP commands may be unanswered at once; the test below checks
  // maxInFlight against it.
  limits.pipelineWindow = window;
  Client client(connector, limits);
  // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value.
  EXPECT_TRUE(client.Connect(testing::TestAccount()).ok());
  EXPECT_TRUE(client.Login("alice", "secret").ok());
  std::vector<int> numbers;
  for (int n = 1; n <= count; ++n) numbers.push_back(n);
  Delivered d;
  // The callback returns true every time, so all count messages are handed over.
  Status s = client.TopBatch(numbers, 0, [&](const FetchedMessage& m) {
    d.results.push_back(std::to_string(m.number) + " " + std::string(ErrorKindName(
                            m.status.kind())) + " " + m.text + m.status.reason());
    return true;
  });
  EXPECT_TRUE(s.ok()) << s.reason();
  EXPECT_EQ(connector.sessions()[0]->transcript, script.ExpectedTranscript());
  d.transcript = connector.sessions()[0]->transcript;
  d.maxInFlight = connector.sessions()[0]->maxInFlight;
  return d;
}

// Fetches 300 messages, about one in ten refused, first one at a time and then pipelined with
// windows from 1 up to past the message count. Every pipelined run must hand the callback the very
// same lines in the same order.
TEST(Batch, PipelinedEqualsOneByOneForAnyWindow) {
  const int count = 300;
  // A fixed seed keeps the refused set the same on every run, so a failure repeats.
  std::mt19937 random(1939);
  std::vector<bool> refused(count);
  for (int i = 0; i < count; ++i) refused[i] = random() % 10 == 0;

  // Without PIPELINING the window of 64 must play no part: no more than one command is ever
  // unanswered.
  Delivered oneByOne = FetchAll(false, 64, count, refused);
  ASSERT_EQ(oneByOne.results.size(), static_cast<std::size_t>(count));
  EXPECT_EQ(oneByOne.maxInFlight, 1u);
  for (int window : {1, 2, 5, 64, 1000}) {
    SCOPED_TRACE("window " + std::to_string(window));
    Delivered pipelined = FetchAll(true, window, count, refused);
    EXPECT_EQ(pipelined.results, oneByOne.results);
    // The window is filled but never exceeded. Window 5 gives 5, and window 1000 stops at 300
    // because only 300 commands exist.
    EXPECT_EQ(pipelined.maxInFlight, static_cast<std::size_t>(std::min(window, count)));
  }
}

}  // namespace
}  // namespace pelimo::pop3
