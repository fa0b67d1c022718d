#include "check/mime/header_text.h"

#include <optional>
#include <vector>

#include "core/text/ascii.h"
#include "core/text/charsets.h"
#include "core/text/cp932.h"
#include "core/text/utf8.h"

namespace pelimo {
namespace {

// Real charset names are short ("ISO-2022-JP", "Windows-1252"); the bound keeps a hostile
// "=?" followed by a long run without "?" from being scanned again for every candidate.
constexpr std::size_t kMaxCharsetLength = 64;

bool IsWhite(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsControlOrWhite(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u <= 0x20 || u == 0x7F;
}

// Base64 with the padding optional (many mailers leave it out). Anything outside the alphabet,
// data after padding, or a length that cannot come from whole bytes makes the word malformed.
std::optional<std::string> DecodeB(std::string_view text) {
  while (!text.empty() && text.back() == '=') text.remove_suffix(1);
  if (text.size() % 4 == 1) return std::nullopt;
  std::string out;
  out.reserve(text.size() * 3 / 4);
  unsigned bits = 0;
  int count = 0;
  for (char c : text) {
    const int v = Base64DigitValue(c);
    if (v < 0) return std::nullopt;
    bits = (bits << 6) | static_cast<unsigned>(v);
    count += 6;
    if (count >= 8) {
      count -= 8;
      out += static_cast<char>((bits >> count) & 0xFF);
    }
  }
  return out;
}

std::optional<std::string> DecodeQ(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '_') {
      out += ' ';
    } else if (c == '=') {
      if (i + 2 >= text.size()) return std::nullopt;
      const int hi = HexDigitValue(text[i + 1]);
      const int lo = HexDigitValue(text[i + 2]);
      if (hi < 0 || lo < 0) return std::nullopt;
      out += static_cast<char>(hi * 16 + lo);
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

struct EncodedWord {
  std::size_t begin = 0;  // at "=?"
  std::size_t end = 0;    // just past "?="
  std::string_view charset;
  std::string bytes;
};

// Reads "=?charset?enc?text?=" at `at` (where "=?" stands). The charset may carry an RFC 2231
// language ("ISO-2022-JP*ja"), which is dropped.
std::optional<EncodedWord> ReadEncodedWord(std::string_view s, std::size_t at) {
  const std::size_t n = s.size();
  const std::size_t csBegin = at + 2;
  std::size_t csEnd = csBegin;
  while (csEnd < n && csEnd - csBegin <= kMaxCharsetLength && s[csEnd] != '?' &&
         !IsControlOrWhite(s[csEnd])) {
    ++csEnd;
  }
  if (csEnd == csBegin || csEnd + 2 >= n || s[csEnd] != '?' || s[csEnd + 2] != '?') {
    return std::nullopt;
  }
  std::string_view charset = s.substr(csBegin, csEnd - csBegin);
  charset = charset.substr(0, charset.find('*'));
  if (charset.empty()) return std::nullopt;

  const char encoding = s[csEnd + 1];
  const std::size_t textBegin = csEnd + 3;
  std::size_t textEnd = textBegin;
  while (textEnd < n && s[textEnd] != '?' && !IsControlOrWhite(s[textEnd])) ++textEnd;
  if (textEnd + 1 >= n || s[textEnd] != '?' || s[textEnd + 1] != '=') return std::nullopt;

  const std::string_view text = s.substr(textBegin, textEnd - textBegin);
  std::optional<std::string> bytes;
  if (encoding == 'B' || encoding == 'b') {
    bytes = DecodeB(text);
  } else if (encoding == 'Q' || encoding == 'q') {
    bytes = DecodeQ(text);
  }
  if (!bytes) return std::nullopt;
  return EncodedWord{at, textEnd + 2, charset, std::move(*bytes)};
}

// Writes a run of encoded words that stand next to each other (only blanks between them).
// Words of one charset are decoded together; a group that cannot be decoded is written as it
// stands, and so is the blank that separates it from its neighbours.
void WriteRun(std::string_view s, const std::vector<EncodedWord>& run, std::string& out) {
  bool previousRaw = false;
  std::size_t i = 0;
  while (i < run.size()) {
    std::size_t j = i + 1;
    std::string bytes = run[i].bytes;
    while (j < run.size() && EqualsIgnoringAsciiCase(run[j].charset, run[i].charset)) {
      bytes += run[j].bytes;
      ++j;
    }
    const std::optional<std::string> decoded = DecodeCharsetToUtf8(run[i].charset, bytes);
    const bool raw = !decoded.has_value();
    if (i > 0 && (raw || previousRaw)) {
      out.append(s.substr(run[i - 1].end, run[i].begin - run[i - 1].end));
    }
    if (raw) {
      out.append(s.substr(run[i].begin, run[j - 1].end - run[i].begin));
    } else {
      out += *decoded;
    }
    previousRaw = raw;
    i = j;
  }
}

bool AllWhite(std::string_view s) {
  for (char c : s) {
    if (!IsWhite(c)) return false;
  }
  return true;
}

}  // namespace

std::string RawHeaderToUtf8(std::string_view raw) {
  if (raw.find('\x1B') != std::string_view::npos) return Iso2022JpToUtf8(raw);
  if (IsValidUtf8(raw)) return std::string(raw);
  return Cp932ToUtf8(raw);
}

std::string DecodeEncodedWords(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  std::vector<EncodedWord> run;
  std::size_t plainStart = 0;  // start of the text not yet written or held in `run`
  std::size_t pos = 0;
  while (true) {
    const std::size_t at = s.find("=?", pos);
    if (at == std::string_view::npos) break;
    std::optional<EncodedWord> word = ReadEncodedWord(s, at);
    if (!word) {
      pos = at + 1;
      continue;
    }
    const std::string_view gap = s.substr(plainStart, at - plainStart);
    if (run.empty() || !AllWhite(gap)) {
      WriteRun(s, run, out);
      run.clear();
      out.append(gap);
    }
    pos = plainStart = word->end;
    run.push_back(std::move(*word));
  }
  WriteRun(s, run, out);
  out.append(s.substr(plainStart));
  return out;
}

std::string ReplaceControlCharacters(std::string text) {
  for (char& c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) c = ' ';
  }
  return text;
}

std::string DecodeHeaderText(std::string_view raw) {
  return ReplaceControlCharacters(DecodeEncodedWords(RawHeaderToUtf8(raw)));
}

}  // namespace pelimo
