/*
 * Holds an INI-style settings file as its CP932 text lines and reads or writes single values in
 * place, leaving every other line as it was. It also parses the file's integers. FindSection finds
 * a header by ASCII name, ignoring case, and spans the lines up to the next header. FindKey looks
 * for an entry inside that span, and Read and Write build on both. Bytes joins the lines with CR
 * LF.
 */
#include "core/settings/profile_file.h"

#include "core/lists/list_file.h"
#include "core/text/ascii.h"
#include "core/text/cp932.h"

namespace pelimo {
namespace {

bool IsQuote(char c) { return c == '"' || c == '\''; }

bool HasEnclosingQuotes(std::string_view s) {
  // Both ends must be the same quote character: "'x\"" is left as it is.
  return s.size() >= 2 && IsQuote(s.front()) && s.front() == s.back();
}

// The section name of a header line, or nullopt for any other line. A trail byte of a
// double-byte character may equal ']', so the scan steps over whole characters.
std::optional<std::string_view> HeaderName(std::string_view line) {
  line = TrimBlanks(line);
  if (line.empty() || line.front() != '[') return std::nullopt;
  for (std::size_t i = 1; i < line.size(); ++i) {
    const auto b = static_cast<unsigned char>(line[i]);
    if (IsCp932LeadByte(b)) {
      // Skips the trail byte, so it is never read as ']'.
      ++i;
      continue;
    }
    if (line[i] == ']') return TrimBlanks(line.substr(1, i - 1));
  }
  // A header without ']' still counts: "[Main" names "Main".
  return TrimBlanks(line.substr(1));
}

// Key and raw value of an entry line; nullopt for lines without "=".
std::optional<std::pair<std::string_view, std::string_view>> SplitEntry(std::string_view line) {
  const auto eq = line.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  // The line splits at the first '=', so a value may contain '=': "a=b=c" gives the key "a" and
  // the value "b=c".
  return std::pair{TrimBlanks(line.substr(0, eq)), line.substr(eq + 1)};
}

}  // namespace

ProfileDocument::ProfileDocument(std::string_view fileBytes) : lines_(SplitTextLines(fileBytes)) {}

std::optional<ProfileDocument::SectionSpan> ProfileDocument::FindSection(
    std::string_view section) const {
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const auto name = HeaderName(lines_[i]);
    // Only the first section with a matching name is used; later duplicates are never read or
    // written.
    if (!name || !EqualsIgnoringAsciiCase(*name, section)) continue;
    SectionSpan span{i + 1, i + 1};
    while (span.end < lines_.size() && !HeaderName(lines_[span.end])) ++span.end;
    return span;
  }
  return std::nullopt;
}

std::optional<std::size_t> ProfileDocument::FindKey(const SectionSpan& span,
                                                    std::string_view key) const {
  for (std::size_t i = span.first; i < span.end; ++i) {
    const auto entry = SplitEntry(lines_[i]);
    // Lines without '=' are passed over, and the first matching key wins.
    if (entry && EqualsIgnoringAsciiCase(entry->first, key)) return i;
  }
  return std::nullopt;
}

std::optional<std::string> ProfileDocument::Read(std::string_view section,
                                                 std::string_view key,
                                                 std::size_t maxBytes) const {
  const auto span = FindSection(section);
  if (!span) return std::nullopt;
  const auto line = FindKey(*span, key);
  if (!line) return std::nullopt;
  std::string_view value = TrimBlanks(SplitEntry(lines_[*line])->second);
  // One pair of enclosing quotes is removed: "\"  x  \"" reads as "  x  ", blanks kept.
  if (HasEnclosingQuotes(value)) value = value.substr(1, value.size() - 2);
  return std::string(CutCp932(value, maxBytes));
}

void ProfileDocument::Write(std::string_view section, std::string_view key,
                            std::string_view value) {
  std::string clean;
  clean.reserve(value.size() + 2);
  for (char c : value) {
    // CR and LF are dropped so that a value can never split into new lines.
    if (c != '\r' && c != '\n') clean += c;
  }
  // Quotes are added where Read would otherwise lose something: edge blanks that its trim drops,
  // or outer quotes that it strips. Example: 'a' is written as "'a'" inside double quotes and
  // reads back as 'a'.
  const bool needsQuotes = !clean.empty() && (IsBlank(clean.front()) || IsBlank(clean.back()) ||
                                              HasEnclosingQuotes(clean));
  if (needsQuotes) clean = '"' + clean + '"';

  auto span = FindSection(section);
  if (!span) {
    lines_.push_back("[" + std::string(section) + "]");
    // A new section goes at the end of the file, with an empty span just after its header.
    span = SectionSpan{lines_.size(), lines_.size()};
  }
  if (const auto line = FindKey(*span, key)) {
    // The key keeps the spelling it already has in the file.
    const std::string writtenKey(SplitEntry(lines_[*line])->first);
    lines_[*line] = writtenKey + "=" + clean;
    return;
  }
  // After the last non-empty line of the section, so blank separator lines stay between
  // this section and the next.
  std::size_t at = span->end;
  while (at > span->first && TrimBlanks(lines_[at - 1]).empty()) --at;
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at),
                std::string(key) + "=" + clean);
}

std::string ProfileDocument::Bytes() const {
  std::string out;
  for (const auto& line : lines_) {
    out += line;
    // Every line, the last included, ends with CR LF.
    out += "\r\n";
  }
  return out;
}

std::optional<std::int32_t> ParseSettingsInteger(std::string_view text) {
  bool negative = false;
  // A sign may come before the hex prefix: "-$10" is accepted.
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  bool hex = false;
  if (!text.empty() && text[0] == '$') {
    hex = true;
    text.remove_prefix(1);
  } else if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    hex = true;
    text.remove_prefix(2);
  }
  if (text.empty()) return std::nullopt;

  std::uint64_t value = 0;
  for (char c : text) {
    const int digit = hex ? HexDigitValue(c) : (c >= '0' && c <= '9' ? c - '0' : -1);
    if (digit < 0) return std::nullopt;
    value = value * (hex ? 16 : 10) + static_cast<unsigned>(digit);
    // The value stays below 2^36 before this check, so the 64-bit value never wraps.
    if (value > 0xFFFFFFFFull) return std::nullopt;
  }
  if (hex) {
    // Hexadecimal covers all 32 bits: "$FFFFFFFF" is -1, as colour values need.
    const auto bits = static_cast<std::uint32_t>(value);
    const auto result = static_cast<std::int32_t>(bits);
    // The negation is done in unsigned arithmetic: "-$1" gives 0xFFFFFFFF, which is -1.
    return negative ? static_cast<std::int32_t>(0u - bits) : result;
  }
  if (negative) {
    // "-2147483648" is accepted; anything beyond it is rejected.
    if (value > 0x80000000ull) return std::nullopt;
    return static_cast<std::int32_t>(-static_cast<std::int64_t>(value));
  }
  // "2147483648" is rejected, while "$80000000" gives the lowest int.
  if (value > 0x7FFFFFFFull) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

}  // namespace pelimo
