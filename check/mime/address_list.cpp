#include "check/mime/address_list.h"

#include <optional>

#include "check/mime/header_text.h"

namespace pelimo {
namespace {

bool IsWhite(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool EndsWord(char c) {
  switch (c) {
    case '(': case ')': case '<': case '>': case ',': case ';': case ':': case '"':
      return true;
    default:
      return IsWhite(c);
  }
}

enum class Kind { kWord, kQuoted, kComment, kAngle, kComma, kColon, kSemicolon };

struct Token {
  Kind kind;
  std::string text;  // word as written; quoted or comment content unescaped; angle address
  std::size_t begin;  // source span, for rebuilding an address exactly as written
  std::size_t end;
  bool blankBefore;
};

// One pass over the text; every character is looked at once, whatever nesting or missing
// closing marks the input has (a missing '"', ')' or '>' ends at the end of the text).
class Lexer {
 public:
  explicit Lexer(std::string_view s) : s_(s) {}

  std::optional<Token> Next() {
    bool blank = false;
    while (true) {
      while (pos_ < s_.size() && IsWhite(s_[pos_])) {
        ++pos_;
        blank = true;
      }
      if (pos_ >= s_.size()) return std::nullopt;
      // Stray closing marks carry no meaning of their own.
      if (s_[pos_] == ')' || s_[pos_] == '>') {
        ++pos_;
        blank = true;
        continue;
      }
      break;
    }
    const std::size_t begin = pos_;
    Token t{Kind::kWord, {}, begin, begin, blank};
    switch (s_[pos_]) {
      case ',': t.kind = Kind::kComma; ++pos_; break;
      case ':': t.kind = Kind::kColon; ++pos_; break;
      case ';': t.kind = Kind::kSemicolon; ++pos_; break;
      case '"': t.kind = Kind::kQuoted; t.text = ReadQuoted(); break;
      case '(': t.kind = Kind::kComment; t.text = ReadComment(); break;
      case '<': t.kind = Kind::kAngle; t.text = ReadAngle(); break;
      default:
        while (pos_ < s_.size() && !EndsWord(s_[pos_])) ++pos_;
        t.text = std::string(s_.substr(begin, pos_ - begin));
        break;
    }
    t.end = pos_;
    return t;
  }

 private:
  // At '"'; returns the content with backslash escapes undone.
  std::string ReadQuoted() {
    std::string out;
    ++pos_;
    while (pos_ < s_.size()) {
      const char c = s_[pos_++];
      if (c == '"') break;
      if (c == '\\' && pos_ < s_.size()) {
        out += s_[pos_++];
      } else {
        out += c;
      }
    }
    return out;
  }

  // At '('; returns the content (nested parentheses kept) with escapes undone.
  std::string ReadComment() {
    std::string out;
    std::size_t depth = 1;
    ++pos_;
    while (pos_ < s_.size()) {
      const char c = s_[pos_++];
      if (c == '\\' && pos_ < s_.size()) {
        out += s_[pos_++];
        continue;
      }
      if (c == '(') {
        ++depth;
      } else if (c == ')' && --depth == 0) {
        break;
      }
      out += c;
    }
    return out;
  }

  // At '<'; returns the address with blanks and comments removed. A ',' also ends it, so a
  // forgotten '>' costs one entry, not the rest of the list.
  std::string ReadAngle() {
    std::string out;
    ++pos_;
    while (pos_ < s_.size()) {
      const char c = s_[pos_];
      if (c == '>') {
        ++pos_;
        break;
      }
      if (c == ',') break;
      if (c == '(') {
        ReadComment();
      } else if (c == '"') {
        const std::size_t begin = pos_;
        ReadQuoted();
        out.append(s_.substr(begin, pos_ - begin));
      } else {
        if (!IsWhite(c)) out += c;
        ++pos_;
      }
    }
    // Obsolete source route: "<@relay.example:taro@example.jp>".
    if (!out.empty() && out.front() == '@') {
      const std::size_t colon = out.find(':');
      if (colon != std::string::npos) out.erase(0, colon + 1);
    }
    return out;
  }

  std::string_view s_;
  std::size_t pos_ = 0;
};

std::string TrimSpaces(std::string s) {
  const std::size_t first = s.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  const std::size_t last = s.find_last_not_of(' ');
  return s.substr(first, last - first + 1);
}

std::string ReadableName(std::string_view text) {
  return TrimSpaces(ReplaceControlCharacters(DecodeEncodedWords(text)));
}

// The display name of the phrase tokens outside [skipFirst, skipLast): words as written,
// quoted parts unquoted, one blank where the source had blanks (dropped again between encoded
// words, so a name split over several words is decoded as a whole).
std::string PhraseName(const std::vector<Token>& phrase, std::size_t skipFirst = 0,
                       std::size_t skipLast = 0) {
  std::string text;
  for (std::size_t i = 0; i < phrase.size(); ++i) {
    if (i >= skipFirst && i < skipLast) continue;
    if (!text.empty() && phrase[i].blankBefore) text += ' ';
    text += phrase[i].text;
  }
  return ReadableName(text);
}

struct Mailbox {
  std::vector<Token> phrase;  // words and quoted strings
  std::optional<std::string> angle;
  std::optional<std::string> comment;
};

void Finish(std::string_view s, Mailbox& box, std::vector<MailAddress>& out) {
  MailAddress a;
  const auto commentName = [&] {
    return box.comment ? ReadableName(*box.comment) : std::string();
  };
  if (box.angle) {
    a.address = *box.angle;
    a.name = PhraseName(box.phrase);
    if (a.name.empty()) a.name = commentName();
  } else {
    // Without angle brackets the tokens form pieces split at blanks. One piece is the address
    // ("taro@example.jp", "\"t y\"@example.jp"); with several, as in the broken
    // "Taro taro@example.jp", the last piece holding an '@' is the address and the rest the name.
    struct Piece {
      std::size_t first, last;
    };
    std::vector<Piece> pieces;
    for (std::size_t i = 0; i < box.phrase.size(); ++i) {
      if (pieces.empty() || box.phrase[i].blankBefore) pieces.push_back({i, i});
      pieces.back().last = i + 1;
    }
    const auto sourceOf = [&](const Piece& p) {
      std::string text;
      for (std::size_t i = p.first; i < p.last; ++i) {
        text.append(s.substr(box.phrase[i].begin, box.phrase[i].end - box.phrase[i].begin));
      }
      return text;
    };
    std::optional<std::size_t> at;
    if (pieces.size() == 1) {
      // A lone quoted string ("Taro with its closing quote lost) is a name, not an address.
      for (std::size_t i = 0; i < box.phrase.size(); ++i) {
        if (box.phrase[i].kind == Kind::kWord) at = 0;
      }
    } else {
      for (std::size_t i = pieces.size(); i-- > 0;) {
        if (sourceOf(pieces[i]).find('@') != std::string::npos) {
          at = i;
          break;
        }
      }
    }
    if (at) {
      a.address = sourceOf(pieces[*at]);
      a.name = PhraseName(box.phrase, pieces[*at].first, pieces[*at].last);
    } else {
      a.name = PhraseName(box.phrase);
    }
    if (a.name.empty()) a.name = commentName();
  }
  a.address = ReplaceControlCharacters(std::move(a.address));
  box = Mailbox{};
  if (a.name.empty() && a.address.empty()) return;
  out.push_back(std::move(a));
}

}  // namespace

std::vector<MailAddress> ParseAddressList(std::string_view raw) {
  const std::string text = RawHeaderToUtf8(raw);
  const std::string_view s = text;
  std::vector<MailAddress> out;
  Lexer lexer(s);
  Mailbox box;
  while (std::optional<Token> t = lexer.Next()) {
    switch (t->kind) {
      case Kind::kWord:
      case Kind::kQuoted:
        box.phrase.push_back(std::move(*t));
        break;
      case Kind::kComment:
        if (!box.comment) box.comment = std::move(t->text);
        break;
      case Kind::kAngle:
        if (!box.angle) box.angle = std::move(t->text);
        break;
      case Kind::kColon:
        // "Friends: a@x, b@y;" - the group's name is not a mailbox; its members are.
        if (!box.angle) box = Mailbox{};
        break;
      case Kind::kComma:
      case Kind::kSemicolon:
        Finish(s, box, out);
        break;
    }
  }
  Finish(s, box, out);
  return out;
}

}  // namespace pelimo
