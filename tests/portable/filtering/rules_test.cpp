// The filtering rules on their own: spam entries, read mail, several recipients, the check-log
// line, mailing-list folding, the secret decision, archive names and the two ways of reading
// header values.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "check/filter/filter_rules.h"
#include "check/filter/header_values.h"
#include "check/filter/spam_archive.h"

namespace pelimo {
namespace {

// Each case gives the expected AtDomainOf result: the text from the last "@" to the end, the "@"
// included. A quoted local part that holds an "@" is therefore passed over, and an address without
// "@", or an empty one, yields an empty string.
TEST(AtDomainOf, TakesFromTheLastAtSign) {
  const struct {
    const char* address;
    const char* domain;
  } cases[] = {
      {"taro@example.jp", "@example.jp"},
      {"\"a@b\"@example.jp", "@example.jp"},
      {"taro@", "@"},
      {"@example.jp", "@example.jp"},
      {"no-at-sign", ""},
      {"", ""},
  };
  // The address is streamed after a failed expectation so the report names the case that failed.
  for (const auto& c : cases) EXPECT_EQ(AtDomainOf(c.address), c.domain) << c.address;
}

TEST(SanitizeFileName, ReplacesEveryForbiddenCharacterThenCutsToFiftyCharacters) {
  const std::string fifty(50, 'x');
  std::string fiftyKanji;
  // Each "件" is three bytes in UTF-8, so fifty of them are 150 bytes; the cases built from this
  // show the limit counts characters.
  for (int i = 0; i < 50; ++i) fiftyKanji += "件";
  const struct {
    std::string subject;
    std::string name;
  } cases[] = {
      {"a/b:c?d", "a■b■c■d"},
      {"\\/:*?\"<>|", "■■■■■■■■■"},
      {"ok.txt 'quoted' [x]", "ok.txt 'quoted' [x]"},
      {fifty, fifty},
      {fifty + "y", fifty},
      // Characters, not bytes: fifty kanji are 150 bytes and all stay.
      {fiftyKanji + "件", fiftyKanji},
      // A replacement counts as the one character it replaces.
      {std::string(49, 'x') + "??", std::string(49, 'x') + "■"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(SanitizeFileName(c.subject), c.name) << c.subject;
}

// By these cases an entry shaped "id*address*" tests the sender: an exact address, or "@domain"
// for that domain alone, not its subdomains. Any other entry is searched for in the subject, and
// an empty entry matches only an empty subject.
TEST(SpamEntry, MatchesBySenderDomainOrSubjectInThatOrder) {
  const struct {
    const char* entry;
    const char* id;
    const char* from;
    const char* subject;
    // nullopt means the entry does not match; otherwise the value names the rule that matched.
    std::optional<SpamRule> rule;
  } cases[] = {
      {"main*spam@bad.example*", "main", "spam@bad.example", "hello", SpamRule::kSender},
      {"main*Spam@bad.example*", "main", "spam@bad.example", "hello", std::nullopt},
      {"other*spam@bad.example*", "main", "spam@bad.example", "hello", std::nullopt},
      {"*spam@bad.example*", "", "spam@bad.example", "hello", SpamRule::kSender},
      {"main*@bad.example*", "main", "anyone@bad.example", "hello", SpamRule::kSenderDomain},
      {"main*@bad.example*", "main", "anyone@sub.bad.example", "hello", std::nullopt},
      {"main*@bad.example*", "sub", "anyone@bad.example", "hello", std::nullopt},
      // Without an "@" the domain part is empty.
      {"main**", "main", "nobody", "hello", SpamRule::kSenderDomain},
      {"Sale", "main", "x@y", "Big Sale today", SpamRule::kSubjectPart},
      {"Sale", "main", "x@y", "big sale today", std::nullopt},
      {"未承諾広告", "main", "x@y", "【未承諾広告】お得な情報", SpamRule::kSubjectPart},
      {"", "main", "x@y", "", SpamRule::kWholeSubject},
      {"", "main", "x@y", "hello", std::nullopt},
      // The sender test comes first even when the subject would match too.
      {"main*a@b*", "main", "a@b", "main*a@b*", SpamRule::kSender},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MatchSpamEntry(c.entry, c.id, c.from, c.subject), c.rule)
        << c.entry << " / " << c.from << " / " << c.subject;
  }
}

// Entries come from a CP932 file, subjects from whatever the mail was written in: characters
// that CP932 writes alike must match, characters CP932 cannot write must not all become one.
TEST(SpamEntry, SubjectsAreComparedInTheirCp932Forms) {
  const struct {
    const char* entry;
    const char* subject;
    bool matches;
  } cases[] = {
      {"～無料", "〜無料のご案内", true},   // U+FF5E in the list, U+301C in the mail
      {"〜無料", "～無料のご案内", true},
      {"－", "価格−50%", true},             // U+FF0D and U+2212
      {"‖", "∥", true},                    // U+2016 and U+2225
      {"―", "—", true},                    // U+2015 and U+2014
      {"￠", "¢", true},
      {"～無料", "~無料", false},            // the ASCII tilde is another character
      {"é", "ü", false},                   // neither has a CP932 form: not both "?"
      {"?", "ü", false},
      {"Sale", "SALE", false},             // letter case still counts
  };
  // Only has_value is checked. None of these entries has the "id*address*" shape, so any match
  // here is a subject match.
  for (const auto& c : cases) {
    EXPECT_EQ(MatchSpamEntry(c.entry, "main", "x@y", c.subject).has_value(), c.matches)
        << c.entry << " / " << c.subject;
  }
}

// The list is scanned from the top, and entryIndex is the zero-based index of the first line that
// matches.
TEST(SpamEntry, TheFirstMatchingLineOfTheListDecides) {
  const std::vector<std::string> list = {"nothing", "main*@bad.example*", "Sale", ""};
  // "nothing" is not in the subject, so index 1 matches the bad.example sender before "Sale" at
  // index 2 is reached.
  auto found = FindSpamEntry(list, "main", "x@bad.example", "Sale");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->entryIndex, 1u);
  EXPECT_EQ(found->rule, SpamRule::kSenderDomain);

  // A good sender with an empty subject leaves only the empty entry at index 3 to match.
  found = FindSpamEntry(list, "main", "x@good.example", "");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->entryIndex, 3u);

