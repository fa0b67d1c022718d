// Exact exchanges with a scripted server: each case is the server's script (whose "C:" lines
// are the transcript the client must send), the operations run, and what they must return.
// Every case is also replayed with the server's bytes cut into small pieces, since a reply
// may arrive split anywhere.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "script_runner.h"

namespace pelimo::pop3 {
namespace {

using testing::kGreetAndLogin;
using testing::RunOps;

// One table row: a name for the failure trace, the server's script (its "C:" lines are also the
// exact transcript the client must send), the operations handed to RunOps, and the full rendered
// output expected from them, with \r and \n shown escaped.
struct SessionCase {
  const char* name;
  std::string script;
  const char* ops;
  std::string expected;
};

// Puts the shared greeting and USER/PASS exchange in front of a case's remaining script. For
// example, Login("C: QUIT\nS: +OK\n") yields the five opening lines and then those two, so a case
// that starts logged in only writes what follows the login.
std::string Login(std::string rest) { return std::string(kGreetAndLogin) + rest; }

// Rebuilt on each call, so each test and each chunk size works on fresh scripts. The cases cover
// success, each error kind, and commands that must send nothing. Wrong-state results show that a
// session that ends in error or closes refuses later commands without touching the connection. The
// STALL values straddle the 30 s TimeOut of the test account: 30001 ms is one past it, while 30000
// and 29999 stay within it.
std::vector<SessionCase> Cases() {
  return {
      {"every command once",
       Login(R"(C: STAT
S: +OK 2 320
C: LIST
S: +OK 2 messages
S: 1 120
S: 2 200
S: .
C: TOP 1 0
S: +OK
S: Subject: one
S:
S: .
C: RETR 2
S: +OK 200 octets
S: Subject: two
S:
S: ..dot line
S: body
S: .
C: DELE 2
S: +OK Marked to be deleted.
C: QUIT
S: +OK Logging out, messages deleted.
)"),
       "connect; login alice secret; stat; list; top 1 0; retr 2; dele 2; quit",
       "connect: ok\n"
       "login alice secret: ok\n"
       "stat: ok 2 320\n"
       "list: ok 1:120 2:200\n"
       "top 1 0: ok Subject: one\\r\\n\\r\\n\n"
       "retr 2: ok Subject: two\\r\\n\\r\\n.dot line\\r\\nbody\\r\\n\n"
       "dele 2: ok\n"
       "quit: ok\n"},

      {"UIDL lists ids; a malformed line is a protocol error, -ERR a server error",
       Login(R"(C: UIDL
S: +OK
S: 1 whqtswO00WBw418f9t5JxYwZ
S: 2 QhdPYR:00WBw1Ph7x7
S: .
C: UIDL
S: +OK
S: 1 has space
S: .
C: UIDL
S: -ERR Command not recognized
)"),
       "connect; login alice secret; uidl; uidl; uidl",
       "connect: ok\nlogin alice secret: ok\n"
       "uidl: ok 1:whqtswO00WBw418f9t5JxYwZ 2:QhdPYR:00WBw1Ph7x7\n"
       "uidl: protocol: UIDL の応答が不正です: 1 has space\n"
       "uidl: server: サーバーがエラーを返しました: -ERR Command not recognized\n"},

      {"USER refused",
       R"(S: +OK ready
C: USER alice
S: -ERR no such user
)",
       "connect; login alice secret",
       "connect: ok\n"
       "login alice secret: user-rejected: -ERR no such user\\r\\nUser Account Error\n"},

      {"PASS refused, then a second try on the same connection",
       R"(S: +OK ready
C: USER alice
S: +OK
C: PASS wrong
S: -ERR [AUTH] Authentication failed.
C: USER alice
S: +OK
C: PASS secret
S: +OK Logged in.
)",
       "connect; login alice wrong; login alice secret",
       "connect: ok\n"
       "login alice wrong: password-rejected: -ERR [AUTH] Authentication failed.\\r\\nPassWord "
       "Error\n"
       "login alice secret: ok\n"},

      {"greeting from another protocol",
       "S: 220 smtp.example.jp ESMTP\n",
       "connect; stat",
       "connect: protocol: サーバーの応答が POP3 の形式ではありません: 220 smtp.example.jp ESMTP\n"
       "stat: wrong-state: STAT はこの状態(未接続)では実行できません\n"},

