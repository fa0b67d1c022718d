// Commands sent ahead of their replies: a login with what follows it in one write, QUIT with
// the last headers, and what happens when a server refuses one of them midway or does not
// pipeline after all. The scripted server holds every reply until the commands it answers
// have arrived, so a case whose replies come after several commands proves those went out
// together; `rounds` shows the writes between two replies exactly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script_runner.h"

namespace pelimo::pop3 {
namespace {

using testing::RunOps;

// Every session in this file opens with this greeting. "S:" lines are what the scripted server
// sends, and "C:" lines are what it expects the client to write.
constexpr std::string_view kGreet = "S: +OK ready\n";
// The four commands of a pipelined login, with no "S:" line between them, so the scripted server
// answers none of them until all four have arrived.
constexpr std::string_view kAheadLogin =
    "C: USER alice\nC: PASS secret\nC: LIST\nC: UIDL\n";
// A one-message LIST reply, which RunOps renders as "ok 1:120".
constexpr std::string_view kListing = "S: +OK 1 messages:\nS: 1 120\nS: .\n";
// A one-message UIDL reply, which RunOps renders as "ok 1:u1".
constexpr std::string_view kIds = "S: +OK\nS: 1 u1\nS: .\n";
// "assume pipelining" lets SendAhead queue the four commands. The login then reads the USER and
// PASS replies, which leaves the LIST and UIDL replies either for later "list" and "uidl"
// operations or to be read and dropped.
constexpr std::string_view kLoginOps =
    "connect; assume pipelining; ahead USER alice,PASS secret,LIST,UIDL; login alice secret";

// One scripted exchange holds the server script, the operations for RunOps, the output RunOps must
// produce, the writes the server must see, and the pipeline-failed flag expected afterwards.
struct AheadCase {
  const char* name;
  std::string script;
  std::string ops;
  std::string expected;
  // Each entry is the bytes the client wrote between two server replies; a single entry holding
  // four commands shows that they left in one write.
  std::vector<std::string> rounds;
  // Stays false except in the case where the client is expected to have given up on pipelining.
  bool pipelineFailed = false;
};

// Joins the views in order; the cases build scripts and expected operations from the shared pieces
// above with it.
std::string Cat(std::initializer_list<std::string_view> parts) {
  std::string all;
  for (std::string_view p : parts) all += p;
  return all;
}

std::vector<AheadCase> Cases() {
  // The expected output of the three operations kLoginOps runs before its login, shared by every
  // case that starts with kLoginOps.
  const std::string login = "connect: ok\nassume pipelining: ok\n"
                            "ahead USER alice,PASS secret,LIST,UIDL: ok\n";
  // The -ERR replies to the LIST and UIDL that went out behind a refused USER or PASS; the client
  // must read both before its next command can start in step.
  const std::string refused = "S: -ERR Unknown command.\nS: -ERR Unknown command.\n";
  return {
      {"the login, the listing and the ids in one write",
       Cat({kGreet, kAheadLogin, "S: +OK\nS: +OK Logged in.\n", kListing, kIds}),
       Cat({kLoginOps, "; list; uidl"}),
       login + "login alice secret: ok\nlist: ok 1:120\nuidl: ok 1:u1\n",
       {"USER alice\r\nPASS secret\r\nLIST\r\nUIDL\r\n"}},

      // The server answers what came after the refused password "-ERR"; those replies are
      // read and dropped, so the next login starts in step.
      {"a refused password: the rest is dropped and the next login starts clean",
       Cat({kGreet, kAheadLogin, "S: +OK\nS: -ERR [AUTH] Authentication failed.\n", refused,
            "C: USER alice\nS: +OK\nC: PASS secret\nS: +OK Logged in.\n"}),
       Cat({kLoginOps, "; login alice secret"}),
       login +
           "login alice secret: password-rejected: -ERR [AUTH] Authentication failed.\\r\\n"
           "PassWord Error\n"
           "login alice secret: ok\n",
       {"USER alice\r\nPASS secret\r\nLIST\r\nUIDL\r\n", "USER alice\r\n", "PASS secret\r\n"}},

      {"a refused user name is the login's answer, not the password's",
       Cat({kGreet, kAheadLogin, "S: -ERR No such user.\nS: -ERR No USER given.\n", refused,
            "C: QUIT\nS: +OK Logging out.\n"}),
       Cat({kLoginOps, "; quit"}),
       login +
           "login alice secret: user-rejected: -ERR No such user.\\r\\nUser Account Error\n"
           "quit: ok\n",
       {"USER alice\r\nPASS secret\r\nLIST\r\nUIDL\r\n", "QUIT\r\n"}},

      {"an -ERR to one command sent ahead is that command's answer only",
       Cat({kGreet, kAheadLogin, "S: +OK\nS: +OK Logged in.\nS: -ERR Try again.\n", kIds}),
       Cat({kLoginOps, "; list; uidl"}),
       login +
           "login alice secret: ok\n"
           "list: server: サーバーがエラーを返しました: -ERR Try again.\n"
           "uidl: ok 1:u1\n",
       {"USER alice\r\nPASS secret\r\nLIST\r\nUIDL\r\n"}},

      {"replies nobody asks for are read in order and dropped, nothing is sent twice",
       Cat({kGreet, kAheadLogin, "S: +OK\nS: +OK Logged in.\n", kListing, kIds,
            "C: STAT\nS: +OK 1 120\n"}),
       Cat({kLoginOps, "; stat"}),
       login + "login alice secret: ok\nstat: ok 1 120\n",
       {"USER alice\r\nPASS secret\r\nLIST\r\nUIDL\r\n", "STAT\r\n"}},

      {"without PIPELINING nothing is sent ahead and every command waits for its reply",
       Cat({kGreet, "C: USER alice\nS: +OK\nC: PASS secret\nS: +OK Logged in.\n"
                    "C: STAT\nS: +OK 1 120\n"}),
       "connect; assume nothing; ahead USER alice,PASS secret,STAT; login alice secret; stat",
       "connect: ok\nassume nothing: ok\n"
       "ahead USER alice,PASS secret,STAT: wrong-state: "
       "サーバーが PIPELINING に対応していないため、コマンドをまとめて送れません\n"
       "login alice secret: ok\nstat: ok 1 120\n",
       {"USER alice\r\n", "PASS secret\r\n", "STAT\r\n"}},

      {"a line break inside a command refuses the whole batch before anything is sent",
       std::string(kGreet), "connect; assume pipelining; ahead STAT,<LF>",
       "connect: ok\nassume pipelining: ok\n"
       "ahead STAT,<LF>: bad-argument: まとめて送るコマンドに改行などの使えない文字があります\n",
       {}},

      // A server that takes the login but loses what arrived with it: the session fails, and
      // the client stops assuming that the server pipelines.
      {"a server that drops what came early: no more pipelining assumed",
       Cat({kGreet, kAheadLogin, "S: +OK\nS: +OK Logged in.\nCLOSE\n"}),
       Cat({kLoginOps, "; list"}),
       login +
           "login alice secret: ok\n"
           "list: closed: サーバーとの接続が切れました\n",
       {"USER alice\r\nPASS secret\r\nLIST\r\nUIDL\r\n"},
       true},

      {"QUIT goes out with the last headers when the server pipelines",
       Cat({kGreet, "C: USER alice\nS: +OK\nC: PASS secret\nS: +OK Logged in.\n"
                    "C: CAPA\nS: +OK\nS: PIPELINING\nS: .\n"
                    "C: TOP 1 0\nC: TOP 2 0\nC: QUIT\n"
                    "S: +OK\nS: Subject: a\nS: .\nS: +OK\nS: Subject: b\nS: .\n"
                    "S: +OK Logging out.\n"}),
       "connect; login alice secret; batch 0 1,2 quit; quit",
       "connect: ok\nlogin alice secret: ok\nbatch 0 1,2 quit: ok\n"
       "  #1 ok Subject: a\\r\\n\n  #2 ok Subject: b\\r\\n\nquit: ok\n",
       {"USER alice\r\n", "PASS secret\r\n", "CAPA\r\n", "TOP 1 0\r\nTOP 2 0\r\nQUIT\r\n"}},

      {"without PIPELINING QUIT waits for the last header",
       Cat({kGreet, "C: USER alice\nS: +OK\nC: PASS secret\nS: +OK Logged in.\n"
                    "C: CAPA\nS: -ERR Unknown command.\n"
                    "C: TOP 1 0\nS: +OK\nS: Subject: a\nS: .\n"
                    "C: QUIT\nS: +OK Logging out.\n"}),
       "connect; login alice secret; batch 0 1 quit; quit",
       "connect: ok\nlogin alice secret: ok\nbatch 0 1 quit: ok\n"
       "  #1 ok Subject: a\\r\\n\nquit: ok\n",
       {"USER alice\r\n", "PASS secret\r\n", "CAPA\r\n", "TOP 1 0\r\n", "QUIT\r\n"}},
  };
}

// Each case gets its own connector and client, so no assumed capability or failed-pipeline flag
// carries over from one case to the next.
TEST(Ahead, ScriptedExchanges) {
  for (const AheadCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    const Script script = ParseScript(c.script);
    ScriptedConnector connector;
    connector.AddConnection(script);
    Client client(connector);
    EXPECT_EQ(RunOps(client, c.ops), c.expected);
    // ASSERT rather than EXPECT, because the lines below index the first session.
    ASSERT_FALSE(connector.sessions().empty());
    // The client must have written exactly what the script's "C:" lines call for, with nothing
    // sent twice and nothing left out.
    EXPECT_EQ(connector.sessions()[0]->transcript, script.ExpectedTranscript());
    EXPECT_EQ(connector.sessions()[0]->rounds, c.rounds);
    EXPECT_EQ(client.PipelineFailed(), c.pipelineFailed);
    // CanPipeline is expected only when the ops assumed pipelining and the pipeline did not fail.
    // The dropping-server case assumes it but sets pipelineFailed, so it expects false. The first
    // QUIT case never says "assume pipelining", so it expects false even though its CAPA listed
    // PIPELINING.
    EXPECT_EQ(client.CanPipeline(), !c.pipelineFailed && c.ops.find("assume pipelining") !=
                                                             std::string::npos);
  }
}

}  // namespace
}  // namespace pelimo::pop3
