#include "ui/markup/markup_parser.h"

#include <cstddef>
#include <optional>
#include <utility>

namespace pelimo::markup {
namespace {

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

bool StartsWithIgnoreCase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && EqualsIgnoreCase(s.substr(0, prefix.size()), prefix);
}

bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsTagSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The entity at the start of `s` ("&&", "&lt;", "&gt;"): the character it stands for and its
// length, or nothing when `s` starts with some other "&".
std::optional<std::pair<char, std::size_t>> EntityAt(std::string_view s) {
  if (s.size() >= 2 && s[1] == '&') return std::pair{'&', std::size_t{2}};
  if (StartsWithIgnoreCase(s, "&lt;")) return std::pair{'<', std::size_t{4}};
  if (StartsWithIgnoreCase(s, "&gt;")) return std::pair{'>', std::size_t{4}};
  return std::nullopt;
}

std::string DecodeEntities(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    if (s[i] == '&') {
      if (auto e = EntityAt(s.substr(i))) {
        out += e->first;
        i += e->second;
        continue;
      }
    }
    out += s[i++];
  }
  return out;
}

struct Attribute {
  std::string_view name;
  std::string value;
};

// A syntactically whole tag: "<" ["/"] name {attribute} ["/"] ">".
struct Tag {
  bool closing = false;
  bool selfClosing = false;
  std::string_view name;
  std::vector<Attribute> attributes;
  std::size_t length = 0;  // bytes from "<" to ">" inclusive

  // The first attribute of that name wins, as in HTML.
  const std::string* Find(std::string_view attr) const {
    for (const auto& a : attributes) {
      if (EqualsIgnoreCase(a.name, attr)) return &a.value;
    }
    return nullptr;
  }
};

// Reads the tag that starts at s[0] == '<'. A "<" that does not begin a complete tag (no
// name right after it, an unterminated quote, another "<" or the end of the text before
// the ">") yields nothing, and the caller shows it as a plain character.
std::optional<Tag> ReadTag(std::string_view s) {
  Tag tag;
  std::size_t i = 1;
  if (i < s.size() && s[i] == '/') {
    tag.closing = true;
    ++i;
  }
  const std::size_t nameStart = i;
  if (i >= s.size() || !IsAlpha(s[i])) return std::nullopt;
  while (i < s.size() && (IsAlpha(s[i]) || IsDigit(s[i]))) ++i;
  tag.name = s.substr(nameStart, i - nameStart);

  for (;;) {
    const std::size_t beforeSpace = i;
    while (i < s.size() && IsTagSpace(s[i])) ++i;
    if (i >= s.size()) return std::nullopt;
    if (s[i] == '>') break;
    if (s[i] == '/' && i + 1 < s.size() && s[i + 1] == '>') {
      tag.selfClosing = true;
      ++i;
      break;
    }
    // Attributes must be separated from the name and from each other by blanks.
    if (i == beforeSpace) return std::nullopt;
    const std::size_t attrStart = i;
    while (i < s.size() && (IsAlpha(s[i]) || IsDigit(s[i]) || s[i] == '-' || s[i] == '_' ||
                            s[i] == ':' || s[i] == '.')) {
      ++i;
    }
    if (i == attrStart || !IsAlpha(s[attrStart])) return std::nullopt;
    Attribute attr{s.substr(attrStart, i - attrStart), {}};
    std::size_t j = i;
    while (j < s.size() && IsTagSpace(s[j])) ++j;
    if (j < s.size() && s[j] == '=') {
      i = j + 1;
      while (i < s.size() && IsTagSpace(s[i])) ++i;
      if (i >= s.size()) return std::nullopt;
      if (s[i] == '"' || s[i] == '\'') {
        const char quote = s[i];
        const std::size_t end = s.find(quote, i + 1);
        if (end == std::string_view::npos) return std::nullopt;
        attr.value = DecodeEntities(s.substr(i + 1, end - i - 1));
        i = end + 1;
      } else {
        const std::size_t valueStart = i;
        while (i < s.size() && !IsTagSpace(s[i]) && s[i] != '>' && s[i] != '<' &&
               s[i] != '"' && s[i] != '\'') {
          ++i;
        }
        if (i == valueStart || s[valueStart] == '=') return std::nullopt;
        attr.value = DecodeEntities(s.substr(valueStart, i - valueStart));
      }
    }
    if (i < s.size() && s[i] == '<') return std::nullopt;
    tag.attributes.push_back(std::move(attr));
  }
  tag.length = i + 1;
  return tag;
}