  // A subject that contains none of the entries gives no result, and so does an empty list.
  EXPECT_FALSE(FindSpamEntry(list, "main", "x@good.example", "hello"));
  EXPECT_FALSE(FindSpamEntry({}, "main", "x@good.example", ""));
}

// Only the exact status "RO" together with a kidoku of exactly 1 leaves a message out. Lower case,
// a trailing space, other statuses and any other kidoku all keep it.
TEST(ReadMail, OnlyStatusROIsLeftOutAndOnlyWithKidoku) {
  const struct {
    const char* status;
    int kidoku;
    bool leftOut;
  } cases[] = {
      {"RO", 1, true}, {"RO", 0, false}, {"R", 1, false}, {"ro", 1, false},
      {"RO ", 1, false}, {"O", 1, false}, {"", 1, false}, {"RO", 2, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsLeftOutAsRead(c.status, c.kidoku), c.leftOut) << c.status << " " << c.kidoku;
  }
}

// The values are raw header text. Any comma in To counts, even one inside a quoted display name,
// and any Cc made of more than spaces and tabs counts.
TEST(SeveralRecipients, ACommaInToOrAnyCc) {
  const struct {
    const char* to;
    const char* cc;
    bool several;
  } cases[] = {
      {"a@x", "", false},
      {"a@x,b@x", "", true},
      {"\"Yamada, Taro\" <a@x>", "", true},  // the raw form counts its comma
      {"a@x", " \t", false},
      {"a@x", "　", true},  // U+3000 is not blank
      {"a@x", "c@x", true},
      {"", "", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HasSeveralRecipients(c.to, c.cc), c.several) << c.to << " / " << c.cc;
  }
}

// Expected line: number, a dot, the status in parentheses, then To, the sender address and the
// subject separated by tabs, ended by CR LF. An empty status still writes "()".
TEST(CheckLogLine, NumberStatusToSenderSubject) {
  ListedMessage m;
  m.Status = "RO";
  m.To = "alice@example.jp";
  m.FromAddress = "taro@example.jp";
  m.Subject = "会議の件";
  EXPECT_EQ(ListedLogLine(12, m), "12.(RO)\talice@example.jp\ttaro@example.jp\t会議の件\r\n");
  m.Status.clear();
  EXPECT_EQ(ListedLogLine(1, m), "1.()\talice@example.jp\ttaro@example.jp\t会議の件\r\n");
}

// SenderText and SubjectText carry the sender address behind a prefix, so the tests can see which
// message a row's fields were copied from.
ListedMessage Msg(const char* from, const char* replyTo) {
  ListedMessage m;
  m.FromAddress = from;
  m.ReplyTo = replyTo;
  m.SenderText = std::string("S:") + from;
  m.SubjectText = std::string("T:") + from;
  return m;
}

// Rows as "key/count/from" for compact comparison.
std::vector<std::string> Describe(const std::vector<BalloonRow>& rows) {
  // A hidden row gets a "/hidden" suffix, so the secret decision can be compared in the same
  // strings.
  std::vector<std::string> out;
  for (const BalloonRow& r : rows) {
    out.push_back(r.Key + "/" + std::to_string(r.Count) + "/" + r.FromAddress +
                  (r.Hidden ? "/hidden" : ""));
  }
  return out;
}

// In every case the group rows come first, with their message counts. Each remaining message then
// gets a single row with count 0, keyed by its Reply-To (possibly empty) and kept in input order.
TEST(MailingListFolding, GroupsFirstThenSingleRowsInServerOrder) {
  const struct {
    const char* name;
    std::vector<ListedMessage> messages;
    std::vector<std::string> entries;
    std::vector<std::string> rows;
  } cases[] = {
      {"the whole list address gathers every message",
       {Msg("a@x", "ml@lists.example"), Msg("b@x", "ml@lists.example"),
        Msg("c@x", "ml@lists.example")},
       {"ml@lists.example"},
       {"ml@lists.example/3/a@x"}},
      {"a part of the address opens a group per message",
       {Msg("a@x", "ml@lists.example"), Msg("b@x", "ml@lists.example"),
        Msg("c@x", "ml@lists.example")},
       {"@lists.example"},
       {"@lists.example/1/a@x", "@lists.example/1/b@x", "@lists.example/1/c@x"}},
      {"single rows follow the groups, keyed by their Reply-To",
       {Msg("a@x", "a@x"), Msg("b@x", "ml@lists.example"), Msg("c@x", "")},
       {"ml@lists.example"},
       {"ml@lists.example/1/b@x", "a@x/0/a@x", "/0/c@x"}},
      // The second message finds "lists" in its Reply-To and joins the group whose key is
      // its whole address in other letter case.
      {"the group key is compared without letter case",
       {Msg("a@x", "ML@LISTS.EXAMPLE"), Msg("b@x", "ml@lists.example")},
       {"ML@LISTS.EXAMPLE", "lists"},
       {"ML@LISTS.EXAMPLE/2/a@x"}},
      {"but the entry itself is found case-sensitively",
       {Msg("a@x", "ML@LISTS.EXAMPLE")},
       {"ml@lists.example"},
       {"ML@LISTS.EXAMPLE/0/a@x"}},
      {"a message is counted once per matching entry",
       {Msg("a@x", "ml@lists.example")},
       {"ml@lists.example", "lists.example"},
       {"ml@lists.example/2/a@x"}},
      {"an empty entry is never found",
       {Msg("a@x", "ml@lists.example")},
       {""},
       {"ml@lists.example/0/a@x"}},
      {"no messages, no rows", {}, {"ml@lists.example"}, {}},
  };
  // Each case runs twice, once on the const messages and once on moved-in ones, so both overloads
  // must give the same rows.
  for (const auto& c : cases) {
    EXPECT_EQ(Describe(FoldMailingLists(c.messages, c.entries)), c.rows) << c.name;
    // Taking the messages over folds them the same way.
    std::vector<ListedMessage> taken = c.messages;
    EXPECT_EQ(Describe(FoldMailingLists(std::move(taken), c.entries)), c.rows) << c.name;
  }
}

// The first message gets non-default MultiRecipient, Status and ContentType, so a row that took
// them from the second message or left them empty fails.
TEST(MailingListFolding, ARowCarriesTheOpeningMessagesFields) {
  ListedMessage first = Msg("a@x", "ml@lists.example");
  first.MultiRecipient = true;
  first.Status = "RO";
  first.ContentType = "text/html";
  const std::vector<ListedMessage> messages = {first, Msg("b@x", "ml@lists.example")};
  // A group row (copied from its first message) and a single row (taken over when the
  // messages are handed over) carry the same fields.
  const struct {
    const char* name;
    std::vector<std::string> entries;
    bool take;
  } cases[] = {{"group row", {"ml@lists.example"}, false},
               {"single row", {}, false},
               {"single row, messages taken over", {}, true}};
  // A fresh copy is made on each pass because the take case moves from it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<ListedMessage> copy = messages;
    // When take is false, copy stays unused and the overload reading the const vector is called.
    const std::vector<BalloonRow> rows = c.take ? FoldMailingLists(std::move(copy), c.entries)
                                                : FoldMailingLists(messages, c.entries);
    // The ASSERT ends the case before rows[0] is read if folding gave no rows.
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0].SenderText, "S:a@x");
    EXPECT_EQ(rows[0].SubjectText, "T:a@x");
    EXPECT_TRUE(rows[0].MultiRecipient);
    EXPECT_EQ(rows[0].Status, "RO");
    EXPECT_EQ(rows[0].ContentType, "text/html");
    EXPECT_EQ(rows[0].FromAddress, "a@x");
    // In the single-row cases the key is the Reply-To, which here equals the group key.
    EXPECT_EQ(rows[0].Key, "ml@lists.example");
  }
}