      {"binary greeting is shown printable",
       "S! \\x01\\xff+OK\\r\\n\n",
       "connect",
       "connect: protocol: サーバーの応答が POP3 の形式ではありません: ?\xEF\xBF\xBD+OK\n"},

      {"-ERR greeting",
       "S: -ERR [SYS/TEMP] too many connections\n",
       "connect",
       "connect: server: サーバーが接続を断りました: -ERR [SYS/TEMP] too many connections\n"},

      {"a STAT count beyond what can be listed is refused, the session goes on",
       Login(R"(C: STAT
S: +OK 300000000 0
C: QUIT
S: +OK bye
)"),
       "connect; login alice secret; stat; quit",
       "connect: ok\nlogin alice secret: ok\n"
       "stat: reply-cut: サーバー上のメールが多すぎます(確認できるのは 50000 通までです): "
       "+OK 300000000 0\n"
       "quit: ok\n"},

      {"-ERR to TOP leaves the session usable",
       Login(R"(C: TOP 9 0
S: -ERR There's no message 9.
C: STAT
S: +OK 1 10
)"),
       "connect; login alice secret; top 9 0; stat",
       "connect: ok\nlogin alice secret: ok\n"
       "top 9 0: server: サーバーがエラーを返しました: -ERR There's no message 9.\n"
       "stat: ok 1 10\n"},

      {"connection cut in the middle of a line of a reply",
       Login(R"(C: RETR 1
S: +OK
S! Subject: cut he
CLOSE
)"),
       "connect; login alice secret; retr 1; stat",
       "connect: ok\nlogin alice secret: ok\n"
       "retr 1: closed: サーバーとの接続が切れました\n"
       "stat: wrong-state: STAT はこの状態(未接続)では実行できません\n"},

      {"connection cut before the terminator",
       Login(R"(C: TOP 1 0
S: +OK
S: Subject: x
S! .
CLOSE
)"),
       "connect; login alice secret; top 1 0",
       "connect: ok\nlogin alice secret: ok\n"
       "top 1 0: closed: サーバーとの接続が切れました\n"},

      {"connection cut in the status line",
       Login(R"(C: STAT
S! +OK 2 3
)"),
       "connect; login alice secret; stat",
       "connect: ok\nlogin alice secret: ok\n"
       "stat: closed: サーバーとの接続が切れました\n"},

      {"server silent past TimeOut",
       Login(R"(C: STAT
STALL 30001
S: +OK 1 1
)"),
       "connect; login alice secret; stat",
       "connect: ok\nlogin alice secret: ok\n"
       "stat: timeout: サーバーから応答がありません(30秒)\n"},

      {"server slow but within TimeOut",
       Login(R"(C: STAT
STALL 30000
S! +OK 1
STALL 29999
S!  1\r\n
)"),
       "connect; login alice secret; stat",
       "connect: ok\nlogin alice secret: ok\nstat: ok 1 1\n"},

      {"greeting never comes",
       "STALL 60000\nS: +OK late\n",
       "connect",
       "connect: timeout: サーバーから応答がありません(30秒)\n"},

      {"STAT with words instead of numbers",
       Login(R"(C: STAT
S: +OK abc def
C: QUIT
S: +OK bye
)"),
       "connect; login alice secret; stat; quit",
       "connect: ok\nlogin alice secret: ok\n"
       "stat: protocol: STAT の応答が不正です: +OK abc def\n"
       "quit: ok\n"},

      {"LIST with a malformed line",
       Login(R"(C: LIST
S: +OK
S: 1 120
S: two 200
S: .
C: QUIT
S: +OK bye
)"),
       "connect; login alice secret; list; quit",
       "connect: ok\nlogin alice secret: ok\n"
       "list: protocol: LIST の応答が不正です: two 200\n"
       "quit: ok\n"},

      {"reply that is not POP3 in the middle of a session",
       Login(R"(C: STAT
S: * OK IMAP4rev1 ready
)"),
       "connect; login alice secret; stat; stat",
       "connect: ok\nlogin alice secret: ok\n"
       "stat: protocol: サーバーの応答が POP3 の形式ではありません: * OK IMAP4rev1 ready\n"
       "stat: wrong-state: STAT はこの状態(未接続)では実行できません\n"},

      {"-ERR to QUIT still closes",
       Login(R"(C: DELE 1
S: +OK
C: QUIT
S: -ERR some deleted messages not removed
)"),
       "connect; login alice secret; dele 1; quit; stat",
       "connect: ok\nlogin alice secret: ok\ndele 1: ok\n"
       "quit: server: サーバーがエラーを返しました: -ERR some deleted messages not removed\n"
       "stat: wrong-state: STAT はこの状態(未接続)では実行できません\n"},

