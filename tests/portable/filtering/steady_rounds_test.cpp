// The round trips of a later check: an account session that remembers what a server told it
// sends the login, the listing and the ids in one write and QUIT with the last new header
// where the server pipelines, and waits for each reply where it does not, or where spam may
// still have to be deleted. Whatever it sends together, the check log, the balloon block and
// the counts are those of a session that asked for everything one at a time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "check/pop3/scripted_transport.h"
#include "mailbox_script.h"
#include "session_world.h"

namespace pelimo {
namespace {

using testing::Kind;
using testing::Mail;
using testing::MailboxScript;
using testing::MakeMail;
using testing::SessionWorld;

enum class Capa { kPipelining, kNoPipelining, kNone };

// The exchange of a remembering session with a server holding `mails` (message i has size
// 100 + i, like MailboxScript's, so both scripts list the same mailbox the same way), written
// in reply order: the scripted server holds each reply until its command has arrived, so the
// script fits a client that pipelines and one that does not.
struct SteadyScript {
  Kind kind = Kind::kPlain;
  Capa capa = Capa::kPipelining;
  std::vector<std::pair<std::string, Mail>> mails;

  pop3::Script Build(const std::vector<int>& fetched, bool asksCapa) const {
    const int n = static_cast<int>(mails.size());
    pop3::Script s;
    s.Server("+OK Dovecot ready.").Client("USER alice").Server("+OK");
    s.Client("PASS secret").Server("+OK Logged in.");
    if (kind == Kind::kPlain) {
      List(s);
      Ids(s);
    } else {
      for (int twice = 0; twice < 2; ++twice) {
        s.Client("STAT").Server("+OK " + std::to_string(n) + " " + std::to_string(100 * n));
      }
      Ids(s);
      List(s);
    }
    if (asksCapa) {
      s.Client("CAPA");
      if (capa == Capa::kNone) {
        s.Server("-ERR Unknown command.");
      } else {
        s.Server("+OK").Server("TOP").Server("UIDL");
        if (capa == Capa::kPipelining) s.Server("PIPELINING");
        s.Server(".");
      }
    }
    const int lines = kind == Kind::kPlain ? 1 : 0;
    for (int i : fetched) {
      s.Client("TOP " + std::to_string(i) + " " + std::to_string(lines)).Server("+OK");
      MailboxScript::SendLines(s, mails[static_cast<std::size_t>(i - 1)].second.Top(lines));
    }
    s.Client("QUIT").Server("+OK Logging out.");
    return s;
  }