// Every case folds the same three messages with one entry. The ml@x group row therefore comes
// first, then boss@x and Friend@X as single rows.
TEST(SecretDecision, ByModeAndList) {
  const std::vector<ListedMessage> messages = {Msg("boss@x", ""), Msg("Friend@X", ""),
                                               Msg("ml@x", "ml@lists.example")};
  const struct {
    const char* name;
    int naisyo;
    std::vector<std::string> himitu;
    // The rows expected after DecideSecretRows, in the form "key/count/from", with "/hidden" added
    // for hidden rows.
    std::vector<std::string> rows;
  } cases[] = {
      {"mode 0 hides the listed senders, letter case ignored", 0, {"friend@x"},
       {"ml@lists.example/1/ml@x", "/0/boss@x", "/0/Friend@X/hidden"}},
      {"mode 1 hides everyone else", 1, {"friend@x"},
       {"ml@lists.example/1/ml@x", "/0/boss@x/hidden", "/0/Friend@X"}},
      {"mode 1 with an empty list hides nothing", 1, {},
       {"ml@lists.example/1/ml@x", "/0/boss@x", "/0/Friend@X"}},
      {"mode 0 with an empty list hides nothing", 0, {},
       {"ml@lists.example/1/ml@x", "/0/boss@x", "/0/Friend@X"}},
      {"whole lines only", 0, {"friend", "friend@x "},
       {"ml@lists.example/1/ml@x", "/0/boss@x", "/0/Friend@X"}},
      {"other modes hide nothing", 2, {"friend@x", "boss@x"},
       {"ml@lists.example/1/ml@x", "/0/boss@x", "/0/Friend@X"}},
      {"group rows are never hidden", 0, {"ml@x"},
       {"ml@lists.example/1/ml@x", "/0/boss@x", "/0/Friend@X"}},
  };
  // The rows are folded again for each case because DecideSecretRows changes them in place.
  for (const auto& c : cases) {
    std::vector<BalloonRow> rows =
        FoldMailingLists(messages, std::vector<std::string>{"ml@lists.example"});
    DecideSecretRows(rows, c.himitu, c.naisyo);
    EXPECT_EQ(Describe(rows), c.rows) << c.name;
  }
}

