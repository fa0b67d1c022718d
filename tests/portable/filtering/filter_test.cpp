// Filtering inside a real account session against scripted servers: what is listed, logged,
// deleted and archived, the change test, folding and secret mail as the counts and the block
// show them, and that pipelined header fetches leave exactly the same traces.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "check/balloon/balloon_text.h"
#include "check/filter/header_memory.h"
#include "check/filter/spam_archive.h"
#include "mailbox_script.h"
#include "session_world.h"

namespace pelimo {
namespace {

using testing::Kind;
using testing::Mail;
using testing::MailboxScript;
using testing::MakeMail;
using testing::SessionWorld;

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The lines of CheckLog between the LIST reply and the QUIT reply.
std::vector<std::string> ListedLines(const std::string& log) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < log.size()) {
    const std::size_t end = log.find("\r\n", start);
    const std::string line = log.substr(start, end - start);
    if (!line.empty() && line[0] >= '1' && line[0] <= '9' && Contains(line, "\t")) {
      lines.push_back(line);
    }
    if (end == std::string::npos) break;
    start = end + 2;
  }
  return lines;
}

TEST(Filtering, ListsEveryMessageWithItsLogLineAndBlock) {
  SessionWorld w;
  const std::vector<Mail> mails = {
      MakeMail("Taro <taro@example.jp>", "=?ISO-2022-JP?B?GyRCMnE1RCRON28bKEI=?=", "m1@x"),
      MakeMail("hanako@example.jp", "Re: =?UTF-8?Q?=E8=B3=87=E6=96=99?=", "m2@x",
               "Status: RO\nCc: jiro@example.jp\n"),
      MakeMail("=?Shift_JIS?B?jlKTYw==?= <yamada@example.jp>", "=?UTF-8?B?SFRNTOODoeODvOODqw==?=",
               "m3@x", "Content-Type: multipart/mixed; boundary=b\n"),
  };
  w.Serve(MailboxScript(Kind::kPlain, mails, false).Build());
  w.Check();
  EXPECT_EQ(w.Transcript(), w.expected);

  EXPECT_EQ(ListedLines(w.state.CheckLog),
            (std::vector<std::string>{"1.()\talice@example.jp\ttaro@example.jp\t会議の件",
                                      "2.(RO)\talice@example.jp\thanako@example.jp\tRe: 資料",
                                      "3.()\talice@example.jp\tyamada@example.jp\tHTMLメール"}));
  EXPECT_EQ(w.state.CurrentMessageIds[1], "<m1@x><m2@x><m3@x>");
  EXPECT_EQ(w.state.BalloonKind, 3);
  EXPECT_EQ(w.state.HiddenCount, 0);
  EXPECT_EQ(w.state.AccountsWithMail, "1000000");
  const std::string& block = w.state.AccountBlock[1];
  EXPECT_TRUE(Contains(block, "【アカウント】：main")) << block;
  EXPECT_TRUE(Contains(block, "<U>Taro &lt;taro@example.jp&gt; 様</U>  <BR>")) << block;
  // No display name: the bare address; several recipients: the CC icon; read: icon 1.
  EXPECT_TRUE(Contains(block, "<U>hanako@example.jp 様</U>  <IMG src=\"idx:2\">　<BR>"
                              "　<IMG src=\"idx:1\"><IMG src=\"idx:4\"> 『Re: 資料』"))
      << block;
  EXPECT_TRUE(Contains(block, "<U>山田 &lt;yamada@example.jp&gt; 様</U>")) << block;
  EXPECT_TRUE(Contains(block, "<IMG src=\"idx:0\"><IMG src=\"idx:3\"> 『HTMLメール』")) << block;
  EXPECT_EQ(w.state.CheckError, kCheckErrorNone);
}

struct SpamCase {
  const char* name;
  int meiwaku;
  int save;
  const char* accountId;
  std::vector<std::string> spamList;
  std::vector<Mail> mails;
  std::vector<int> spamNumbers;  // retrieved (with save) and deleted, in order
  std::vector<std::string> files;
  std::vector<std::string> listedSubjects;
};