      {"commands out of place send nothing",
       R"(S: +OK ready
C: QUIT
S: +OK
)",
       "stat; connect; top 1 0; connect; quit",
       "stat: wrong-state: STAT はこの状態(未接続)では実行できません\n"
       "connect: ok\n"
       "top 1 0: wrong-state: TOP はこの状態(ログイン前)では実行できません\n"
       "connect: wrong-state: 接続 はこの状態(ログイン前)では実行できません\n"
       "quit: ok\n"},

      {"bad message numbers send nothing",
       Login(R"(C: QUIT
S: +OK
)"),
       "connect; login alice secret; top 0 0; top 1 -1; retr -3; dele 0; batch 0 1,0; quit",
       "connect: ok\nlogin alice secret: ok\n"
       "top 0 0: bad-argument: メッセージ番号が不正です: 0\n"
       "top 1 -1: bad-argument: TOP の行数が不正です: -1\n"
       "retr -3: bad-argument: メッセージ番号が不正です: -3\n"
       "dele 0: bad-argument: メッセージ番号が不正です: 0\n"
       "batch 0 1,0: bad-argument: メッセージ番号が不正です: 0\n"
       "quit: ok\n"},

      {"CAPA before login",
       R"(S: +OK ready
C: CAPA
S: +OK
S: TOP
S: USER
S: PIPELINING
S: .
)",
       "connect; capa",
       "connect: ok\ncapa: ok [TOP] [USER] [PIPELINING] pipelining\n"},

      {"server without CAPA",
       R"(S: +OK ready
C: CAPA
S: -ERR unknown command
C: QUIT
S: +OK
)",
       "connect; capa; quit",
       "connect: ok\ncapa: ok\nquit: ok\n"},

      {"connection reset when sending",
       Login("RESET\n"),
       "connect; login alice secret; stat",
       "connect: ok\nlogin alice secret: ok\n"
       "stat: network: 通信エラー: connection reset by the scripted server\n"},

      {"abort closes without QUIT",
       Login(""),
       "connect; login alice secret; abort; stat",
       "connect: ok\nlogin alice secret: ok\nabort: ok\n"
       "stat: wrong-state: STAT はこの状態(未接続)では実行できません\n"},
  };
}

// What one replay yields. It keeps the rendered results, the bytes the client actually sent, and
// the transcript the script expects, so that a wrong result and a wrong command line are reported
// as separate failures.
struct Outcome {
  std::string output;
  std::string transcript;
  std::string expectedTranscript;
};

// Builds a new connector holding just this one scripted connection and runs the case's operations
// through a new Client. maxChunk bounds the size of the pieces in which the server's bytes are
// handed over, so the same case can be replayed with replies split at many points.
Outcome Play(const SessionCase& c, std::size_t maxChunk) {
  Script script = ParseScript(c.script);
  ScriptedConnector connector;
  connector.SetMaxChunk(maxChunk);
  connector.AddConnection(script);
  Client client(connector);
  Outcome o;
  o.output = RunOps(client, c.ops);
  // If no connection was ever made, the sent transcript is taken as empty. The comparison then
  // still runs instead of indexing an empty list.
  o.transcript = connector.sessions().empty() ? "" : connector.sessions()[0]->transcript;
  // The expected transcript comes from the same parsed script, made from its "C:" lines.
  o.expectedTranscript = script.ExpectedTranscript();
  return o;
}

TEST(Session, ScriptedExchanges) {
  for (const SessionCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    // Casting -1 to std::size_t gives the largest size, so the chunk limit never splits a reply.
    // This run is the unsplit baseline.
    Outcome o = Play(c, static_cast<std::size_t>(-1));
    EXPECT_EQ(o.output, c.expected);
    EXPECT_EQ(o.transcript, o.expectedTranscript);
  }
}

TEST(Session, SameExchangesWhenRepliesArriveInSmallPieces) {
  // A chunk of 1 splits every line and even each CRLF pair. Chunks of 2, 3, 5 and 7 move the cuts
  // to many different offsets, and 64 packs several short lines into one piece.
  for (std::size_t chunk : {1, 2, 3, 5, 7, 64}) {
    for (const SessionCase& c : Cases()) {
      // The trace names both the case and the chunk size, so a failure points to the exact replay.
      SCOPED_TRACE(std::string(c.name) + ", pieces of " + std::to_string(chunk));
      Outcome o = Play(c, chunk);
      EXPECT_EQ(o.output, c.expected);
      EXPECT_EQ(o.transcript, o.expectedTranscript);
    }
  }
}