// Worked numbers: l1@x gathers two messages and l2@x one, giving two group rows with three
// messages. d@x and e@x become single rows, and e@x is hidden, so RowCounts reads {2, 1, 3} as
// single rows, hidden rows and group messages.
TEST(RowCounts, SingleRowsHiddenRowsAndGroupMessages) {
  std::vector<ListedMessage> messages = {Msg("a@x", "l1@x"), Msg("b@x", "l1@x"),
                                         Msg("c@x", "l2@x"), Msg("d@x", ""), Msg("e@x", "")};
  std::vector<BalloonRow> rows =
      FoldMailingLists(messages, std::vector<std::string>{"l1@x", "l2@x"});
  DecideSecretRows(rows, std::vector<std::string>{"e@x"}, 0);
  EXPECT_EQ(CountRows(rows), (RowCounts{2, 1, 3}));
  // An empty row list counts zero in every field.
  EXPECT_EQ(CountRows({}), (RowCounts{0, 0, 0}));
}

// The name is "[", then yyyyMMdd, a space, HHmmss and three-digit milliseconds, then "] ", the
// sanitized subject and ".eml". Fields are zero-padded, so 9:05:07.003 becomes 090507003.
TEST(SpamArchiveName, TimeToTheMillisecondThenTheSubject) {
  EXPECT_EQ(SpamArchiveFileName({2024, 1, 31, 9, 5, 7, 3}, "Big Sale: 50%?"),
            "[20240131 090507003] Big Sale■ 50%■.eml");
  // An empty subject still leaves the space between the bracket and ".eml".
  EXPECT_EQ(SpamArchiveFileName({2025, 12, 1, 23, 59, 59, 999}, ""),
            "[20251201 235959999] .eml");
  std::string longSubject;
  for (int i = 0; i < 60; ++i) longSubject += "あ";
  const std::string name = SpamArchiveFileName({2024, 1, 31, 9, 5, 7, 123}, longSubject);
  // Sixty "あ" of three bytes each are cut to fifty characters, which is 150 bytes.
  EXPECT_EQ(name, "[20240131 090507123] " + longSubject.substr(0, 50 * 3) + ".eml");
}

