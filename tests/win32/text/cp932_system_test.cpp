// Our CP932 table against the system's code page 932, code by code. Files written by the
// program must read back the same in any Windows program, and text Windows programs wrote
// must read the same in ours.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/text/cp932.h"
#include "core/text/utf8.h"

namespace pelimo {
namespace {

constexpr UINT kCp932 = 932;

// The character that code page 932 gives one code, or 0 when it has none.
//
// A code has none when the strict call refuses it and the lenient call can only produce the
// code page's default character (U+30FB for undefined pairs and lone lead bytes). Asking
// both matters for 0xA0 and 0xFD-0xFF: Windows' table reads them as U+F8F0-U+F8F3, and so
// does Wine's, but Wine's MB_ERR_INVALID_CHARS also refuses any single byte whose character
// lies in the private-use area. We follow the table, which is what every Windows program
// reading our files goes by.
char32_t SystemDecode(const char* bytes, int length) {
  wchar_t out[4] = {};
  if (MultiByteToWideChar(kCp932, MB_ERR_INVALID_CHARS, bytes, length, out, 4) == 1) {
    return static_cast<char32_t>(out[0]);
  }
  CPINFOEXW info{};
  if (!GetCPInfoExW(kCp932, 0, &info)) return 0;
  if (MultiByteToWideChar(kCp932, 0, bytes, length, out, 4) != 1) return 0;
  return out[0] == info.UnicodeDefaultChar ? 0 : static_cast<char32_t>(out[0]);
}

// The system's code for one character, or 0 when it has no exact one. WC_NO_BEST_FIT_CHARS:
// the program writes "?" rather than a look-alike that would read back as another character.
std::uint16_t SystemEncode(wchar_t wc) {
  char out[4] = {};
  BOOL usedDefault = FALSE;
  const int n = WideCharToMultiByte(kCp932, WC_NO_BEST_FIT_CHARS, &wc, 1, out, sizeof out, "?",
                                    &usedDefault);
  if (usedDefault || n <= 0) return 0;
  if (n == 1) return static_cast<unsigned char>(out[0]);
  return static_cast<std::uint16_t>(static_cast<unsigned char>(out[0]) << 8 |
                                    static_cast<unsigned char>(out[1]));
}

std::string Describe(const std::vector<std::string>& lines) {
  std::string s;
  for (std::size_t i = 0; i < lines.size() && i < 40; ++i) s += lines[i] + "\n";
  if (lines.size() > 40) s += "... " + std::to_string(lines.size() - 40) + " more\n";
  return s;
}

std::string Format(const char* fmt, unsigned a, unsigned b, unsigned c) {
  char buf[96];
  std::snprintf(buf, sizeof buf, fmt, a, b, c);
  return buf;
}

TEST(Cp932System, EverySingleByteDecodesAsTheSystemDoes) {
  std::vector<std::string> diffs;
  for (unsigned b = 0; b < 256; ++b) {
    const char byte = static_cast<char>(b);
    const char32_t sys = SystemDecode(&byte, 1);
    const char32_t ours = Cp932CodeToUnicode(static_cast<std::uint16_t>(b));
    if (sys != ours) diffs.push_back(Format("byte %02X: system U+%04X, ours U+%04X", b, sys, ours));
  }
  EXPECT_TRUE(diffs.empty()) << Describe(diffs);
}

TEST(Cp932System, EveryDoubleByteCodeDecodesAsTheSystemDoes) {
  std::vector<std::string> diffs;
  for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
    if (lead >= 0xA0 && lead < 0xE0) continue;
    for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
      if (trail == 0x7F) continue;
      const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      const char32_t sys = SystemDecode(bytes, 2);
      const char32_t ours = Cp932CodeToUnicode(static_cast<std::uint16_t>(lead << 8 | trail));
      if (sys != ours) {
        diffs.push_back(Format("code %04X: system U+%04X, ours U+%04X", lead << 8 | trail, sys,
                               ours));
      }
    }
  }
  EXPECT_TRUE(diffs.empty()) << Describe(diffs);
}

TEST(Cp932System, EveryBmpCharacterEncodesAsTheSystemDoes) {
  std::vector<std::string> diffs;
  for (unsigned cp = 1; cp <= 0xFFFF; ++cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    const std::uint16_t sys = SystemEncode(static_cast<wchar_t>(cp));
    const std::uint16_t ours = UnicodeToCp932Code(cp);
    if (sys != ours) diffs.push_back(Format("U+%04X: system %04X, ours %04X", cp, sys, ours));
  }
  EXPECT_TRUE(diffs.empty()) << Describe(diffs);
}

// The same through the string conversions, so the byte-stream handling (ASCII fast path,
// two-byte output, "?" for the rest) is held to the system as well.
TEST(Cp932System, WholeTextsConvertAsTheSystemConvertsThem) {
  std::wstring all;
  for (unsigned cp = 1; cp <= 0xFFFF; ++cp) {
    if (cp < 0xD800 || cp > 0xDFFF) all += static_cast<wchar_t>(cp);
  }
  const int need = WideCharToMultiByte(kCp932, WC_NO_BEST_FIT_CHARS, all.data(),
                                       static_cast<int>(all.size()), nullptr, 0, "?", nullptr);
  std::string sys(static_cast<std::size_t>(need), '\0');
  WideCharToMultiByte(kCp932, WC_NO_BEST_FIT_CHARS, all.data(), static_cast<int>(all.size()),
                      sys.data(), need, "?", nullptr);
  const std::string utf8 = Utf16ToUtf8(std::u16string(all.begin(), all.end()));
  const std::string ours = Utf8ToCp932(utf8);
  EXPECT_EQ(ours.size(), sys.size());
  EXPECT_TRUE(ours == sys);

  // Every valid code back to text in one go.
  std::string codes;
  for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
    for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
      const auto code = static_cast<std::uint16_t>(lead << 8 | trail);
      if (Cp932CodeToUnicode(code) == 0) continue;
      codes += static_cast<char>(lead);
      codes += static_cast<char>(trail);
    }
  }
  const int wide = MultiByteToWideChar(kCp932, 0, codes.data(), static_cast<int>(codes.size()),
                                       nullptr, 0);
  std::wstring back(static_cast<std::size_t>(wide), L'\0');
  MultiByteToWideChar(kCp932, 0, codes.data(), static_cast<int>(codes.size()), back.data(), wide);
  EXPECT_TRUE(Cp932ToUtf8(codes) == Utf16ToUtf8(std::u16string(back.begin(), back.end())));
}

}  // namespace
}  // namespace pelimo