// The whole server side of a session cut once at every byte: the reply to RETR holds every
// awkward spot (stuffed dots, a line of one dot, the terminator) and is followed at once by
// the next reply, so bytes left over after the terminator must not be lost.
TEST(Session, EverySplitPointOfTheServerStream) {
  // After unstuffing, "..", "...two" and ".x" become ".", "..two" and "x", followed by an empty
  // line and "end". Then "\r\n.\r\n" ends the message. The STAT reply "+OK 1 40" already sits in
  // the same stream, so it has arrived before the client sends STAT and must be kept from the
  // buffer.
  const std::string retrReply =
      "+OK 40 octets\r\n..\r\n...two\r\n.x\r\n\r\nend\r\n.\r\n+OK 1 40\r\n";
  // The RETR value has each stuffed leading dot removed and keeps its CRLFs. The STAT line can
  // only come out right if the bytes after the terminator were kept.
  const std::string expected =
      "connect: ok\nlogin alice secret: ok\n"
      "retr 1: ok .\\r\\n..two\\r\\nx\\r\\n\\r\\nend\\r\\n\n"
      "stat: ok 1 40\n";
  // The cut runs from 0 through size() inclusive, so both an empty first piece and an empty second
  // piece are tried. That makes 80 cuts for this 79-byte reply.
  for (std::size_t cut = 0; cut <= retrReply.size(); ++cut) {
    Script script = ParseScript(kGreetAndLogin);
    script.Client("RETR 1");
    script.ServerRaw(retrReply.substr(0, cut));
    // A zero-length stall still separates the two raw writes, so the client has to finish the
    // reply across two reads.
    script.Stall(std::chrono::milliseconds(0));  // a separate arrival
    script.ServerRaw(retrReply.substr(cut));
    // No server line follows this "C: STAT", because its reply was already sent inside the second
    // piece.
    script.Client("STAT");
    ScriptedConnector connector;
    connector.AddConnection(script);
    Client client(connector);
    // ASSERT_EQ stops at the first failing cut instead of repeating the same failure for every
    // later one, and the streamed text names the cut.
    ASSERT_EQ(RunOps(client, "connect; login alice secret; retr 1; stat"), expected)
        << "cut at " << cut;
  }
}