std::vector<SpamCase> SpamCases() {
  const std::vector<Mail> sale = {MakeMail("shop@ads.example", "Big Sale today", "s1@x"),
                                  MakeMail("friend@example.jp", "big sale today", "s2@x"),
                                  MakeMail("x@bad.example", "hello", "s3@x")};
  return {
      {"a subject word, letter case counting", 1, 0, "main", {"Sale"}, sale, {1}, {},
       {"big sale today", "hello"}},
      {"spam deletion off: listed like any other mail", 0, 1, "main", {"Sale"}, sale, {}, {},
       {"Big Sale today", "big sale today", "hello"}},
      {"a sender's domain for this account", 1, 0, "main", {"main*@bad.example*"}, sale, {3},
       {}, {"Big Sale today", "big sale today"}},
      {"a sender's domain for another account", 1, 0, "main", {"other*@bad.example*"}, sale,
       {}, {}, {"Big Sale today", "big sale today", "hello"}},
      {"a whole sender address", 1, 0, "main", {"main*shop@ads.example*"}, sale, {1}, {},
       {"big sale today", "hello"}},
      {"kept copies, named by time and subject", 1, 1, "main", {"sale", "hello"}, sale, {2, 3},
       {"[20240131 090507123] big sale today.eml", "[20240131 090508123] hello.eml"},
       {"Big Sale today"}},
      {"a subject unfit for a file name", 1, 1, "main", {"win"},
       {MakeMail("a@x", "win/lose: who?", "w1@x")}, {1}, {"[20240131 090507123] win■lose■ who■.eml"},
       {}},
  };
}

TEST(Filtering, SpamIsDeletedAndOptionallyKept) {
  for (const SpamCase& c : SpamCases()) {
    SCOPED_TRACE(c.name);
    SessionWorld w;
    w.settings.app.meiwaku = c.meiwaku;
    w.settings.app.meiwakuSave2File = c.save;
    w.settings.Account(1).ID = c.accountId;
    w.data.WriteList(kMeiwakuListFile, c.spamList);
    const MailboxScript mailbox(Kind::kPlain, c.mails, false);
    w.Serve(mailbox.Build([&](pop3::Script& s) {
      for (int n : c.spamNumbers) {
        if (c.save == 1) mailbox.Retr(s, n);
        s.Client("DELE " + std::to_string(n)).Server("+OK Marked to be deleted.");
      }
    }));
    w.Check();
    EXPECT_EQ(w.Transcript(), w.expected);

    std::vector<std::string> files;
    for (const auto& [name, bytes] : w.data.SpamFiles()) {
      files.push_back(name);
      // The copy is the message as the server sent it.
      bool found = false;
      for (const Mail& m : c.mails) found = found || bytes == m.WithCrLf();
      EXPECT_TRUE(found) << name;
    }
    EXPECT_EQ(files, c.files);
    std::vector<std::string> subjects;
    for (const std::string& line : ListedLines(w.state.CheckLog)) {
      subjects.push_back(line.substr(line.rfind('\t') + 1));
    }
    EXPECT_EQ(subjects, c.listedSubjects);
    EXPECT_EQ(w.state.BalloonKind, static_cast<int>(c.listedSubjects.size()));
    EXPECT_EQ(w.wait.waits, std::vector<int>(c.save == 1 ? c.spamNumbers.size() : 0, 1000));
    std::string ids;
    for (const Mail& m : c.mails) ids += m.id;
    EXPECT_EQ(w.state.CurrentMessageIds[1], ids) << "spam counts as being on the server";
  }
}