// SpamFolderPath appends "SPAM" and then the same separator the data folder ends with, a backslash
// or a slash.
TEST(SpamArchiveName, TheFolderFollowsTheDataFoldersSeparator) {
  EXPECT_EQ(SpamFolderPath("C:\\Users\\u\\AppData\\Roaming\\Pelimo\\"),
            "C:\\Users\\u\\AppData\\Roaming\\Pelimo\\SPAM\\");
  EXPECT_EQ(SpamFolderPath("/home/u/.pelimo/"), "/home/u/.pelimo/SPAM/");
}

TEST(SslDisplayName, CutJustBeforeAnAddressWrittenInsideTheName) {
  const struct {
    const char* name;
    const char* address;
    const char* kept;
  } cases[] = {
      {"Taro taro@example.jp", "taro@example.jp", "Taro"},
      {"山田太郎 <taro@example.jp>", "taro@example.jp", "山田太郎 "},  // p - 2 characters
      {"taro@example.jp", "taro@example.jp", "taro@example.jp"},    // at position 1: kept
      {"Taro", "taro@example.jp", "Taro"},
      {"x taro@example.jp", "taro@example.jp", "x"},
      {"xtaro@example.jp", "taro@example.jp", ""},
      {"Taro", "", "Taro"},
  };
  // The name is streamed on failure to identify the case.
  for (const auto& c : cases) EXPECT_EQ(CutNameAtAddress(c.name, c.address), c.kept) << c.name;
}

