// The pure pieces of the wire format: status lines, STAT/LIST/CAPA replies, and the
// multi-line decoder under every split of its input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "check/pop3/reply.h"

namespace pelimo::pop3 {
namespace {

// The indicator must be exactly "+OK" or "-ERR", case included, followed by the end of the line or
// a space. StatusText drops only that one space, so "+OK  two spaces" keeps one. A bare "+" or "+
// " is a continuation, and invalid lines give empty text.
TEST(StatusLine, ClassifiesByIndicatorAndSpace) {
  struct Case {
    std::string line;
    StatusKind kind;
    std::string text;
  };
  const Case cases[] = {
      {"+OK", StatusKind::kOk, ""},
      {"+OK Dovecot ready.", StatusKind::kOk, "Dovecot ready."},
      {"+OK  two spaces", StatusKind::kOk, " two spaces"},
      {"-ERR", StatusKind::kErr, ""},
      {"-ERR [AUTH] Authentication failed.", StatusKind::kErr, "[AUTH] Authentication failed."},
      {"+ ", StatusKind::kContinuation, ""},
      {"+", StatusKind::kContinuation, ""},
      // Look-alikes that a prefix test would take for a status.
      {"+OKAY", StatusKind::kInvalid, ""},
      {"-ERROR no", StatusKind::kInvalid, ""},
      {"+ok lower case", StatusKind::kInvalid, ""},
      {"", StatusKind::kInvalid, ""},
      {"HTTP/1.1 400 Bad Request", StatusKind::kInvalid, ""},
      {" +OK leading space", StatusKind::kInvalid, ""},
      {std::string("+OK\0", 4), StatusKind::kInvalid, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ClassifyStatusLine(c.line), c.kind) << c.line;
    EXPECT_EQ(StatusText(c.line), c.text) << c.line;
  }
}

// Two decimal numbers, each after exactly one space. More words may follow after another space,
// but a trailing space, a doubled space, a sign, a letter glued to a number, or an -ERR line is
// refused. The count must fit an int, while the size may reach std::uint64_t.
TEST(StatReplyParse, AcceptsTwoNumbersOnly) {
  struct Case {
    std::string line;
    bool ok;
    int count;
    std::uint64_t size;
  };
  const Case cases[] = {
      {"+OK 2 320", true, 2, 320},
      {"+OK 0 0", true, 0, 0},
      {"+OK 3 966 extra words", true, 3, 966},
      {"+OK 5000000000 1", false, 0, 0},  // count beyond int
      {"+OK 1 99999999999", true, 1, 99999999999ull},
      {"+OK abc def", false, 0, 0},
      {"+OK 2", false, 0, 0},
      {"+OK 2 ", false, 0, 0},
      {"+OK 2  320", false, 0, 0},
      {"+OK -1 5", false, 0, 0},
      {"+OK 2 320x", false, 0, 0},
      {"-ERR 2 320", false, 0, 0},
      {"+OK", false, 0, 0},
  };
  for (const Case& c : cases) {
    std::optional<StatReply> r = ParseStatReply(c.line);
    // ASSERT, so the fields are never read from an empty optional.
    ASSERT_EQ(r.has_value(), c.ok) << c.line;
    if (r) {
      EXPECT_EQ(r->count, c.count) << c.line;
      EXPECT_EQ(r->size, c.size) << c.line;
    }
  }
}

// The message number must be at least 1, while the size may be 0. "12O" ends in the letter O, not
// a zero.
TEST(ListLineParse, NeedsPositiveNumberAndSize) {
  struct Case {
    std::string line;
    bool ok;
    int number;
    std::uint64_t size;
  };
  const Case cases[] = {
      {"1 120", true, 1, 120},
      {"17 0", true, 17, 0},
      {"3 45 extension", true, 3, 45},
      {"0 120", false, 0, 0},
      {"1", false, 0, 0},
      {"one 120", false, 0, 0},
      {"1 12O", false, 0, 0},
      {"", false, 0, 0},
  };
  for (const Case& c : cases) {
    std::optional<ListEntry> e = ParseListLine(c.line);
    ASSERT_EQ(e.has_value(), c.ok) << c.line;
    if (e) {
      EXPECT_EQ(e->number, c.number);
      EXPECT_EQ(e->size, c.size);
    }
  }
}

TEST(Capabilities, FindsPipeliningCaseInsensitively) {
  // lines keeps each capability as sent, without its CRLF and in order, while pipelining is
  // matched whatever its case.
  Capabilities caps = ParseCapabilities("TOP\r\nUIDL\r\npipelining\r\nSASL PLAIN\r\n");
  EXPECT_TRUE(caps.pipelining);
  EXPECT_TRUE(caps.top);
  EXPECT_EQ(caps.lines, (std::vector<std::string>{"TOP", "UIDL", "pipelining", "SASL PLAIN"}));

  // A capability whose name only starts with the word is another capability.
  EXPECT_FALSE(ParseCapabilities("PIPELININGX\r\nX-PIPELINING\r\n").pipelining);
  // An empty CAPA body yields no pipelining.
  EXPECT_FALSE(ParseCapabilities("").pipelining);
}

// expire holds EXPIRE's argument in upper case and is empty when EXPIRE is missing or bare.
// DeletesRetrievedMail is true in the cases whose value is 0, with or without USER after it.
TEST(Capabilities, UidlAndExpire) {
  struct Case {
    const char* body;
    bool uidl;
    const char* expire;
    bool deletesRetrieved;
  };
  const Case cases[] = {
      {"TOP\r\nUIDL\r\n", true, "", false},
      {"uidl\r\nEXPIRE 0\r\n", true, "0", true},
      {"EXPIRE 0 USER\r\n", false, "0", true},
      {"EXPIRE never\r\n", false, "NEVER", false},
      {"EXPIRE 30\r\n", false, "30", false},
      {"EXPIRE\r\nUIDLX\r\n", false, "", false},
  };
  for (const Case& c : cases) {
    Capabilities caps = ParseCapabilities(c.body);
    EXPECT_EQ(caps.uidl, c.uidl) << c.body;
    EXPECT_EQ(caps.expire, c.expire) << c.body;
    EXPECT_EQ(caps.DeletesRetrievedMail(), c.deletesRetrieved) << c.body;
  }
}

// A 70-character id is accepted and a 71-character one refused. A non-ASCII byte, a space inside
// the id, a missing id or message number 0 refuses the line.
TEST(UidlLine, AcceptsOnlyRfcIds) {
  struct Case {
    std::string line;
    bool ok;
    int number;
    const char* uid;
  };
  // A null uid means the expected id is the rest of the line after "1 ", which keeps the
  // 70-character row short.
  const Case cases[] = {
      {"1 whqtswO00WBw418f9t5JxYwZ", true, 1, "whqtswO00WBw418f9t5JxYwZ"},
      {"12 a!~", true, 12, "a!~"},
      {"0 abc", false, 0, ""},
      {"1", false, 0, ""},
      {"1 ", false, 0, ""},
      {"1 two words", false, 0, ""},
      {"x abc", false, 0, ""},
      {"1 " + std::string(70, 'u'), true, 1, nullptr},
      {"1 " + std::string(71, 'u'), false, 0, ""},
      {"1 caf\xC3\xA9", false, 0, ""},
  };
  for (const Case& c : cases) {
    std::optional<UidlEntry> e = ParseUidlLine(c.line);
    ASSERT_EQ(e.has_value(), c.ok) << c.line;
    if (e) {
      EXPECT_EQ(e->number, c.number);
      // substr(2) skips "1 ", which holds only because the null-uid row uses message 1.
      EXPECT_EQ(e->uid, c.uid ? std::string(c.uid) : c.line.substr(2));
    }
  }
}

// Decodes `input` fed in the given pieces; returns text, outcome and bytes consumed.
struct Decoded {
  std::string text;
  MultiLineDecoder::Outcome outcome;
  std::size_t consumed = 0;
  // Whether a line was cut at the line bound, and below whether decoded text was dropped at the
  // kept bound.
  bool lineCut = false;
  bool keptCut = false;
};

// The decoder's constructor takes the kept bound before the wire bound, the reverse of this
// function's parameter order. Feeding stops after the first piece that ends the reply, so bytes
// past the terminator in later pieces never reach the decoder.
Decoded DecodePieces(const std::vector<std::string>& pieces, std::size_t maxLine = 1000,
                     std::size_t maxTotal = 100000, std::size_t maxKept = 100000) {
  MultiLineDecoder decoder(maxLine, maxKept, maxTotal);
  Decoded d;
  for (const std::string& piece : pieces) {
    // Feed appends decoded text and returns the bytes it took. A piece ending mid-terminator is
    // still taken whole: "unfinished after dot CR" consumes all 5 bytes yet emits only "a\r\n".
    d.consumed += decoder.Feed(piece, d.text);
    if (decoder.outcome() != MultiLineDecoder::Outcome::kNeedMore) break;
  }
  d.outcome = decoder.outcome();
  d.lineCut = decoder.LineCut();
  d.keptCut = decoder.KeptCut();
  return d;
}

using Outcome = MultiLineDecoder::Outcome;

struct DecodeCase {
  const char* name;
  std::string wire;      // what follows the status line; may run past the terminator
  std::string text;      // decoded body
  Outcome outcome;
  std::size_t consumed;  // bytes up to and including the terminator (kDone)
};

// In "stuffed dot", "..x\r\n.\r\n" yields ".x\r\n" and consumes 5 + 3 = 8 bytes. "bare LF ends"
// turns each LF line end into CRLF. "next reply stays" consumes 6 of 16 bytes, leaving "+OK
// next\r\n" unread.
std::vector<DecodeCase> DecodeCases() {
  using std::string;
  return {
      {"empty body", ".\r\n", "", Outcome::kDone, 3},
      {"plain lines", "a\r\nb\r\n.\r\n", "a\r\nb\r\n", Outcome::kDone, 9},
      {"stuffed dot", "..x\r\n.\r\n", ".x\r\n", Outcome::kDone, 8},
      {"line of one dot", "..\r\n.\r\n", ".\r\n", Outcome::kDone, 7},
      {"dot then text", ".text\r\n.\r\n", "text\r\n", Outcome::kDone, 10},
      {"dot not at line start", "a.\r\n.b.\r\n.\r\n", "a.\r\nb.\r\n", Outcome::kDone, 12},
      {"empty lines", "\r\n\r\n.\r\n", "\r\n\r\n", Outcome::kDone, 7},
      {"bare LF ends", "a\nb\n.\n", "a\r\nb\r\n", Outcome::kDone, 6},
      {"lone CR is content", "a\rb\r\n.\r\n", "a\rb\r\n", Outcome::kDone, 8},
      {"CR CR LF", "a\r\r\n.\r\n", "a\r\r\n", Outcome::kDone, 7},
      {"dot CR then text", ".\rx\r\n.\r\n", "\rx\r\n", Outcome::kDone, 8},
      {"next reply stays", "a\r\n.\r\n+OK next\r\n", "a\r\n", Outcome::kDone, 6},
      {"terminator look-alike", "x\r\n. \r\n.\r\n", "x\r\n \r\n", Outcome::kDone, 10},
      {"unfinished", "a\r\nb", "a\r\nb", Outcome::kNeedMore, 4},
      {"unfinished after dot", "a\r\n.", "a\r\n", Outcome::kNeedMore, 4},
      {"unfinished after dot CR", "a\r\n.\r", "a\r\n", Outcome::kNeedMore, 5},
      {"binary bytes", string("\0\xff\x80\r\n.\r\n", 8), string("\0\xff\x80\r\n", 5),
       Outcome::kDone, 8},
  };
}

TEST(MultiLineDecoder, DecodesWholeInput) {
  for (const DecodeCase& c : DecodeCases()) {
    Decoded d = DecodePieces({c.wire});
    EXPECT_EQ(d.text, c.text) << c.name;
    EXPECT_EQ(d.outcome, c.outcome) << c.name;
    EXPECT_EQ(d.consumed, c.consumed) << c.name;
  }
}

// i and j run over every position including both ends, so pieces may be empty. An n-byte wire is
// decoded about n*n/2 times.
TEST(MultiLineDecoder, SameResultForEverySplitIntoThreePieces) {
  for (const DecodeCase& c : DecodeCases()) {
    const std::string& w = c.wire;
    for (std::size_t i = 0; i <= w.size(); ++i) {
      for (std::size_t j = i; j <= w.size(); ++j) {
        Decoded d = DecodePieces({w.substr(0, i), w.substr(i, j - i), w.substr(j)});
        ASSERT_EQ(d.text, c.text) << c.name << " split at " << i << "," << j;
        ASSERT_EQ(d.outcome, c.outcome) << c.name << " split at " << i << "," << j;
        ASSERT_EQ(d.consumed, c.consumed) << c.name << " split at " << i << "," << j;
      }
    }
  }
}

// Each byte arrives in its own Feed call, so every line end, dot and terminator is split across
// calls.
TEST(MultiLineDecoder, ByteByByte) {
  for (const DecodeCase& c : DecodeCases()) {
    std::vector<std::string> bytes;
    for (char ch : c.wire) bytes.emplace_back(1, ch);
    Decoded d = DecodePieces(bytes);
    EXPECT_EQ(d.text, c.text) << c.name;
    EXPECT_EQ(d.outcome, c.outcome) << c.name;
    EXPECT_EQ(d.consumed, c.consumed) << c.name;
  }
}

// A line past its bound is cut and the reply read on to its terminator, so the session stays
// in step; only the wire bound ends the reply. Every verdict must fall on the same byte for
// any split of the input: a long line that also runs into the wire bound once said "line too
// long" when it came in one piece and "too large" when it came in two.
TEST(MultiLineDecoder, BoundsGiveTheSameVerdictForEverySplit) {
  struct Case {
    const char* name;
    std::string wire;
    std::size_t maxLine;
    std::size_t maxKept;
    std::size_t maxTotal;
    Outcome outcome;
    std::string text;
    std::size_t consumed;
    bool lineCut;
    bool keptCut;
  };
  // 5000 bytes with no line end: the decoder keeps the first 1000, takes all 5000, and still needs
  // more because no terminator came.
  const std::string endless(5000, 'x');
  // 3000 bare LFs against a wire bound of 2000. The reply stops at byte 2000 with kTooLarge, and
  // each LF taken comes out as CRLF, giving 2000 CRLF pairs.
  const std::string shortLines(3000, '\n');
  // "one byte past the wire bound" is 13 bytes against a bound of 12 and stops with 12 consumed.
  // "text past the kept bound" keeps 6 bytes, "abc\r\nd", yet reads all 13 to the terminator.
  // "long line and the kept bound" cuts the line to 5 bytes and then keeps 3.
  const Case cases[] = {
      {"line at the bound", "12345\r\n.\r\n", 5, 100, 100, Outcome::kDone, "12345\r\n", 10,
       false, false},
      {"line past the bound is cut, the rest is read", "123456\r\nok\r\n.\r\n", 5, 100, 100,
       Outcome::kDone, "12345\r\nok\r\n", 15, true, false},
      // A stuffed dot is not part of the line; the bound counts decoded bytes.
      {"stuffed line at the bound", "..2345\r\n.\r\n", 5, 100, 100, Outcome::kDone,
       ".2345\r\n", 11, false, false},
      {"endless line keeps its start", endless, 1000, 100000, 100000, Outcome::kNeedMore,
       std::string(1000, 'x'), 5000, true, false},
      {"wire at the bound", "abc\r\nde\r\n.\r\n", 100, 100, 12, Outcome::kDone,
       "abc\r\nde\r\n", 12, false, false},
      {"one byte past the wire bound", "abc\r\ndef\r\n.\r\n", 100, 100, 12,
       Outcome::kTooLarge, "abc\r\ndef\r\n", 12, false, false},
      {"many short lines", shortLines, 100, 100000, 2000, Outcome::kTooLarge,
       [] {
         std::string t;
         for (int i = 0; i < 2000; ++i) t += "\r\n";
         return t;
       }(),
       2000, false, false},
      {"text past the kept bound is dropped", "abc\r\ndef\r\n.\r\n", 100, 6, 100,
       Outcome::kDone, "abc\r\nd", 13, false, true},
      {"long line running into the wire bound", "xxxxxxxx", 5, 100, 6, Outcome::kTooLarge,
       "xxxxx", 6, true, false},
      {"long line and the kept bound", "xxxxxxxx\r\n.\r\n", 5, 3, 100, Outcome::kDone, "xxx",
       13, true, true},
  };
  for (const Case& c : cases) {
    const std::string& w = c.wire;
    // Wires over 100 bytes are split every 97 bytes, which gives about 1,400 splits for the
    // 5000-byte wire instead of about 12.5 million.
    const std::size_t step = w.size() > 100 ? 97 : 1;
    auto check = [&](const std::vector<std::string>& pieces, const std::string& where) {
      Decoded d = DecodePieces(pieces, c.maxLine, c.maxTotal, c.maxKept);
      ASSERT_EQ(d.outcome, c.outcome) << c.name << where;
      ASSERT_EQ(d.text, c.text) << c.name << where;
      ASSERT_EQ(d.consumed, c.consumed) << c.name << where;
      ASSERT_EQ(d.lineCut, c.lineCut) << c.name << where;
      ASSERT_EQ(d.keptCut, c.keptCut) << c.name << where;
    };
    for (std::size_t i = 0; i <= w.size(); i += step) {
      for (std::size_t j = i; j <= w.size(); j += step) {
        check({w.substr(0, i), w.substr(i, j - i), w.substr(j)},
              " split at " + std::to_string(i) + "," + std::to_string(j));
      }
    }
    // Byte-by-byte feeding runs only for short wires, for the same reason.
    if (w.size() <= 100) {
      std::vector<std::string> bytes;
      for (char ch : w) bytes.emplace_back(1, ch);
      check(bytes, " byte by byte");
    }
  }
}

}  // namespace
}  // namespace pelimo::pop3
