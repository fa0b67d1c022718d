/*
 * Turns HTML mail into viewer text in four passes, each building a new string from the previous
 * pass's output: break tags and "&nbsp;" replaced, markup removed, white space around line breaks
 * folded, references decoded. Decoding runs last, so a "<" produced from "&lt;" is never taken for
 * the start of a tag. No state is kept between passes or between calls.
 */
#include "check/mail_list/html_text.h"

#include <cstdint>

#include "core/text/ascii.h"
#include "core/text/utf8.h"

namespace pelimo {
namespace {

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (true) {
    const std::size_t at = text.find(from, pos);
    // When `from` does not occur again, `at` is npos, so this appends the whole remaining tail
    // just before the loop ends.
    out.append(text.substr(pos, at - pos));
    if (at == std::string_view::npos) break;
    out.append(to);
    pos = at + from.size();
  }
  return out;
}

bool StartsWithNoCase(std::string_view text, std::size_t pos, std::string_view prefix) {
  // Requires pos <= text.size(); the length test comes first, so the comparison never reads past
  // the end.
  return text.size() - pos >= prefix.size() &&
         EqualsIgnoringAsciiCase(text.substr(pos, prefix.size()), prefix);
}

// Finds `mark` (ASCII, any case) at or after `from`; npos when absent. Linear because the
// callers never search the same stretch twice.
std::size_t FindNoCase(std::string_view text, std::string_view mark, std::size_t from) {
  for (std::size_t at = from; at + mark.size() <= text.size(); ++at) {
    if (StartsWithNoCase(text, at, mark)) return at;
  }
  return std::string_view::npos;
}

std::string RemoveMarkup(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // Where the next ">" is, looked up once per stretch so that many "<" without ">" stay
  // linear; likewise the end marks of blocks are remembered once found missing.
  std::size_t nextClose = 0;
  bool noStyleEnd = false;
  bool noCommentEnd = false;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t lt = text.find('<', pos);
    if (lt == std::string_view::npos) {
      out.append(text.substr(pos));
      break;
    }
    out.append(text.substr(pos, lt - pos));
    std::size_t end = std::string_view::npos;
    // "<style" must be followed by the end of the text, ">" or a blank, so "<stylesheet ...>" is
    // removed as an ordinary tag, not as a block.
    const bool style = StartsWithNoCase(text, lt, "<style") &&
                       (lt + 6 == text.size() || text[lt + 6] == '>' ||
                        text[lt + 6] == ' ' || text[lt + 6] == '\t' || text[lt + 6] == '\r' ||
                        text[lt + 6] == '\n');
    if (style && !noStyleEnd) {
      const std::size_t close = FindNoCase(text, "</style>", lt + 6);
      if (close == std::string_view::npos) {
        // A later search would start further on and fail as well, so later style starts fall
        // through to ordinary tag handling without searching again; this keeps the pass linear.
        noStyleEnd = true;
      } else {
        end = close + 8;
      }
    } else if (text.substr(lt, 4) == "<!--" && !noCommentEnd) {
      const std::size_t close = text.find("-->", lt + 4);
      if (close == std::string_view::npos) {
        noCommentEnd = true;
      } else {
        end = close + 3;
      }
    }
    if (end == std::string_view::npos) {
      // Searched again only when the remembered ">" lies before this "<". A "<" with no ">" after
      // it leaves the rest of the text unchanged and ends the pass.
      if (nextClose != std::string_view::npos && nextClose <= lt) nextClose = text.find('>', lt);
      if (nextClose == std::string_view::npos) {
        out.append(text.substr(lt));
        break;
      }
      // The tag is dropped up to and including its ">", e.g. "a<b>c" keeps "a" and "c".
      end = nextClose + 1;
    }
    pos = end;
  }
  return out;
}

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// Every stretch of white space holding a CR LF becomes one CR LF; other stretches stay.
std::string FoldLineBreaks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (!IsSpace(text[pos])) {
      out += text[pos++];
      continue;
    }
    std::size_t end = pos;
    bool crlf = false;
    while (end < text.size() && IsSpace(text[end])) {
      // A lone CR or LF does not count; only CR directly followed by LF folds the run, so spaces,
      // two CR LF pairs and spaces become one CR LF, while two bare LFs stay as they are.
      if (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') crlf = true;
      ++end;
    }
    if (crlf) {
      out += "\r\n";
    } else {
      out.append(text.substr(pos, end - pos));
    }
    pos = end;
  }
  return out;
}

// "&#NNN;" or "&#xHH;" at `pos`: the code point and the length, or 0 length.
std::size_t NumericReference(std::string_view text, std::size_t pos, std::uint32_t& cp) {
  std::size_t i = pos + 2;
  const bool hex = i < text.size() && (text[i] == 'x' || text[i] == 'X');
  if (hex) ++i;
  const std::size_t digitsStart = i;
  std::uint32_t value = 0;
  // At most 8 digits are read, so the value cannot overflow 32 bits; with a longer run the ninth
  // character is not ";" and the text is no reference.
  while (i < text.size() && i - digitsStart < 8) {
    const int d = hex ? HexDigitValue(text[i]) : (text[i] >= '0' && text[i] <= '9' ? text[i] - '0' : -1);
    if (d < 0) break;
    value = value * (hex ? 16 : 10) + static_cast<std::uint32_t>(d);
    ++i;
  }
  // For "&#x3042;" at pos 0: digits start at 3, i stops at the ";" at 7, value 0x3042, length 8.
  if (i == digitsStart || i >= text.size() || text[i] != ';') return 0;
  // NUL, surrogates and values past Unicode are no characters.
  if (value == 0 || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF) return 0;
  cp = value;
  return i + 1 - pos;
}

std::string DecodeReferences(std::string_view text) {
  static constexpr struct {
    std::string_view name;
    std::string_view text;
  } kNamed[] = {{"&lt;", "<"},    {"&gt;", ">"},   {"&quot;", "\""},
                {"&#39;", "'"},   {"&apos;", "'"}, {"&amp;", "&"}};
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t amp = text.find('&', pos);
    out.append(text.substr(pos, amp - pos));
    if (amp == std::string_view::npos) break;
    pos = amp;
    bool done = false;
    // The output is never scanned again, so "&amp;lt;" becomes the text "&lt;", not "<".
    for (const auto& named : kNamed) {
      if (text.substr(pos, named.name.size()) == named.name) {
        out.append(named.text);
        pos += named.name.size();
        done = true;
        break;
      }
    }
    if (done) continue;
    std::uint32_t cp = 0;
    if (text.substr(pos, 2) == "&#") {
      if (const std::size_t length = NumericReference(text, pos, cp); length > 0) {
        AppendUtf8(out, static_cast<char32_t>(cp));
        pos += length;
        continue;
      }
    }
    // An unknown name or a rejected numeric reference keeps the "&" as text and resumes scanning
    // one character later.
    out += '&';
    ++pos;
  }
  return out;
}

}  // namespace

std::string HtmlToPlainText(std::string_view html) {
  // Only these two spellings give a line break; "<Br>" or "<br/>" is removed later as an ordinary
  // tag and leaves no break.
  std::string text = ReplaceAll(html, "<BR>", "\r\n");
  text = ReplaceAll(text, "<br>", "\r\n");
  text = ReplaceAll(text, "&nbsp;", " ");
  text = RemoveMarkup(text);
  text = FoldLineBreaks(text);
  return DecodeReferences(text);
}

}  // namespace pelimo
