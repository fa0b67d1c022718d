// Mail charsets to UTF-8.
//
// Names follow the IANA charset registry (RFC 2978), matched as Unicode TR 22 suggests for
// labels found in the wild: case, "-", "_", "." and spaces are ignored, so "Shift_JIS",
// "shift-jis" and "SHIFTJIS" are one charset. An RFC 2231 language suffix ("ISO-2022-JP*ja")
// is dropped.
//
// The Japanese charsets (ISO-2022-JP of RFC 1468, EUC-JP) are read through the CP932 table:
// a JIS X 0208 row/cell is turned into its Shift_JIS code arithmetically and looked up there.
// That is how Japanese Windows mail programs write them, so the NEC row 13 (①, ㈱, Ⅰ) and the
// NEC-selected IBM rows 89-92 come out as the sender typed them.
#include "core/text/charsets.h"

#include <array>
#include <cstdint>

#include "core/text/cp932.h"
#include "core/text/utf8.h"

namespace pelimo {
namespace {

#include "core/text/sbcs_tables.inc"

enum class Family { kUtf8, kAscii, kCp932, kEucJp, kIso2022Jp, kSingleByte };

struct Charset {
  const char* key;  // lower case, without the ignored punctuation
  Family family;
  const char16_t* upper = nullptr;  // bytes 0x80-0xFF of a single-byte charset
};

constexpr Charset kCharsets[] = {
    {"utf8", Family::kUtf8},
    {"unicode11utf8", Family::kUtf8},
    {"usascii", Family::kAscii},
    {"ascii", Family::kAscii},
    {"ansix341968", Family::kAscii},
    {"iso646us", Family::kAscii},
    {"csascii", Family::kAscii},
    {"us", Family::kAscii},
    // Plain Shift_JIS is read as CP932: the mail that says Shift_JIS comes from Windows and
    // uses its extension rows all the same.
    {"shiftjis", Family::kCp932},
    {"sjis", Family::kCp932},
    {"xsjis", Family::kCp932},
    {"csshiftjis", Family::kCp932},
    {"mskanji", Family::kCp932},
    {"cp932", Family::kCp932},
    {"ms932", Family::kCp932},
    {"windows31j", Family::kCp932},
    {"cswindows31j", Family::kCp932},
    {"xmscp932", Family::kCp932},
    {"windows932", Family::kCp932},
    {"eucjp", Family::kEucJp},
    {"xeucjp", Family::kEucJp},
    {"cseucpkdfmtjapanese", Family::kEucJp},
    {"eucjpms", Family::kEucJp},
    {"cp51932", Family::kEucJp},
    {"iso2022jp", Family::kIso2022Jp},
    {"csiso2022jp", Family::kIso2022Jp},
    {"iso2022jp1", Family::kIso2022Jp},
    {"iso2022jp2", Family::kIso2022Jp},
    {"csiso2022jp2", Family::kIso2022Jp},
    {"iso88591", Family::kSingleByte, kIso8859_1},
    {"latin1", Family::kSingleByte, kIso8859_1},
    {"iso88592", Family::kSingleByte, kIso8859_2},
    {"latin2", Family::kSingleByte, kIso8859_2},
    {"iso88593", Family::kSingleByte, kIso8859_3},
    {"latin3", Family::kSingleByte, kIso8859_3},
    {"iso88594", Family::kSingleByte, kIso8859_4},
    {"latin4", Family::kSingleByte, kIso8859_4},
    {"iso88595", Family::kSingleByte, kIso8859_5},
    {"cyrillic", Family::kSingleByte, kIso8859_5},
    {"iso88596", Family::kSingleByte, kIso8859_6},
    {"arabic", Family::kSingleByte, kIso8859_6},
    {"iso88597", Family::kSingleByte, kIso8859_7},
    {"greek", Family::kSingleByte, kIso8859_7},
    {"iso88598", Family::kSingleByte, kIso8859_8},
    {"iso88598i", Family::kSingleByte, kIso8859_8},
    {"iso88598e", Family::kSingleByte, kIso8859_8},
    {"hebrew", Family::kSingleByte, kIso8859_8},
    {"iso88599", Family::kSingleByte, kIso8859_9},
    {"latin5", Family::kSingleByte, kIso8859_9},
    {"iso885910", Family::kSingleByte, kIso8859_10},
    {"latin6", Family::kSingleByte, kIso8859_10},
    {"iso885911", Family::kSingleByte, kIso8859_11},
    {"tis620", Family::kSingleByte, kIso8859_11},
    {"iso885913", Family::kSingleByte, kIso8859_13},
    {"latin7", Family::kSingleByte, kIso8859_13},
    {"iso885914", Family::kSingleByte, kIso8859_14},
    {"latin8", Family::kSingleByte, kIso8859_14},
    {"iso885915", Family::kSingleByte, kIso8859_15},
    {"latin9", Family::kSingleByte, kIso8859_15},
    {"iso885916", Family::kSingleByte, kIso8859_16},
    {"latin10", Family::kSingleByte, kIso8859_16},
    {"windows1250", Family::kSingleByte, kWindows1250},
    {"cp1250", Family::kSingleByte, kWindows1250},
    {"xcp1250", Family::kSingleByte, kWindows1250},
    {"windows1251", Family::kSingleByte, kWindows1251},
    {"cp1251", Family::kSingleByte, kWindows1251},
    {"xcp1251", Family::kSingleByte, kWindows1251},
    {"windows1252", Family::kSingleByte, kWindows1252},
    {"cp1252", Family::kSingleByte, kWindows1252},
    {"xcp1252", Family::kSingleByte, kWindows1252},
    {"windows1253", Family::kSingleByte, kWindows1253},
    {"cp1253", Family::kSingleByte, kWindows1253},
    {"windows1254", Family::kSingleByte, kWindows1254},
    {"cp1254", Family::kSingleByte, kWindows1254},
    {"windows1255", Family::kSingleByte, kWindows1255},
    {"cp1255", Family::kSingleByte, kWindows1255},
    {"windows1256", Family::kSingleByte, kWindows1256},
    {"cp1256", Family::kSingleByte, kWindows1256},
    {"windows1257", Family::kSingleByte, kWindows1257},
    {"cp1257", Family::kSingleByte, kWindows1257},
    {"windows1258", Family::kSingleByte, kWindows1258},
    {"cp1258", Family::kSingleByte, kWindows1258},
    {"koi8r", Family::kSingleByte, kKoi8R},
    {"cskoi8r", Family::kSingleByte, kKoi8R},
    {"koi8u", Family::kSingleByte, kKoi8U},
};

// Long enough for every key above; a longer label cannot be one of them.
constexpr std::size_t kMaxKeyLength = 24;

const Charset* FindCharset(std::string_view name) {
  std::array<char, kMaxKeyLength + 1> key{};
  std::size_t n = 0;
  for (char c : name) {
    if (c == '*') break;  // RFC 2231 language
    if (c == '-' || c == '_' || c == '.' || c == ' ' || c == '\t') continue;
    if (n == kMaxKeyLength) return nullptr;
    key[n++] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  const std::string_view wanted(key.data(), n);
  for (const Charset& c : kCharsets) {
    if (wanted == c.key) return &c;
  }
  return nullptr;
}

// A JIS X 0208 code (both bytes 0x21-0x7E) through its Shift_JIS twin in the CP932 table.
char32_t JisToUnicode(unsigned char j1, unsigned char j2) {
  const unsigned s1 = ((j1 + 1u) >> 1) + (j1 <= 0x5E ? 0x70u : 0xB0u);
  const unsigned s2 = (j1 & 1) ? j2 + (j2 <= 0x5F ? 0x1Fu : 0x20u) : j2 + 0x7Eu;
  return Cp932CodeToUnicode(static_cast<std::uint16_t>(s1 << 8 | s2));
}

void AppendOrReplace(std::string& out, char32_t cp) {
  AppendUtf8(out, cp != 0 ? cp : kReplacementChar);
}

std::string Utf8ToCleanUtf8(std::string_view bytes) {
  if (IsValidUtf8(bytes)) return std::string(bytes);
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t pos = 0; pos < bytes.size();) AppendUtf8(out, NextCodePoint(bytes, pos));
  return out;
}

std::string SingleByteToUtf8(std::string_view bytes, const char16_t* upper) {
  std::string out;
  out.reserve(bytes.size());
  for (unsigned char b : bytes) {
    if (b < 0x80) {
      out += static_cast<char>(b);
    } else {
      AppendOrReplace(out, upper != nullptr ? upper[b - 0x80] : 0);
    }
  }
  return out;
}

bool IsEucByte(unsigned char b) { return b >= 0xA1 && b <= 0xFE; }

// EUC-JP: ASCII; 0xA1-0xFE pairs for JIS X 0208; SS2 (0x8E) + one byte for half-width
// katakana; SS3 (0x8F) + a pair for JIS X 0212, which CP932 cannot show and becomes U+FFFD.
// A byte that breaks the pattern is replaced alone, so the text after it survives.
std::string EucJpToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 2);
  const auto at = [&](std::size_t i) -> unsigned char {
    return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0;
  };
  for (std::size_t pos = 0; pos < bytes.size();) {
    const unsigned char b = at(pos);
    if (b < 0x80) {
      out += static_cast<char>(b);
      ++pos;
    } else if (b == 0x8E && at(pos + 1) >= 0xA1 && at(pos + 1) <= 0xDF) {
      AppendUtf8(out, 0xFF61 + (at(pos + 1) - 0xA1));
      pos += 2;
    } else if (b == 0x8F && IsEucByte(at(pos + 1)) && IsEucByte(at(pos + 2))) {
      AppendUtf8(out, kReplacementChar);
      pos += 3;
    } else if (IsEucByte(b) && IsEucByte(at(pos + 1))) {
      AppendOrReplace(out, JisToUnicode(b - 0x80, at(pos + 1) - 0x80));
      pos += 2;
    } else {
      AppendUtf8(out, kReplacementChar);
      ++pos;
    }
  }
  return out;
}

}  // namespace