// "idx:N" with N a decimal number up to kMaxIconIndex.
std::optional<int> IconIndexOf(std::string_view src) {
  if (!StartsWithIgnoreCase(src, "idx:")) return std::nullopt;
  const std::string_view digits = src.substr(4);
  if (digits.empty() || digits.size() > 4) return std::nullopt;
  int n = 0;
  for (char c : digits) {
    if (!IsDigit(c)) return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n <= kMaxIconIndex ? std::optional<int>(n) : std::nullopt;
}

class Parser {
 public:
  ParsedMarkup Run(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
      const char c = s[i];
      if (c == '<') {
        if (auto tag = ReadTag(s.substr(i))) {
          if (!Apply(*tag)) AppendText(s.substr(i, tag->length));
          i += tag->length;
          continue;
        }
      } else if (c == '&') {
        if (auto e = EntityAt(s.substr(i))) {
          AppendText(std::string_view(&e->first, 1));
          i += e->second;
          continue;
        }
      }
      // Plain text up to the next character that might start markup.
      std::size_t end = s.find_first_of("<&", i + 1);
      if (end == std::string_view::npos) end = s.size();
      AppendText(s.substr(i, end - i));
      i = end;
    }
    return std::move(out_);
  }

 private:
  // Carries out a well-formed tag; false when it is not one the balloon knows (or makes no
  // sense here), so that the caller shows its text.
  bool Apply(const Tag& tag) {
    const auto is = [&](std::string_view name) { return EqualsIgnoreCase(tag.name, name); };
    int* depth = is("b") ? &bold_ : is("u") ? &underline_ : is("sup") ? &superscript_ : nullptr;

    if (tag.closing) {
      if (tag.selfClosing || !tag.attributes.empty()) return false;
      if (depth) {
        if (*depth == 0) return false;
        --*depth;
        return true;
      }
      if (is("a")) {
        if (anchors_.empty()) return false;
        anchors_.pop_back();
        return true;
      }
      return false;
    }

    if (depth) {
      if (tag.selfClosing) return false;
      ++*depth;
      return true;
    }
    if (is("br") || is("hr")) {
      Piece p;
      p.kind = is("br") ? PieceKind::kLineBreak : PieceKind::kRule;
      out_.pieces.push_back(std::move(p));
      return true;
    }
    if (is("img")) {
      const std::string* src = tag.Find("src");
      const std::optional<int> index = src ? IconIndexOf(*src) : std::nullopt;
      if (!index) return false;
      Piece p;
      p.kind = PieceKind::kIcon;
      p.icon = *index;
      p.anchor = CurrentAnchor();
      out_.pieces.push_back(std::move(p));
      return true;
    }
    if (is("a")) {
      const std::string* href = tag.Find("href");
      if (!href || tag.selfClosing) return false;
      anchors_.push_back(static_cast<int>(out_.hrefs.size()));
      out_.hrefs.push_back(*href);
      return true;
    }
    return false;
  }

  int CurrentAnchor() const { return anchors_.empty() ? -1 : anchors_.back(); }

  void AppendText(std::string_view text) {
    if (text.empty()) return;
    const TextStyle style{bold_ > 0, underline_ > 0, superscript_ > 0};
    const int anchor = CurrentAnchor();
    if (!out_.pieces.empty()) {
      Piece& last = out_.pieces.back();
      if (last.kind == PieceKind::kText && last.style == style && last.anchor == anchor) {
        last.text += text;
        return;
      }
    }
    Piece p;
    p.style = style;
    p.anchor = anchor;
    p.text = std::string(text);
    out_.pieces.push_back(std::move(p));
  }

  ParsedMarkup out_;
  int bold_ = 0;
  int underline_ = 0;
  int superscript_ = 0;
  std::vector<int> anchors_;  // open <A>s, innermost last
};

}  // namespace

ParsedMarkup ParseMarkup(std::string_view markup) { return Parser().Run(markup); }

}  // namespace pelimo::markup
