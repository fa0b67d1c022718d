/*
 * Parses a raw Content-Type value into a lower-cased type, subtype and parameter list, and offers
 * substring tests on the raw value for the list icons. Reader keeps one position and skips blanks
 * and comments before each step. ParseContentType alternates Token, Take and Value calls and uses
 * SkipParameter to resume at the next ';' after anything it cannot parse.
 */
#include "check/mime/content_type.h"

#include "core/text/ascii.h"

namespace pelimo {
namespace {

bool IsWhite(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// RFC 2045 tspecials end a token.
bool IsTokenChar(char c) {
  // Control bytes, space and DEL end a token; bytes of 0x80 and above do not.
  const auto u = static_cast<unsigned char>(c);
  if (u <= 0x20 || u == 0x7F) return false;
  switch (c) {
    case '(': case ')': case '<': case '>': case '@': case ',': case ';': case ':':
    case '\\': case '"': case '/': case '[': case ']': case '?': case '=':
      return false;
    default:
      return true;
  }
}

class Reader {
 public:
  explicit Reader(std::string_view s) : s_(s) {}

  bool AtEnd() {
    SkipBlanksAndComments();
    return pos_ >= s_.size();
  }

  // Consumes `c` when it is the next character (after blanks and comments).
  bool Take(char c) {
    SkipBlanksAndComments();
    if (pos_ < s_.size() && s_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }

  // Empty when the next character is a tspecial or the end; callers read empty as "no token".
  std::string Token() {
    SkipBlanksAndComments();
    const std::size_t begin = pos_;
    while (pos_ < s_.size() && IsTokenChar(s_[pos_])) ++pos_;
    return std::string(s_.substr(begin, pos_ - begin));
  }

  // A token or a quoted string, escapes undone.
  std::string Value() {
    SkipBlanksAndComments();
    if (pos_ >= s_.size() || s_[pos_] != '"') return Token();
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

  // Skips to just past the next ';' (or the end), so one bad parameter does not hide the rest.
  void SkipParameter() {
    // Stops at the ';' without taking it, leaving it for Take(';'); quoted strings are read whole,
    // so their ';' does not stop the skip.
    while (pos_ < s_.size() && s_[pos_] != ';') {
      if (s_[pos_] == '"') {
        Value();
      } else {
        ++pos_;
      }
    }
  }

 private:
  void SkipBlanksAndComments() {
    while (pos_ < s_.size()) {
      if (IsWhite(s_[pos_])) {
        ++pos_;
      } else if (s_[pos_] == '(') {
        // The opening '(' raises depth to 1; nested parentheses must all close, and a missing ')'
        // consumes the rest.
        std::size_t depth = 0;
        while (pos_ < s_.size()) {
          const char c = s_[pos_++];
          if (c == '\\') {
            if (pos_ < s_.size()) ++pos_;
          } else if (c == '(') {
            ++depth;
          } else if (c == ')' && --depth == 0) {
            break;
          }
        }
      } else {
        break;
      }
    }
  }

  std::string_view s_;
  std::size_t pos_ = 0;
};

bool LowerContains(std::string_view raw, std::string_view what) {
  return ToAsciiLower(raw).find(what) != std::string::npos;
}

}  // namespace

std::string ContentType::MediaType() const {
  if (type.empty()) return {};
  return type + "/" + subtype;
}

// Exact comparison, so `name` must already be lower case; the view is valid while this object
// stays unchanged.
std::optional<std::string_view> ContentType::Parameter(std::string_view name) const {
  for (const auto& [n, v] : parameters) {
    if (n == name) return std::string_view(v);
  }
  return std::nullopt;
}

ContentType ParseContentType(std::string_view raw) {
  ContentType ct;
  Reader r(raw);
  std::string type = r.Token();
  // "text" or "text/" leaves type and subtype empty, but parameters are still read.
  if (!type.empty() && r.Take('/')) {
    std::string subtype = r.Token();
    if (!subtype.empty()) {
      ct.type = ToAsciiLower(type);
      ct.subtype = ToAsciiLower(subtype);
    }
  }
  r.SkipParameter();
  while (r.Take(';')) {
    if (r.AtEnd()) break;
    std::string name = r.Token();
    if (name.empty() || !r.Take('=')) {
      r.SkipParameter();
      continue;
    }
    // "Text/Plain; Charset=\"utf-8\" (c)" gives text, plain and {charset, utf-8}; the value keeps
    // its case.
    ct.parameters.emplace_back(ToAsciiLower(name), r.Value());
    r.SkipParameter();
  }
  return ct;
}

// Plain substring search, so a parameter such as type="text/html" counts too.
bool ContentTypeShowsHtml(std::string_view raw) {
  return LowerContains(raw, "text/html");
}

bool ContentTypeShowsAttachment(std::string_view raw) {
  return LowerContains(raw, "multipart/mixed") ||
         LowerContains(raw, "multipart/related");
}

}  // namespace pelimo