TEST(Filtering, TheCopyIsCompleteBeforeTheDeletionIsSent) {
  SessionWorld w;
  w.settings.app.meiwaku = 1;
  w.settings.app.meiwakuSave2File = 1;
  w.data.WriteList(kMeiwakuListFile, {"Sale"});
  const MailboxScript mailbox(Kind::kPlain, {MakeMail("a@x", "Sale", "a@x")}, false);
  w.Serve(mailbox.Build([&](pop3::Script& s) {
    mailbox.Retr(s, 1);
    s.Client("DELE 1").Server("+OK");
  }));
  // The pump runs whenever the session waits for the server: when it waits for the answer to
  // DELE, the copy must already be there under its final name, and no temporary file left.
  std::vector<std::string> filesAtDele;
  bool sawDele = false;
  w.connector.SetPump([&] {
    const auto& sessions = w.connector.sessions();
    if (sawDele || sessions.empty() || !Contains(sessions.back()->transcript, "DELE 1")) return;
    sawDele = true;
    for (const auto& [name, bytes] : w.data.SpamFiles()) filesAtDele.push_back(name);
  });
  w.Check();
  EXPECT_EQ(w.Transcript(), w.expected);
  ASSERT_TRUE(sawDele);
  EXPECT_EQ(filesAtDele, std::vector<std::string>{"[20240131 090507123] Sale.eml"});
}