  void List(pop3::Script& s) const {
    s.Client("LIST").Server("+OK " + std::to_string(mails.size()) + " messages:");
    for (std::size_t i = 1; i <= mails.size(); ++i) {
      s.Server(std::to_string(i) + " " + std::to_string(100 + i));
    }
    s.Server(".");
  }
  void Ids(pop3::Script& s) const {
    s.Client("UIDL").Server("+OK");
    for (std::size_t i = 1; i <= mails.size(); ++i) {
      s.Server(std::to_string(i) + " " + mails[i - 1].first);
    }
    s.Server(".");
  }
};

// What a session that remembers nothing leaves for the same mailbox.
struct Traces {
  std::string log;
  std::string block;
  int balloonKind = 0;
  std::string ids;
  int checkError = 0;
  bool operator==(const Traces&) const = default;
};

Traces TracesOf(const CycleState& state) {
  return {state.CheckLog, state.AccountBlock[1], state.BalloonKind, state.CurrentMessageIds[1],
          state.CheckError};
}

Traces FreshTraces(Kind kind, const std::vector<Mail>& mails, bool spamList) {
  SessionWorld fresh;
  if (kind == Kind::kSsl) fresh.settings.Account(1).SSL = 1;
  if (spamList) {
    fresh.settings.app.meiwaku = 1;
    fresh.data.WriteList(kMeiwakuListFile, {"nobody@spam.example"});
  }
  fresh.Serve(MailboxScript(kind, mails, false).Build());
  fresh.Check();
  EXPECT_EQ(fresh.Transcript(), fresh.expected);
  return TracesOf(fresh.state);
}

const Mail kA = MakeMail("Taro <a@x>", "first", "a@x");
const Mail kB = MakeMail("b@x", "second", "b@x", "Cc: c@x\n");
const Mail kC = MakeMail("c@x", "third", "c@x");

TEST(SteadyRounds, LaterChecksSendWhatTheyKnowTogether) {
  const std::string pipelinedLogin = "USER alice\r\nPASS secret\r\nLIST\r\nUIDL\r\n";
  const std::vector<std::string> oneByOne = {"USER alice\r\n", "PASS secret\r\n", "LIST\r\n",
                                             "UIDL\r\n", "TOP 3 1\r\n", "QUIT\r\n"};
  const struct {
    const char* name;
    Kind kind;
    Capa capa;
    bool spamList;
    bool portChanged;
    std::vector<std::string> secondRounds;
  } cases[] = {
      {"plain, PIPELINING: login with listing and ids, then the new header with QUIT",
       Kind::kPlain, Capa::kPipelining, false, false,
       {pipelinedLogin, "TOP 3 1\r\nQUIT\r\n"}},
      {"spam to look for: QUIT waits until the headers are judged", Kind::kPlain,
       Capa::kPipelining, true, false, {pipelinedLogin, "TOP 3 1\r\n", "QUIT\r\n"}},
      {"TLS, PIPELINING: both STATs, the ids and the listing come with the login", Kind::kSsl,
       Capa::kPipelining, false, false,
       {"USER alice\r\nPASS secret\r\nSTAT\r\nSTAT\r\nUIDL\r\nLIST\r\n", "TOP 3 0\r\nQUIT\r\n"}},
      {"no PIPELINING: one command at a time, CAPA not asked again", Kind::kPlain,
       Capa::kNoPipelining, false, false, oneByOne},
      {"no CAPA: one command at a time, CAPA not asked again", Kind::kPlain, Capa::kNone, false,
       false, oneByOne},
      {"another port is another server: asked and fetched as the first time", Kind::kPlain,
       Capa::kPipelining, false, true,
       {"USER alice\r\n", "PASS secret\r\n", "LIST\r\n", "UIDL\r\n", "CAPA\r\n",
        "TOP 1 1\r\nTOP 2 1\r\nTOP 3 1\r\nQUIT\r\n"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SessionWorld w;
    if (c.kind == Kind::kSsl) w.settings.Account(1).SSL = 1;
    if (c.spamList) {
      w.settings.app.meiwaku = 1;
      w.data.WriteList(kMeiwakuListFile, {"nobody@spam.example"});
    }
    AccountSession session = w.MakeSession(/*rememberHeaders=*/true);
    const SteadyScript first{c.kind, c.capa, {{"u1", kA}, {"u2", kB}}};
    w.Serve(first.Build({1, 2}, true));
    session.CheckAccount(1);

    if (c.portChanged) w.settings.Account(1).MailPort = "1110";
    w.state = CycleState{};
    const SteadyScript second{c.kind, c.capa, {{"u1", kA}, {"u2", kB}, {"u3", kC}}};
    w.Serve(c.portChanged ? second.Build({1, 2, 3}, true) : second.Build({3}, false));
    session.CheckAccount(1);

    EXPECT_EQ(w.Transcript(), w.expected);
    ASSERT_EQ(w.connector.sessions().size(), 2u);
    EXPECT_EQ(w.connector.sessions()[1]->rounds, c.secondRounds);
    EXPECT_EQ(TracesOf(w.state), FreshTraces(c.kind, {kA, kB, kC}, c.spamList));
  }
}

// A refused login is an answer, not a failure of pipelining: the retry pipelines again and
// the log says what a session that waited says. A server that takes the login but drops what
// came with it is asked one command at a time from then on, capabilities included.
TEST(SteadyRounds, ARefusedOrDroppedBatch) {
  const std::string pipelinedLogin = "USER alice\r\nPASS secret\r\nLIST\r\nUIDL\r\n";
  const std::string refusedScript =
      "S: +OK Dovecot ready.\nC: USER alice\nC: PASS secret\nC: LIST\nC: UIDL\nS: +OK\n"
      "S: -ERR [AUTH] Authentication failed.\nS: -ERR Unknown command.\n"
      "S: -ERR Unknown command.\n";
  const std::string droppedScript =
      "S: +OK Dovecot ready.\nC: USER alice\nC: PASS secret\nC: LIST\nC: UIDL\nS: +OK\n"
      "S: +OK Logged in.\nCLOSE\n";
  const SteadyScript first{Kind::kPlain, Capa::kPipelining, {{"u1", kA}, {"u2", kB}}};
  const SteadyScript second{Kind::kPlain, Capa::kPipelining, {{"u1", kA}, {"u2", kB}, {"u3", kC}}};

  {
    SCOPED_TRACE("the password refused in the batch, twice");
    SessionWorld w;
    AccountSession session = w.MakeSession(/*rememberHeaders=*/true);
    w.Serve(first.Build({1, 2}, true));
    session.CheckAccount(1);
    w.state = CycleState{};
    w.Serve(pop3::ParseScript(refusedScript));
    w.Serve(pop3::ParseScript(refusedScript));
    session.CheckAccount(1);
    EXPECT_EQ(w.Transcript(), w.expected);
    ASSERT_EQ(w.connector.sessions().size(), 3u);
    EXPECT_EQ(w.connector.sessions()[1]->rounds, std::vector<std::string>{pipelinedLogin});
    EXPECT_EQ(w.connector.sessions()[2]->rounds, std::vector<std::string>{pipelinedLogin});

    SessionWorld waiting;
    const std::string refusedOneByOne =
        "S: +OK Dovecot ready.\nC: USER alice\nS: +OK\nC: PASS secret\n"
        "S: -ERR [AUTH] Authentication failed.\n";
    waiting.Serve(pop3::ParseScript(refusedOneByOne));
    waiting.Serve(pop3::ParseScript(refusedOneByOne));
    waiting.Check();
    EXPECT_EQ(waiting.Transcript(), waiting.expected);
    EXPECT_EQ(w.state.CheckLog, waiting.state.CheckLog);
    EXPECT_EQ(w.state.CheckError, kCheckErrorLogin);
    EXPECT_EQ(w.state.accountFailures, waiting.state.accountFailures);
  }
  {
    SCOPED_TRACE("the server drops what came with the login");
    SessionWorld w;
    AccountSession session = w.MakeSession(/*rememberHeaders=*/true);
    w.Serve(first.Build({1, 2}, true));
    session.CheckAccount(1);
    w.state = CycleState{};
    w.Serve(pop3::ParseScript(droppedScript));
    w.Serve(second.Build({3}, true));
    session.CheckAccount(1);
    EXPECT_EQ(w.Transcript(), w.expected);
    ASSERT_EQ(w.connector.sessions().size(), 3u);
    EXPECT_EQ(w.connector.sessions()[2]->rounds,
              (std::vector<std::string>{"USER alice\r\n", "PASS secret\r\n", "LIST\r\n",
                                        "UIDL\r\n", "CAPA\r\n", "TOP 3 1\r\nQUIT\r\n"}));
    EXPECT_EQ(TracesOf(w.state), FreshTraces(Kind::kPlain, {kA, kB, kC}, false));
  }
}

}  // namespace
}  // namespace pelimo
