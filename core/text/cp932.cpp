#include "core/text/cp932.h"

#include "core/text/utf8.h"

namespace pelimo {
namespace {

#include "core/text/cp932_table.inc"

constexpr bool IsTrailByte(unsigned char b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }

// Row of kCp932Double for a lead byte (callers check IsCp932LeadByte first).
constexpr int LeadRow(unsigned char lead) { return lead < 0xA0 ? lead - 0x81 : lead - 0xE0 + 31; }

char32_t DoubleByteToUnicode(unsigned char lead, unsigned char trail) {
  if (!IsCp932LeadByte(lead) || !IsTrailByte(trail)) return 0;
  return kCp932Double[LeadRow(lead)][trail - 0x40];
}

// Length of the character starting at `pos`, as the decoder reads it: a lead byte takes its
// follower only when that is a trail byte, so a stray lead byte never swallows the ASCII
// after it (a truncated field followed by a separator keeps its separator).
std::size_t CharLengthAt(std::string_view s, std::size_t pos) {
  const auto lead = static_cast<unsigned char>(s[pos]);
  if (IsCp932LeadByte(lead) && pos + 1 < s.size() &&
      IsTrailByte(static_cast<unsigned char>(s[pos + 1]))) {
    return 2;
  }
  return 1;
}

// CP932 form of one code point: the code, or "?" when it has none. U+0000 is itself.
std::uint16_t EncodeOrQuestionMark(char32_t cp) {
  if (cp == 0) return 0;
  const std::uint16_t code = UnicodeToCp932Code(cp);
  return code != 0 ? code : static_cast<std::uint16_t>('?');
}

}  // namespace

bool IsCp932LeadByte(unsigned char b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

char32_t Cp932CodeToUnicode(std::uint16_t code) {
  if (code <= 0xFF) return kCp932Single[code];
  return DoubleByteToUnicode(static_cast<unsigned char>(code >> 8),
                             static_cast<unsigned char>(code & 0xFF));
}

std::uint16_t UnicodeToCp932Code(char32_t cp) {
  if (cp > 0xFFFF) return 0;
  return kCp932EncodePages[kCp932EncodePageOf[cp >> 8]][cp & 0xFF];
}

// The two whole-text conversions run on every file load and save and on every header, so they
// write into a buffer sized for the worst case instead of appending byte by byte: a CP932 byte
// becomes at most three UTF-8 bytes (half-width katakana), and a UTF-8 character never becomes
// more CP932 bytes than it had.
std::string Cp932ToUtf8(std::string_view cp932) {
  std::string out(cp932.size() * 3, '\0');
  char* dst = out.data();
  const auto put3 = [&dst](char32_t cp) {  // every non-ASCII result is U+0080..U+FFFF
    if (cp < 0x800) {
      *dst++ = static_cast<char>(0xC0 | (cp >> 6));
    } else {
      *dst++ = static_cast<char>(0xE0 | (cp >> 12));
      *dst++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    }
    *dst++ = static_cast<char>(0x80 | (cp & 0x3F));
  };
  const std::size_t size = cp932.size();
  for (std::size_t pos = 0; pos < size;) {
    const auto b = static_cast<unsigned char>(cp932[pos]);
    if (b < 0x80) {
      *dst++ = static_cast<char>(b);
      ++pos;
      continue;
    }
    char32_t cp = 0;
    if (!IsCp932LeadByte(b)) {
      cp = kCp932Single[b];
      ++pos;
    } else if (pos + 1 < size && IsTrailByte(static_cast<unsigned char>(cp932[pos + 1]))) {
      cp = kCp932Double[LeadRow(b)][static_cast<unsigned char>(cp932[pos + 1]) - 0x40];
      pos += 2;
    } else {
      ++pos;  // a lead byte without its trail byte
    }
    put3(cp != 0 ? cp : kReplacementChar);
  }
  out.resize(static_cast<std::size_t>(dst - out.data()));
  return out;
}

std::string Utf8ToCp932(std::string_view utf8) {
  std::string out(utf8.size(), '\0');
  char* dst = out.data();
  for (std::size_t pos = 0; pos < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[pos]);
    if (b < 0x80) {
      *dst++ = static_cast<char>(b);
      ++pos;
      continue;
    }
    const std::uint16_t code = EncodeOrQuestionMark(NextCodePoint(utf8, pos));
    if (code > 0xFF) *dst++ = static_cast<char>(code >> 8);
    *dst++ = static_cast<char>(code & 0xFF);
  }
  out.resize(static_cast<std::size_t>(dst - out.data()));
  return out;
}

std::optional<char32_t> FirstCharWithoutCp932Form(std::string_view utf8) {
  for (std::size_t pos = 0; pos < utf8.size();) {
    if (static_cast<unsigned char>(utf8[pos]) < 0x80) {
      ++pos;
      continue;
    }
    const char32_t cp = NextCodePoint(utf8, pos);
    // U+FFFD is also what a malformed sequence reads as; CP932 has no form for it either way.
    if (UnicodeToCp932Code(cp) == 0) return cp;
  }
  return std::nullopt;
}

std::string DescribeCharacter(char32_t cp) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string code = "U+";
  const int width = cp > 0xFFFF ? 6 : 4;
  for (int shift = (width - 1) * 4; shift >= 0; shift -= 4) code += kDigits[(cp >> shift) & 15];
  const bool printable = cp >= 0x20 && cp != 0x7F && !(cp >= 0x80 && cp < 0xA0) &&
                         cp != kReplacementChar && !(cp >= 0xD800 && cp <= 0xDFFF) && cp <= 0x10FFFF;
  if (!printable) return "(" + code + ")";
  std::string out = "「";
  AppendUtf8(out, cp);
  return out + "」(" + code + ")";
}

std::string_view CutCp932(std::string_view cp932, std::size_t maxBytes) {
  if (cp932.size() <= maxBytes) return cp932;
  std::size_t pos = 0;
  while (pos < maxBytes) {
    const std::size_t len = CharLengthAt(cp932, pos);
    if (pos + len > maxBytes) break;
    pos += len;
  }
  return cp932.substr(0, pos);
}

std::string FitCp932(std::string_view cp932, std::size_t bytes, char fill) {
  std::string out(CutCp932(cp932, bytes));
  out.append(bytes - out.size(), fill);
  return out;
}

std::size_t Cp932Length(std::string_view utf8) {
  std::size_t n = 0;
  for (std::size_t pos = 0; pos < utf8.size();) {
    n += EncodeOrQuestionMark(NextCodePoint(utf8, pos)) > 0xFF ? 2 : 1;
  }
  return n;
}

std::string CutUtf8ToCp932Bytes(std::string_view utf8, std::size_t maxBytes) {
  std::size_t used = 0;
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    std::size_t next = pos;
    const std::size_t width = EncodeOrQuestionMark(NextCodePoint(utf8, next)) > 0xFF ? 2 : 1;
    if (used + width > maxBytes) break;
    used += width;
    pos = next;
  }
  return std::string(utf8.substr(0, pos));
}

}  // namespace pelimo