// ISO-2022-JP as Japanese mail uses it (RFC 1468), with the neighbours that turn up in it:
//   ESC ( B   ASCII               ESC $ @   JIS C 6226-1978    ESC ( I   half-width katakana
//   ESC ( J   JIS X 0201 Roman    ESC $ B   JIS X 0208         SO / SI   katakana shift (JIS7)
//   ESC $ ( Q, ESC $ ( O          JIS X 0213 plane 1, read as JIS X 0208 (its superset there)
//   ESC $ ( D                     JIS X 0212: pairs become U+FFFD
//   ESC $ A, ESC $ ( C, ESC $ ( P other two-byte sets of ISO-2022-JP-2: pairs become U+FFFD
//   ESC . A, ESC . F + ESC N c    ISO-2022-JP-2 single shifts into Latin-1 / Greek
//   ESC & @                       a revision announcer, ignored
// JIS X 0201 Roman is read as ASCII: Japanese Windows shows the backslash as a yen sign anyway,
// and U+00A5 / U+203E would turn into "?" in our CP932 files.
std::string Iso2022JpToUtf8(std::string_view bytes) {
  enum class Mode { kAscii, kKana, kJis0208, kUndecodable };
  Mode mode = Mode::kAscii;
  Mode beforeShiftOut = Mode::kAscii;
  const char16_t* g2 = nullptr;

  std::string out;
  out.reserve(bytes.size() * 3 / 2);
  const auto at = [&](std::size_t i) -> unsigned char {
    return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0;
  };
  const auto starts = [&](std::size_t i, std::string_view seq) {
    return bytes.substr(i, seq.size()) == seq;
  };
  struct Designation {
    std::string_view seq;
    Mode mode;
  };
  static constexpr Designation kDesignations[] = {
      {"\x1B(B", Mode::kAscii},          {"\x1B(J", Mode::kAscii},
      {"\x1B(I", Mode::kKana},           {"\x1B$@", Mode::kJis0208},
      {"\x1B$B", Mode::kJis0208},        {"\x1B$(B", Mode::kJis0208},
      {"\x1B$(Q", Mode::kJis0208},       {"\x1B$(O", Mode::kJis0208},
      {"\x1B$(D", Mode::kUndecodable},   {"\x1B$A", Mode::kUndecodable},
      {"\x1B$(C", Mode::kUndecodable},   {"\x1B$(P", Mode::kUndecodable},
  };

  for (std::size_t pos = 0; pos < bytes.size();) {
    const unsigned char b = at(pos);
    if (b == 0x1B) {
      const Designation* found = nullptr;
      for (const auto& d : kDesignations) {
        if (starts(pos, d.seq)) found = &d;
      }
      if (found != nullptr) {
        mode = found->mode;
        pos += found->seq.size();
      } else if (starts(pos, "\x1B&@")) {
        pos += 3;
      } else if (starts(pos, "\x1B.A") || starts(pos, "\x1B.F")) {
        g2 = at(pos + 2) == 'A' ? kIso8859_1 : kIso8859_7;
        pos += 3;
      } else if (starts(pos, "\x1BN") && at(pos + 2) >= 0x20 && at(pos + 2) < 0x80) {
        AppendOrReplace(out, g2 != nullptr ? g2[at(pos + 2)] : 0);
        pos += 3;
      } else {
        AppendUtf8(out, kReplacementChar);
        ++pos;
      }
      continue;
    }
    if (b == 0x0E || b == 0x0F) {
      if (b == 0x0E && mode != Mode::kKana) {
        beforeShiftOut = mode;
        mode = Mode::kKana;
      } else if (b == 0x0F && mode == Mode::kKana) {
        mode = beforeShiftOut;
      }
      ++pos;
      continue;
    }
    if (b >= 0x80) {
      // Eight-bit bytes have no place in this seven-bit charset.
      AppendUtf8(out, kReplacementChar);
      ++pos;
      continue;
    }
    if (b < 0x21 || b == 0x7F || mode == Mode::kAscii) {
      // Controls and spaces pass in every mode, so a line break inside a kanji run stays one.
      out += static_cast<char>(b);
      ++pos;
      continue;
    }
    if (mode == Mode::kKana) {
      AppendOrReplace(out, b <= 0x5F ? 0xFF61 + (b - 0x21) : 0);
      ++pos;
      continue;
    }
    const unsigned char b2 = at(pos + 1);
    if (b2 < 0x21 || b2 > 0x7E) {
      AppendUtf8(out, kReplacementChar);  // half a pair
      ++pos;
      continue;
    }
    AppendOrReplace(out, mode == Mode::kJis0208 ? JisToUnicode(b, b2) : 0);
    pos += 2;
  }
  return out;
}

std::optional<std::string> DecodeCharsetToUtf8(std::string_view charset, std::string_view bytes) {
  const Charset* c = FindCharset(charset);
  if (c == nullptr) return std::nullopt;
  switch (c->family) {
    case Family::kUtf8:
      return Utf8ToCleanUtf8(bytes);
    case Family::kAscii:
      return SingleByteToUtf8(bytes, nullptr);
    case Family::kCp932:
      return Cp932ToUtf8(bytes);
    case Family::kEucJp:
      return EucJpToUtf8(bytes);
    case Family::kIso2022Jp:
      return Iso2022JpToUtf8(bytes);
    case Family::kSingleByte:
      return SingleByteToUtf8(bytes, c->upper);
  }
  return std::nullopt;
}

}  // namespace pelimo