// Drives the Client directly rather than through RunOps, so the scripted session's clock and
// recorded wait times can be inspected after the timeout.
TEST(Session, EveryWaitUsesTheAccountTimeOut) {
  Script script = ParseScript(Login(R"(C: STAT
STALL 30001
S: +OK 1 1
)"));
  ScriptedConnector connector;
  connector.AddConnection(script);
  Client client(connector);
  ConnectOptions account = testing::TestAccount();
  // A 30 s TimeOut against a 30001 ms stall: the reply would come 1 ms too late.
  account.timeout = std::chrono::seconds(30);
  ASSERT_TRUE(client.Connect(account).ok());
  ASSERT_TRUE(client.Login("alice", "secret").ok());
  Result<StatReply> stat = client.Stat();
  EXPECT_EQ(stat.status().kind(), ErrorKind::kTimeout);
  // Index 0 is the only connection added to this connector.
  const ScriptedSession& session = *connector.sessions()[0];
  // The stall was waited out exactly once, for exactly TimeOut, in virtual time.
  EXPECT_EQ(session.elapsed, std::chrono::milliseconds(30000));
  // As a set of distinct values, {30000} shows that every wait the client asked the transport for
  // used the account's TimeOut and no other value.
  EXPECT_EQ(session.timeoutsMs, (std::set<long long>{30000}));
  // After a timeout, the scripted connection must have been released, not left open.
  EXPECT_TRUE(session.released);
  // The connector also receives the same TimeOut, in milliseconds, through the options passed at
  // connect.
  EXPECT_EQ(connector.LastOptions().timeout, std::chrono::milliseconds(30000));
}

// The server's greeting carries text, and PASS is refused, so both the last-reply accessors and
// the login error text can be checked.
TEST(Session, LastReplyAndLoginErrorText) {
  ScriptedConnector connector;
  connector.AddConnection(ParseScript(R"(S: +OK Dovecot ready.
C: USER alice
S: +OK
C: PASS x
S: -ERR [AUTH] Authentication failed.
)"));
  Client client(connector);
  ASSERT_TRUE(client.Connect(testing::TestAccount()).ok());
  EXPECT_EQ(client.LastReply(), "+OK Dovecot ready.");
  // LastReplyText drops the leading "+OK " status token from the raw reply line.
  EXPECT_EQ(client.LastReplyText(), "Dovecot ready.");
  Status login = client.Login("alice", "x");
  EXPECT_EQ(client.LastReply(), "-ERR [AUTH] Authentication failed.");
  // The login error text is the server's line plus "\r\nPassWord Error". The table's USER-refused
  // case gets "User Account Error" appended in the same place.
  EXPECT_EQ(client.LoginErrorText(), "-ERR [AUTH] Authentication failed.\r\nPassWord Error");
  EXPECT_EQ(login.reason(), client.LoginErrorText());
  // A refused PASS leaves the client in Authorization on the same connection, which is what lets
  // the table's second login attempt go through.
  EXPECT_EQ(client.state(), State::kAuthorization);
}

// With a connector failure, the status from the connector must reach the caller unchanged, no
// reply is recorded, and the client stays Disconnected.
TEST(Session, ConnectFailureKeepsTheConnectorsReasonAndNoReply) {
  ScriptedConnector connector;
  connector.AddFailure(
      Status(ErrorKind::kConnect, "サーバーに接続できません(pop.example.jp:110): 接続を拒否されました"));
  Client client(connector);
  Status s = client.Connect(testing::TestAccount());
  EXPECT_EQ(s.kind(), ErrorKind::kConnect);
  EXPECT_EQ(s.reason(), "サーバーに接続できません(pop.example.jp:110): 接続を拒否されました");
  EXPECT_EQ(client.LastReply(), "");
  EXPECT_EQ(client.state(), State::kDisconnected);
}

TEST(Session, LineBreaksInNameOrPasswordAreRefusedBeforeSending) {
  // Each pair holds a character that would end or split a command line: CRLF in the name, a bare
  // LF in the password, or a NUL in the name. The std::string with an explicit length of 6 keeps
  // the embedded NUL, which a plain literal would cut off.
  const std::string bad[][2] = {{"alice\r\nDELE 1", "x"},
                                {"alice", "pw\nDELE 1"},
                                {std::string("ali\0ce", 6), "x"}};
  for (const auto& credentials : bad) {
    ScriptedConnector connector;
    connector.AddConnection(ParseScript("S: +OK ready\n"));
    Client client(connector);
    ASSERT_TRUE(client.Connect(testing::TestAccount()).ok());
    Status s = client.Login(credentials[0], credentials[1]);
    EXPECT_EQ(s.kind(), ErrorKind::kBadArgument);
    // An empty transcript proves the refusal came before any USER or PASS bytes were written.
    EXPECT_EQ(connector.sessions()[0]->transcript, "");
    EXPECT_EQ(client.state(), State::kAuthorization);
  }
}

// Hostile sizes, built in code. What can be read to its end is cut and the session goes on;
// only a reply that cannot be read in step (past maxReply, an endless status line) ends it.
TEST(Session, HugeRepliesAreBoundedNotFatal) {
  // Grows the header to at least 3 MiB in lines of about 215 bytes. That is large enough to pass
  // the default maxHeader bound that the first case expects it to be cut at.
  std::string header;
  for (int i = 0; header.size() < 3 * 1024 * 1024; ++i) {
    header += "X-Filler-" + std::to_string(i) + ": " + std::string(200, 'h') + "\r\n";
  }
  // A single 2 MiB line with no break in it, used to test the per-line bound on data lines.
  const std::string longLine(2 * 1024 * 1024, 'A');
  // When kind is kNone, Top must succeed and return exactly text. Otherwise kind is the error
  // expected, and text is unused.
  struct Case {
    const char* name;
    std::string reply;  // after "+OK\r\n"
    Limits limits;
    ErrorKind kind;
    std::string text;  // when ok
  };
  // At a 1 MiB reply bound, the 3 MiB header can no longer be read to its end, so the session must
  // fail instead of cutting.
  Limits smallReply;
  smallReply.maxReply = 1024 * 1024;
  // Raises the header bounds past 2 MiB, so the long line falls only to the default maxDataLine.
  // The fields after it must then survive.
  Limits largeHeader;
  largeHeader.maxHeader = 4 * 1024 * 1024;
  largeHeader.maxHeaderLine = 1024 * 1024;
  const Case cases[] = {
      {"multi-megabyte header is cut at maxHeader", header + "\r\n.\r\n", Limits{},
       ErrorKind::kNone, header.substr(0, Limits{}.maxHeader)},
      {"multi-megabyte header past maxReply", header + "\r\n.\r\n", smallReply,
       ErrorKind::kReplyTooLarge, ""},
      {"a 2 MiB line is cut and the fields after it are kept",
       longLine + "\r\nSubject: after\r\n\r\n.\r\n", largeHeader, ErrorKind::kNone,
       longLine.substr(0, Limits{}.maxDataLine) + "\r\nSubject: after\r\n\r\n"},
      {"reply that never ends", [] {
         // Builds about 2 MiB of 1002-byte lines with no terminator, so the reply cannot end
         // inside the 1 MiB bound.
         std::string s;
         while (s.size() < 2u * 1024 * 1024) s += std::string(1000, 'b') + "\r\n";
         return s;
       }(),
       smallReply, ErrorKind::kReplyTooLarge, ""},
      {"endless status line", "", Limits{}, ErrorKind::kLineTooLong, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Script script = ParseScript(kGreetAndLogin);
    script.Client("TOP 1 0");
    // An empty reply marks the endless-status-line case: "+OK " followed by 100000 bytes and never
    // a line break.
    if (c.reply.empty()) {
      script.ServerRaw("+OK " + std::string(100000, 's'));
    } else {
      // Every other reply gets a status line first, and then the body from the case.
      script.ServerRaw("+OK\r\n" + c.reply);
    }
    // The STAT exchange is only reached when the client stayed in step. After a fatal error the
    // client disconnects and never sends it.
    script.Client("STAT");
    script.Server("+OK 1 10");
    ScriptedConnector connector;
    connector.AddConnection(script);
    Client client(connector, c.limits);
    ASSERT_TRUE(client.Connect(testing::TestAccount()).ok());
    ASSERT_TRUE(client.Login("alice", "secret").ok());
    Result<std::string> top = client.Top(1, 0);
    EXPECT_EQ(top.status().kind(), c.kind) << top.status().reason();
    if (c.kind == ErrorKind::kNone) {
      // EXPECT_TRUE on a comparison avoids printing megabytes when the check fails. The message
      // reports only the size.
      EXPECT_TRUE(*top == c.text) << "text of " << top->size() << " bytes";
      // Every success case here is a shortened value, so the client must report the last reply as
      // cut.
      EXPECT_TRUE(client.LastReplyCut());
      // A working STAT proves the rest of the oversized reply, up to its terminator, was read and
      // thrown away.
      EXPECT_TRUE(client.Stat().ok());
    } else {
      EXPECT_EQ(client.state(), State::kDisconnected);
    }
  }
}

// A listing longer than what can be listed, and a message with a line past the bound, are
// read to their end and refused as values; the session stays in step for the next command.
TEST(Session, OverlongListingAndMessageLeaveTheSessionUsable) {
  // Three messages allowed against a listing of four, and data lines bounded at 10 bytes, which
  // both RETR lines exceed.
  Limits limits;
  limits.maxMessages = 3;
  limits.maxDataLine = 10;
  ScriptedConnector connector;
  connector.AddConnection(ParseScript(Login(R"(C: LIST
S: +OK
S: 1 10
S: 2 10
S: 3 10
S: 4 10
S: .
C: RETR 1
S: +OK
S: Subject: short
S: 0123456789abcdef
S: .
C: STAT
S: +OK 3 30
)")));
  Client client(connector, limits);
  ASSERT_TRUE(client.Connect(testing::TestAccount()).ok());
  ASSERT_TRUE(client.Login("alice", "secret").ok());
  Result<std::vector<ListEntry>> list = client.List();
  // The listing is refused as a value with kReplyCut, not as a fatal error. The reason names the
  // bound of 3.
  EXPECT_EQ(list.status().kind(), ErrorKind::kReplyCut);
  EXPECT_EQ(list.status().reason(), "サーバー上のメールが多すぎます(確認できるのは 3 通までです)");
  Result<std::string> retr = client.Retr(1);
  EXPECT_EQ(retr.status().kind(), ErrorKind::kReplyCut);
  EXPECT_EQ(retr.status().reason(), "メール(1)に長すぎる行(10 バイト超)があります");
  // STAT succeeding with count 3 shows both oversized replies were read up to their terminators
  // and nothing from them was left in the stream.
  Result<StatReply> stat = client.Stat();
  ASSERT_TRUE(stat.ok()) << stat.status().reason();
  EXPECT_EQ(stat->count, 3);
}

// A whole exchange is bounded, not only each wait: a server that sends a little just inside
// every TimeOut is cut off after about twice TimeOut, while a slow but steady transfer (a
// 1 MiB message at 10 KB/s) earns the time it needs. Time is virtual.
TEST(Session, TrickleIsCutOffWhileSteadyTransferCompletes) {
  using std::chrono::milliseconds;
  using std::chrono::seconds;
  // atMost bounds the virtual time taken by RETR alone. reply appends the server's whole answer to
  // the script.
  struct Case {
    const char* name;
    seconds timeout;
    std::function<void(Script&)> reply;  // the server's answer to RETR 1
    ErrorKind kind;
    milliseconds atMost;  // virtual time the exchange may take
  };
  // Every 29 s stall stays inside a 30 s TimeOut, but the 100 lines would take 2900 s in all. The
  // exchange must still end within 90 s.
  const auto trickleLines = [](Script& s) {
    s.Server("+OK");
    for (int i = 0; i < 100; ++i) {
      s.Stall(milliseconds(29000));
      s.Server("Received: trickle " + std::to_string(i));
    }
    s.Server(".");
  };
  // Sends the 13 bytes of "+OK slow\r\n.\r\n" one every 29 s, so the status line alone would take
  // 290 s to complete.
  const auto trickleStatus = [](Script& s) {
    for (char c : std::string("+OK slow\r\n.\r\n")) {
      s.Stall(milliseconds(29000));
      s.ServerRaw(std::string(1, c));
    }
  };
  // Each 1 s stall is followed by ten lines of 1022 + 2 bytes, which is 10240 bytes. Over 103
  // chunks that is 1054720 bytes in about 103 s, within the 104 s allowed.
  const auto steady = [](Script& s) {
    s.Server("+OK");
    const std::string line(1022, 'm');
    for (int chunk = 0; chunk < 103; ++chunk) {
      s.Stall(milliseconds(1000));
      std::string tenKib;
      for (int i = 0; i < 10; ++i) tenKib += line + "\r\n";
      s.ServerRaw(tenKib);
    }
    s.Server(".");
  };
  const Case cases[] = {
      {"a line just inside every TimeOut", seconds(30), trickleLines, ErrorKind::kTimeout,
       milliseconds(90000)},
      {"a status line byte by byte", seconds(30), trickleStatus, ErrorKind::kTimeout,
       milliseconds(90000)},
      {"1 MiB at 10 KB/s, TimeOut 30 s", seconds(30), steady, ErrorKind::kNone,
       milliseconds(104000)},
      {"1 MiB at 10 KB/s, TimeOut 1 s", seconds(1), steady, ErrorKind::kNone,
       milliseconds(104000)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Script script = ParseScript(kGreetAndLogin);
    script.Client("RETR 1");
    c.reply(script);
    ScriptedConnector connector;
    connector.AddConnection(script);
    Client client(connector);
    ConnectOptions account = testing::TestAccount();
    account.timeout = c.timeout;
    ASSERT_TRUE(client.Connect(account).ok());
    ASSERT_TRUE(client.Login("alice", "secret").ok());
    // The start is read from the connector's virtual clock after login, so only the RETR exchange
    // is measured.
    const milliseconds start = connector.Now();
    Result<std::string> retr = client.Retr(1);
    EXPECT_EQ(retr.status().kind(), c.kind) << retr.status().reason();
    EXPECT_LE(connector.Now() - start, c.atMost);
    if (c.kind == ErrorKind::kNone) {
      // Only the 103 stalled chunks count toward the size. The "+OK" status line and the "."
      // terminator are not part of the value.
      EXPECT_EQ(retr->size(), 103u * 10 * 1024);
    } else {
      // A cut-off trickle must be reported with the too-slow wording in its reason, and must end
      // the session.
      EXPECT_NE(retr.status().reason().find("遅すぎる"), std::string::npos);
      EXPECT_EQ(client.state(), State::kDisconnected);
    }
  }
}

}  // namespace
}  // namespace pelimo::pop3