TEST(Filtering, SpamThatCannotBeRetrievedWholeIsNeitherKeptNorDeleted) {
  const Mail spam = MakeMail("a@x", "Sale", "sp@x");
  const Mail other = MakeMail("b@x", "hello", "ok@x");
  const struct {
    const char* name;
    std::function<void(pop3::Script&)> retr;
    bool quit;
    int checkError;
  } cases[] = {
      {"refused", [](pop3::Script& s) { s.Client("RETR 1").Server("-ERR cannot read message"); },
       true, kCheckErrorNone},
      {"cut off halfway",
       [](pop3::Script& s) {
         s.Client("RETR 1").Server("+OK").Server("From: a@x").Server("Subject: Sale").Close();
       },
       false, kCheckErrorUnreachable},
      // Read to its end, so the session goes on; only a whole message is kept or deleted.
      {"a line past the bound",
       [](pop3::Script& s) {
         s.Client("RETR 1").Server("+OK").Server("From: a@x").Server("Subject: Sale").Server("");
         s.Server(std::string(2 * 1024 * 1024, 'z')).Server(".");
       },
       true, kCheckErrorNone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SessionWorld w;
    w.settings.app.meiwaku = 1;
    w.settings.app.meiwakuSave2File = 1;
    w.data.WriteList(kMeiwakuListFile, {"Sale"});
    w.Serve(
        MailboxScript(Kind::kPlain, {spam, other}, false).Build(c.retr, c.quit));
    EXPECT_NO_THROW(w.Check());
    EXPECT_EQ(w.Transcript(), w.expected);
    EXPECT_TRUE(w.data.SpamFiles().empty());
    EXPECT_FALSE(Contains(w.Transcript(), "DELE"));
    EXPECT_EQ(w.state.CheckError, c.checkError);
    EXPECT_EQ(w.state.CurrentMessageIds[1], "<sp@x><ok@x>");
    // The refused one: the rest of the account goes on; the cut one: the account has no
    // result this time.
    EXPECT_EQ(w.state.BalloonKind, c.checkError == kCheckErrorNone ? 1 : 0);
    EXPECT_EQ(w.state.AccountBlock[1].empty(), c.checkError != kCheckErrorNone);
    EXPECT_TRUE(Contains(w.state.CheckLog, "1.()\talice@example.jp\tb@x\thello"));
  }
}

// The same millisecond and subject (or a clock set back) give one name: the later copy gets a
// number instead of replacing the earlier one.
TEST(Filtering, SpamCopiesWithTheSameNameAreAllKept) {
  testing::TempDataFolder data;
  const ArchiveTime time{2024, 1, 31, 9, 5, 7, 123};
  for (const char* message : {"first\r\n", "second\r\n", "third\r\n"}) {
    SaveSpamCopy(data.path(), time, "Sale", message);
  }
  EXPECT_EQ(data.SpamFiles(),
            (std::vector<std::pair<std::string, std::string>>{
                {"[20240131 090507123] Sale (2).eml", "second\r\n"},
                {"[20240131 090507123] Sale (3).eml", "third\r\n"},
                {"[20240131 090507123] Sale.eml", "first\r\n"}}));
}

TEST(Filtering, ACopyThatCannotBeWrittenStopsTheCheckBeforeTheDeletion) {
  SessionWorld w;
  w.settings.app.meiwaku = 1;
  w.settings.app.meiwakuSave2File = 1;
  w.data.WriteList(kMeiwakuListFile, {"Sale"});
  // A file where the folder should be: the folder cannot be made.
  std::ofstream(w.data.native() / kSpamFolderName) << "in the way";
  const MailboxScript mailbox(Kind::kPlain, {MakeMail("a@x", "Sale", "a@x")}, false);
  w.Serve(mailbox.Build([&](pop3::Script& s) { mailbox.Retr(s, 1); }, false));
  EXPECT_THROW(w.Check(), SpamArchiveError);
  EXPECT_EQ(w.Transcript(), w.expected);
  EXPECT_FALSE(Contains(w.Transcript(), "DELE"));
  EXPECT_FALSE(Contains(w.Transcript(), "QUIT"));
  EXPECT_TRUE(w.connector.sessions()[0]->released);
}

TEST(Filtering, ReadMailIsLeftOutOnlyWithKidokuAndStillCountsAsPresent) {
  const std::vector<Mail> mails = {MakeMail("a@x", "read", "r1@x", "Status: RO\n"),
                                   MakeMail("b@x", "seen", "r2@x", "Status: R\n"),
                                   MakeMail("c@x", "lower", "r3@x", "Status: ro\n"),
                                   MakeMail("d@x", "new", "r4@x")};
  for (const int kidoku : {0, 1}) {
    SessionWorld w;
    w.settings.app.Kidoku = kidoku;
    w.Serve(MailboxScript(Kind::kPlain, mails, false).Build());
    w.Check();
    EXPECT_EQ(w.Transcript(), w.expected);
    std::vector<std::string> listed;
    for (const std::string& line : ListedLines(w.state.CheckLog)) listed.push_back(line.substr(0, 6));
    const std::vector<std::string> withKidoku = {"1.(R)\t", "2.(ro)", "3.()\ta"};
    const std::vector<std::string> without = {"1.(RO)", "2.(R)\t", "3.(ro)", "4.()\ta"};
    EXPECT_EQ(listed, kidoku == 1 ? withKidoku : without);
    EXPECT_EQ(w.state.BalloonKind, kidoku == 1 ? 3 : 4);
    EXPECT_EQ(w.state.CurrentMessageIds[1], "<r1@x><r2@x><r3@x><r4@x>");
  }
}

TEST(Filtering, AnAccountWhoseMailWasDismissedStaysAwayUntilItChanges) {
  const std::vector<Mail> two = {MakeMail("a@x", "one", "1@x"), MakeMail("b@x", "two", "2@x")};
  std::vector<Mail> three = two;
  three.push_back(MakeMail("c@x", "three", "3@x"));
  const struct {
    const char* name;
    std::vector<Mail> mails;
    bool dismissed;
    bool changed;
  } cases[] = {
      {"same mail, dismissed", two, true, false},
      {"same mail, not dismissed", two, false, true},
      {"one more message", three, true, true},
      {"another order", {two[1], two[0]}, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SessionWorld w;
    w.state.SeenMessageIds[1] = "<1@x><2@x>";
    w.state.BalloonDismissed = c.dismissed;
    w.Serve(MailboxScript(Kind::kPlain, c.mails, false).Build());
    w.Check();
    EXPECT_EQ(w.Transcript(), w.expected);
    EXPECT_EQ(w.state.BalloonKind, c.changed ? static_cast<int>(c.mails.size()) : 0);
    EXPECT_EQ(w.state.AccountsWithMail, c.changed ? "1000000" : "000000");
    EXPECT_EQ(w.state.AccountBlock[1].empty(), !c.changed);
    // Old messages are part of the block again, not only the new one.
    if (c.changed) {
      EXPECT_TRUE(Contains(w.state.AccountBlock[1], "『one』"));
    }
    // The log lists the mail either way.
    EXPECT_EQ(ListedLines(w.state.CheckLog).size(), c.mails.size());
  }
}

TEST(Filtering, MailingListsAndSecretSendersReachTheCounts) {
  SessionWorld w;
  w.data.WriteList(kSendToListFile, {"ml@lists.example"});
  w.data.WriteList(kHimituListFile, {"Secret@Example.jp"});
  w.settings.app.Naisyo = 0;
  const std::vector<Mail> mails = {
      MakeMail("a@x", "list 1", "l1@x", "Reply-To: ml@lists.example\n"),
      MakeMail("secret@example.jp", "hidden", "h@x"),
      MakeMail("b@x", "list 2", "l2@x", "Reply-To: ML <ml@lists.example>\n"),
      MakeMail("c@x", "plain", "p@x"),
  };
  w.Serve(MailboxScript(Kind::kPlain, mails, false).Build());
  w.Check();
  EXPECT_EQ(w.Transcript(), w.expected);
  EXPECT_EQ(w.state.BalloonKind, 4);
  EXPECT_EQ(w.state.HiddenCount, 1);
  const std::string& block = w.state.AccountBlock[1];
  EXPECT_TRUE(Contains(block, "  ml@lists.example 様より　<BR>                 2　通のメールがあります"))
      << block;
  EXPECT_TRUE(Contains(block, "『plain』")) << block;
  EXPECT_FALSE(Contains(block, "hidden")) << block;
  EXPECT_FALSE(Contains(block, "『list 1』")) << block;
}

// Pipelined or not, the traces are the same: log, deletions in order, copies, block.
TEST(Filtering, PipelinedHeaderFetchesLeaveTheSameTraces) {
  std::vector<Mail> mails;
  for (int i = 1; i <= 40; ++i) {
    const bool spam = i % 7 == 0;
    mails.push_back(MakeMail("sender" + std::to_string(i) + "@example.jp",
                             (spam ? "Sale " : "Hello ") + std::to_string(i),
                             "id" + std::to_string(i) + "@x", i % 5 == 0 ? "Status: RO\n" : ""));
  }
  struct Outcome {
    std::string log, transcript, block, ids;
    std::vector<std::pair<std::string, std::string>> files;
    std::size_t inFlight = 0;
  };
  auto run = [&](Kind kind, bool pipelining) {
    SessionWorld w;
    if (kind == Kind::kSsl) w.settings.Account(1).SSL = 1;
    w.settings.app.meiwaku = 1;
    w.settings.app.meiwakuSave2File = 1;
    w.settings.app.Kidoku = 1;
    w.data.WriteList(kMeiwakuListFile, {"Sale"});
    const MailboxScript mailbox(kind, mails, pipelining);
    w.Serve(mailbox.Build([&](pop3::Script& s) {
      for (int n = 7; n <= 40; n += 7) {
        mailbox.Retr(s, n);
        s.Client("DELE " + std::to_string(n)).Server("+OK");
      }
    }));
    w.Check();
    EXPECT_EQ(w.Transcript(), w.expected);
    EXPECT_EQ(w.state.CheckError, kCheckErrorNone);
    Outcome o{w.state.CheckLog, w.Transcript(), w.state.AccountBlock[1],
              w.state.CurrentMessageIds[1], w.data.SpamFiles(),
              w.connector.sessions()[0]->maxInFlight};
    return o;
  };
  for (const Kind kind : {Kind::kPlain, Kind::kSsl}) {
    const Outcome one = run(kind, false);
    const Outcome piped = run(kind, true);
    EXPECT_EQ(one.inFlight, 1u);
    EXPECT_GT(piped.inFlight, 1u);
    EXPECT_EQ(piped.log, one.log);
    EXPECT_EQ(piped.block, one.block);
    EXPECT_EQ(piped.ids, one.ids);
    EXPECT_EQ(piped.files, one.files);
    EXPECT_EQ(one.files.size(), 5u);
    // After the headers, the same RETR/DELE sequence.
    EXPECT_EQ(piped.transcript.substr(piped.transcript.find("RETR")),
              one.transcript.substr(one.transcript.find("RETR")));
    // Spam: 7, 14, ..., 35; read: every fifth, 35 being spam already.
    EXPECT_EQ(ListedLines(one.log).size(), 40u - 5u - 7u);
  }
}

TEST(Filtering, TheSslSessionReadsHeadersItsOwnWay) {
  const std::vector<Mail> mails = {
      MakeMail("a@x", "list 1", "l1@x", "Reply-To: ml@lists.example, owner@lists.example\n"),
      MakeMail("b@x", "list 2", "l2@x", "Reply-To: ml@lists.example, owner@lists.example\n"),
      MakeMail("\"Taro taro@example.jp\" <taro@example.jp>", "hi", "t@x")};
  std::string plainBlock, sslBlock;
  for (const Kind kind : {Kind::kPlain, Kind::kSsl}) {
    SessionWorld w;
    if (kind == Kind::kSsl) w.settings.Account(1).SSL = 1;
    w.data.WriteList(kSendToListFile, {"ml@lists.example"});
    // Built for TOP n 1 (plain) or TOP n 0 (SSL): the script fails on any other command.
    w.Serve(MailboxScript(kind, mails, false).Build());
    w.Check();
    EXPECT_EQ(w.Transcript(), w.expected);
    EXPECT_EQ(w.state.CheckError, kCheckErrorNone);
    (kind == Kind::kPlain ? plainBlock : sslBlock) = w.state.AccountBlock[1];
  }
  // Plain: the first Reply-To address is the list's own, so both messages join one group.
  // SSL: the Reply-To is both addresses, which is no group's key: a group per message.
  EXPECT_TRUE(Contains(plainBlock, "ml@lists.example 様より　<BR>                 2　通")) << plainBlock;
  EXPECT_FALSE(Contains(plainBlock, "1　通")) << plainBlock;
  EXPECT_TRUE(Contains(sslBlock, "ml@lists.example 様より　<BR>                 1　通")) << sslBlock;
  EXPECT_FALSE(Contains(sslBlock, "2　通")) << sslBlock;
  // SSL: the display name stops before the address written inside it.
  EXPECT_TRUE(Contains(plainBlock, "<U>Taro taro@example.jp &lt;taro@example.jp&gt; 様</U>"))
      << plainBlock;
  EXPECT_TRUE(Contains(sslBlock, "<U>Taro &lt;taro@example.jp&gt; 様</U>")) << sslBlock;
}

TEST(Filtering, AMessageTheServerNoLongerShowsIsPassedBy) {
  SessionWorld w;
  const std::vector<Mail> mails = {MakeMail("a@x", "one", "1@x"), MakeMail("b@x", "two", "2@x"),
                                   MakeMail("c@x", "three", "3@x")};
  w.Serve(MailboxScript(Kind::kPlain, mails, true).Missing(2).Build());
  w.Check();
  EXPECT_EQ(w.Transcript(), w.expected);
  EXPECT_EQ(w.state.CheckError, kCheckErrorNone);
  EXPECT_EQ(w.state.BalloonKind, 2);
  EXPECT_EQ(w.state.CurrentMessageIds[1], "<1@x><3@x>");
}

TEST(Filtering, AConnectionLostDuringTheHeadersEndsTheAccountWithAnError) {
  SessionWorld w;
  pop3::Script s;
  s.Server("+OK hi").Client("USER alice").Server("+OK").Client("PASS secret").Server("+OK in");
  s.Client("LIST").Server("+OK 2").Server("1 10").Server("2 10").Server(".");
  s.Client("CAPA").Server("-ERR no CAPA here");
  s.Client("TOP 1 1").Server("+OK").Server("From: a@x").Server("Subject: one").Server("").Server(".");
  s.Client("TOP 2 1").Server("+OK").Server("From: b@x").Close();
  w.Serve(s);
  EXPECT_NO_THROW(w.Check());
  EXPECT_EQ(w.Transcript(), w.expected);
  EXPECT_EQ(w.state.CheckError, kCheckErrorUnreachable);
  EXPECT_EQ(ErrorDetails(w.state), "<BR>　[main] サーバーとの接続が切れました");
  EXPECT_EQ(ListedLines(w.state.CheckLog), std::vector<std::string>{"1.()\t\ta@x\tone"});
  EXPECT_TRUE(Contains(w.state.CheckLog,
                       "ERR_Message : メールの確認中にサーバーとの通信ができなくなりました。\r\n"
                       "サーバーとの接続が切れました\r\n"));
  EXPECT_EQ(w.state.BalloonKind, 0);
  EXPECT_EQ(w.state.AccountBlock[1], "");
  EXPECT_EQ(w.state.AccountsWithMail, "000000");
}

// A hostile header must not hide the sender and subject that the listing, the spam words and
// the secret senders go by: neither a line of megabytes (cut, logged, the header read on) nor
// thousands of junk fields ahead of them. The other messages of the account are listed as usual.
TEST(Filtering, HostileHeadersStillGiveSenderAndSubject) {
  const auto headerAfter = [](const std::string& junk) {
    return Mail{junk + "From: a@x\nTo: alice@example.jp\nSubject: hello\nMessage-ID: <h@x>\n"
                       "\nbody\n",
                "<h@x>"};
  };
  std::string manyFields;
  for (int i = 0; i < 6000; ++i) manyFields += "X-Junk-" + std::to_string(i) + ": v\n";
  const struct {
    const char* name;
    std::string junk;
    bool logged;
  } cases[] = {
      {"a 2 MiB line", "X-Junk: " + std::string(2 * 1024 * 1024, 'j') + "\n", true},
      {"6000 junk fields", manyFields, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SessionWorld w;
    w.Serve(MailboxScript(Kind::kPlain, {headerAfter(c.junk), MakeMail("b@x", "next", "n@x")},
                          true)
                .Build());
    EXPECT_NO_THROW(w.Check());
    EXPECT_EQ(w.Transcript(), w.expected);
    EXPECT_EQ(w.state.CheckError, kCheckErrorNone);
    EXPECT_EQ(ListedLines(w.state.CheckLog),
              (std::vector<std::string>{"1.()\talice@example.jp\ta@x\thello",
                                        "2.()\talice@example.jp\tb@x\tnext"}));
    EXPECT_EQ(Contains(w.state.CheckLog,
                       "ERR_Message : メール(1)のヘッダーが長すぎるため、一部を省いて読みました。\r\n"),
              c.logged);
    EXPECT_EQ(w.state.BalloonKind, 2);
  }
}

// A plain mailbox that answers UIDL (or refuses it), for the header memory: which TOPs the
// session sends is the point, so the script is written out here.
pop3::Script RememberingMailbox(const std::vector<std::pair<std::string, Mail>>& mails,
                                bool uidl, const std::vector<int>& fetched, bool asksCapa) {
  pop3::Script s;
  s.Server("+OK Dovecot ready.").Client("USER alice").Server("+OK");
  s.Client("PASS secret").Server("+OK Logged in.");
  s.Client("LIST").Server("+OK");
  for (std::size_t i = 0; i < mails.size(); ++i) {
    s.Server(std::to_string(i + 1) + " " + std::to_string(mails[i].second.text.size()));
  }
  s.Server(".");
  s.Client("UIDL");
  if (uidl) {
    s.Server("+OK");
    for (std::size_t i = 0; i < mails.size(); ++i) {
      s.Server(std::to_string(i + 1) + " " + mails[i].first);
    }
    s.Server(".");
  } else {
    s.Server("-ERR Unknown command");
  }
  // Asked once: later sessions of the same server remember the answer.
  if (asksCapa) s.Client("CAPA").Server("+OK").Server("TOP").Server(".");
  for (int n : fetched) {
    s.Client("TOP " + std::to_string(n) + " 1").Server("+OK");
    MailboxScript::SendLines(s, mails[static_cast<std::size_t>(n - 1)].second.Top(1));
  }
  s.Client("QUIT").Server("+OK Logging out.");
  return s;
}

// Headers remembered by unique id: a later check fetches only what it has not seen (a new id,
// or a known id whose size changed), forgets ids the server no longer lists, and leaves
// exactly the traces a check that fetched every header leaves. A server without UIDL is
// checked as always.
TEST(Filtering, RememberedHeadersAreFetchedOnlyOnce) {
  const Mail a = MakeMail("Taro <a@x>", "first", "a@x");
  const Mail b = MakeMail("b@x", "second", "b@x", "Cc: c@x\n");
  const Mail c = MakeMail("c@x", "third", "c@x", "Status: RO\n");
  Mail aChanged = MakeMail("Taro <a@x>", "first, edited", "a@x");
  const struct {
    const char* name;
    std::vector<std::pair<std::string, Mail>> mails;
    bool uidl;
    std::vector<int> fetched;
    bool asksCapa = false;
  } checks[] = {
      {"first check: everything", {{"u1", a}, {"u2", b}}, true, {1, 2}, true},
      {"nothing new", {{"u1", a}, {"u2", b}}, true, {}},
      {"one new, one gone, one changed size",
       {{"u2", b}, {"u1", aChanged}, {"u3", c}}, true, {2, 3}},
      {"the size changed back: fetched again", {{"u2", b}, {"u1", a}}, true, {2}},
      {"an id listed twice: every header", {{"u2", b}, {"u2", a}}, true, {1, 2}},
      {"no UIDL: every header", {{"u2", b}, {"u1", a}}, false, {1, 2}},
  };
  SessionWorld remembering;
  AccountSession session = remembering.MakeSession(/*rememberHeaders=*/true);
  for (const auto& check : checks) {
    SCOPED_TRACE(check.name);
    remembering.state = CycleState{};
    remembering.Serve(
        RememberingMailbox(check.mails, check.uidl, check.fetched, check.asksCapa));
    session.CheckAccount(1);
    EXPECT_EQ(remembering.Transcript(), remembering.expected);

    // The same mailbox checked by a session that fetches every header.
    SessionWorld fresh;
    std::vector<Mail> mails;
    for (const auto& m : check.mails) mails.push_back(m.second);
    fresh.Serve(MailboxScript(Kind::kPlain, mails, false).Build());
    fresh.Check();
    EXPECT_EQ(fresh.Transcript(), fresh.expected);

    // Only the server's replies to the commands that differ (LIST, UIDL, TOP) may differ.
    const auto withoutServerLines = [](const std::string& log) {
      return ListedLines(log);
    };
    EXPECT_EQ(withoutServerLines(remembering.state.CheckLog), withoutServerLines(fresh.state.CheckLog));
    EXPECT_EQ(remembering.state.AccountBlock[1], fresh.state.AccountBlock[1]);
    EXPECT_EQ(remembering.state.BalloonKind, fresh.state.BalloonKind);
    EXPECT_EQ(remembering.state.CurrentMessageIds[1], fresh.state.CurrentMessageIds[1]);
    EXPECT_EQ(remembering.state.CheckError, kCheckErrorNone);
  }
}

// The remembered values come back exactly as they went in, whatever their bytes and lengths
// (the lengths take one, two or three bytes), and take little more room than their bytes.
TEST(Filtering, PackedHeaderValuesKeepEveryByte) {
  const auto fields = [](const HeaderValues& v) {
    return std::vector<std::string>{v.FromAddress, v.FromName, v.Status, v.ContentType, v.Subject,
                                    v.To, v.ReplyTo, v.Cc, v.MessageId};
  };
  HeaderValues typical;
  typical.FromAddress = "user1@example.co.jp";
  typical.FromName = "山田太郎";
  typical.ContentType = "text/plain; charset=ISO-2022-JP";
  typical.Subject = "【ご案内】会議の議事録について";
  typical.To = "bench@pelimo.test";
  typical.MessageId = "<1.0a1b2c3d@example.co.jp>";
  HeaderValues odd;
  odd.FromName = std::string("a\0b\x80\xff", 5);
  odd.Status = "RO";
  odd.Subject = std::string(127, 'x');
  odd.To = std::string(128, 'y');
  odd.Cc = std::string(20000, 'z');
  odd.ReplyTo = std::string(1, '\0');
  const struct {
    const char* name;
    HeaderValues values;
  } cases[] = {{"all empty", {}}, {"typical", typical}, {"odd bytes and long values", odd}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string packed = PackHeaderValues(c.values);
    EXPECT_EQ(fields(UnpackHeaderValues(packed)), fields(c.values));
    std::size_t payload = 0;
    for (const std::string& f : fields(c.values)) payload += f.size();
    EXPECT_LE(packed.size(), payload + 9 * 3);
  }
}

}  // namespace
}  // namespace pelimo