// One header, read both ways: what differs is exactly the table in header_values.h.
TEST(HeaderValues, PlainAndSslReadTheSameHeaderDifferently) {
  // Each field is chosen to show one difference between the two readings: an encoded display name
  // holding an address, a folded To with a quoted comma, two Reply-To addresses, a Cc with a
  // display name, and a folded Content-Type.
  const std::string header =
      "Return-Path: <list-owner@lists.example>\r\n"
      "From: \"=?ISO-2022-JP?B?GyRCOzNFRBsoQg==?= taro@example.jp\" <taro@example.jp>\r\n"
      "To: \"Yamada, Hanako\" <hanako@example.jp>,\r\n"
      "  jiro@example.jp\r\n"
      "Cc: a@example.jp, B <b@example.jp>\r\n"
      "Reply-To: ml@lists.example, owner@lists.example\r\n"
      "Subject: =?UTF-8?B?5Lya6K2w44Gu5Lu2?=\r\n"
      "Message-ID: <m1@example.jp>\r\n"
      "Status: RO\r\n"
      "Content-Type: multipart/mixed;\r\n"
      "\tboundary=\"b1\"\r\n"
      "\r\n"
      "first body line\r\n";
  // Both readings parse the same text; only the variant table passed in differs.
  const HeaderValues plain = ReadHeaderValues(header, kPlainHeaders);
  const HeaderValues ssl = ReadHeaderValues(header, kSslHeaders);

  // These fields read alike in both variants. The folded Content-Type comes back on one line with
  // a single space after the semicolon.
  for (const HeaderValues* v : {&plain, &ssl}) {
    EXPECT_EQ(v->FromAddress, "taro@example.jp");
    EXPECT_EQ(v->Subject, "会議の件");
    EXPECT_EQ(v->MessageId, "<m1@example.jp>");
    EXPECT_EQ(v->Status, "RO");
    EXPECT_EQ(v->ContentType, "multipart/mixed; boundary=\"b1\"");
  }
  EXPECT_EQ(plain.FromName, "山田 taro@example.jp");
  EXPECT_EQ(ssl.FromName, "山田");
  // The plain reading reduces To and Cc to bare addresses joined by commas without spaces.
  EXPECT_EQ(plain.To, "hanako@example.jp,jiro@example.jp");
  // Unfolding only removes the line break; the field is otherwise as written.
  EXPECT_EQ(ssl.To, "\"Yamada, Hanako\" <hanako@example.jp>,  jiro@example.jp");
  // The plain reading keeps only the first Reply-To address; the SSL reading keeps the whole
  // field.
  EXPECT_EQ(plain.ReplyTo, "ml@lists.example");
  EXPECT_EQ(ssl.ReplyTo, "ml@lists.example, owner@lists.example");
  EXPECT_EQ(plain.Cc, "a@example.jp,b@example.jp");
  EXPECT_EQ(ssl.Cc, "a@example.jp, b@example.jp");
  // These match the one and zero body lines that MailboxScript asks for in TOP for plain and SSL
  // accounts.
  EXPECT_EQ(kPlainHeaders.topLines, 1);
  EXPECT_EQ(kSslHeaders.topLines, 0);
}

// A header with none of the known fields reads every checked field as empty in both variants;
// ContentType is not checked here.
TEST(HeaderValues, MissingFieldsReadAsEmpty) {
  for (const HeaderVariant* variant : {&kPlainHeaders, &kSslHeaders}) {
    const HeaderValues v = ReadHeaderValues("X-Nothing: here\r\n\r\n", *variant);
    EXPECT_EQ(v.FromAddress, "");
    EXPECT_EQ(v.FromName, "");
    EXPECT_EQ(v.Subject, "");
    EXPECT_EQ(v.To, "");
    EXPECT_EQ(v.ReplyTo, "");
    EXPECT_EQ(v.Cc, "");
    EXPECT_EQ(v.MessageId, "");
    EXPECT_EQ(v.Status, "");
  }
}

}  // namespace
}  // namespace pelimo
