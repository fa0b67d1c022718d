// What a message-pump handler may do while the client waits: Abort() ends the wait cleanly,
// anything else is refused instead of tangling two commands on one connection.
#include <gtest/gtest.h>

#include <string>

#include "script_runner.h"

namespace pelimo::pop3 {
namespace {

using testing::kGreetAndLogin;

// Appends the rest of a script to the shared greeting and login.
Script LoggedInThen(std::string_view rest) {
  return ParseScript(std::string(kGreetAndLogin) + std::string(rest));
}

TEST(Reentry, AbortFromThePumpEndsTheWaitWithoutQuit) {
  ScriptedConnector connector;
  Client client(connector);
  // Stays false through Connect and Login, which also wait and so run the pump; the abort
  // therefore hits only the Retr.
  bool armed = false;
  connector.SetPump([&] {
    if (armed) client.Abort();  // the user chose Exit while the mail was loading
  });
  // STALL sits between the command and its reply, and the elapsed check below expects it never to
  // be waited out.
  connector.AddConnection(LoggedInThen("C: RETR 1\nSTALL 20000\nS: +OK\nS: .\n"));
  ASSERT_TRUE(client.Connect(testing::TestAccount()).ok());
  ASSERT_TRUE(client.Login("alice", "secret").ok());

  armed = true;
  Result<std::string> retr = client.Retr(1);
  EXPECT_EQ(retr.status().kind(), ErrorKind::kAborted);
  // An abort drops the connection: the state is disconnected, and the transcript below holds no
  // QUIT.
  EXPECT_EQ(client.state(), State::kDisconnected);
  const ScriptedSession& session = *connector.sessions()[0];
  EXPECT_TRUE(session.aborted);
  EXPECT_TRUE(session.released);
  EXPECT_EQ(session.elapsed, std::chrono::milliseconds(0));
  EXPECT_EQ(session.transcript, "USER alice\r\nPASS secret\r\nRETR 1\r\n");
}

TEST(Reentry, OtherCallsFromThePumpAreBusy) {
  ScriptedConnector connector;
  Client client(connector);
  std::vector<ErrorKind> nested;
  // The pump also runs during the outer Connect, Login and Stat waits, so nested gathers entries
  // from every wait, and each one must be kBusy.
  connector.SetPump([&] {
    nested.push_back(client.Stat().status().kind());
    nested.push_back(client.Dele(1).kind());
    nested.push_back(client.Connect(testing::TestAccount()).kind());
  });
  connector.AddConnection(LoggedInThen("C: STAT\nS: +OK 3 30\n"));
  ASSERT_TRUE(client.Connect(testing::TestAccount()).ok());
  ASSERT_TRUE(client.Login("alice", "secret").ok());
  Result<StatReply> stat = client.Stat();
  ASSERT_TRUE(stat.ok()) << stat.status().reason();
  EXPECT_EQ(stat->count, 3);
  // Guards the loop below, which would pass with no entries if the pump never ran.
  ASSERT_FALSE(nested.empty());
  for (ErrorKind kind : nested) EXPECT_EQ(kind, ErrorKind::kBusy);
  // Nothing of the nested calls reached the server.
  EXPECT_EQ(connector.sessions()[0]->transcript, "USER alice\r\nPASS secret\r\nSTAT\r\n");
  // The nested Connect did not open a second connection.
  EXPECT_EQ(connector.ConnectAttempts(), 1);
}

TEST(Reentry, AbortFromTheBatchCallbackStopsTheBatch) {
  ScriptedConnector connector;
  connector.AddConnection(LoggedInThen(
      "C: CAPA\nS: +OK\nS: PIPELINING\nS: .\n"
      "C: TOP 1 0\nC: TOP 2 0\nS: +OK\nS: Subject: a\nS: .\nS: +OK\nS: Subject: b\nS: .\n"));
  Client client(connector);
  ASSERT_TRUE(client.Connect(testing::TestAccount()).ok());
  ASSERT_TRUE(client.Login("alice", "secret").ok());
  std::vector<int> seen;
  const int numbers[] = {1, 2};
  // The callback aborts on the first message; the second reply is in the script but is never
  // handed over.
  Status s = client.TopBatch(numbers, 0, [&](const FetchedMessage& m) {
    seen.push_back(m.number);
    client.Abort();
    return true;
  });
  EXPECT_EQ(s.kind(), ErrorKind::kAborted);
  EXPECT_EQ(seen, std::vector<int>{1});
  EXPECT_EQ(client.state(), State::kDisconnected);
  EXPECT_TRUE(connector.sessions()[0]->released);
}

// A connector that waits like the Windows one: it polls the abort request between pumps.
class WaitingConnector : public Connector {
 public:
  // Called on every poll. It must be set before Connect, since calling an empty std::function
  // throws std::bad_function_call.
  std::function<void()> pump;
  bool TlsAvailable() const override { return false; }
  // Polls 100 times, running the pump and then the abort request if one was given. It returns
  // kAborted on the first poll that sees the request, and kTimeout after all 100 polls.
  Result<std::unique_ptr<Transport>> Connect(const ConnectOptions& options) override {
    for (int i = 0; i < 100; ++i) {
      pump();
      if (options.abortRequested && options.abortRequested()) {
        return Status(ErrorKind::kAborted, "aborted while connecting");
      }
    }
    return Status(ErrorKind::kTimeout, "never answered");
  }
};

TEST(Reentry, AbortWhileConnectingReachesTheConnector) {
  WaitingConnector connector;
  Client client(connector);
  // The pump aborts on the first poll, so Connect returns kAborted at once.
  connector.pump = [&] { client.Abort(); };
  Status s = client.Connect(testing::TestAccount());
  EXPECT_EQ(s.kind(), ErrorKind::kAborted);
  EXPECT_EQ(client.state(), State::kDisconnected);
  // The request does not outlive the attempt: the next one is not aborted at once.
  connector.pump = [] {};
  EXPECT_EQ(client.Connect(testing::TestAccount()).kind(), ErrorKind::kTimeout);
}

// Leaving the scope destroys the client while it is logged in; the session must be released with
// no QUIT written.
TEST(Reentry, DestroyingTheClientClosesWithoutQuit) {
  ScriptedConnector connector;
  connector.AddConnection(LoggedInThen(""));
  {
    Client client(connector);
    ASSERT_TRUE(client.Connect(testing::TestAccount()).ok());
    ASSERT_TRUE(client.Login("alice", "secret").ok());
  }
  EXPECT_TRUE(connector.sessions()[0]->released);
  EXPECT_EQ(connector.sessions()[0]->transcript, "USER alice\r\nPASS secret\r\n");
}

}  // namespace
}  // namespace pelimo::pop3
