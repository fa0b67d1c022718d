/*
 * Converts passwords between plain text and the stored "<Base64>" form, and holds the one-byte XOR
 * transforms of the oldest formats. ScramblePassword runs UTF-8 to CP932, then ScrambleBytes, then
 * Base64Encode, and adds the angle brackets. UnscramblePassword undoes these steps in reverse
 * order. Both scramblers advance the same 16-bit register with NextKey, which is why each reverses
 * the other.
 */
#include "core/settings/password.h"

#include <cstdint>

#include "core/text/cp932.h"

namespace pelimo {
namespace {

// Fixed for the life of the file format: changing any of them makes every stored password
// unreadable.
constexpr std::uint16_t kScrambleStart = 0x5C2E;
constexpr std::uint16_t kScrambleMultiplier = 0xA3B5;
constexpr std::uint16_t kScrambleAddend = 0x1D27;
constexpr char kLegacyPasswordKey = 0x15;
constexpr char kLegacyFileKey = static_cast<char>(0xA7);

constexpr std::string_view kBase64Alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Unsigned 32-bit arithmetic: the product does not fit an int (the promotion the 16-bit
// operands would get), and wrapping modulo 2^32 keeps the low 16 bits the register needs.
std::uint16_t NextKey(std::uint16_t key, unsigned char stored) {
  const std::uint32_t sum = std::uint32_t{key} + stored;
  return static_cast<std::uint16_t>(sum * kScrambleMultiplier + kScrambleAddend);
}

int Base64Value(char c) {
  const auto pos = kBase64Alphabet.find(c);
  return pos == std::string_view::npos ? -1 : static_cast<int>(pos);
}

std::string XorAll(std::string_view bytes, char key) {
  std::string out(bytes);
  for (char& c : out) c = static_cast<char>(c ^ key);
  return out;
}

}  // namespace

std::string ScrambleBytes(std::string_view plain) {
  std::string out;
  out.reserve(plain.size());
  std::uint16_t key = kScrambleStart;
  for (char p : plain) {
    // Only the register's high byte masks the input.
    const auto c = static_cast<unsigned char>(static_cast<unsigned char>(p) ^ (key >> 8));
    out += static_cast<char>(c);
    key = NextKey(key, c);
  }
  return out;
}

std::string UnscrambleBytes(std::string_view scrambled) {
  std::string out;
  out.reserve(scrambled.size());
  std::uint16_t key = kScrambleStart;
  for (char s : scrambled) {
    const auto c = static_cast<unsigned char>(s);
    out += static_cast<char>(c ^ (key >> 8));
    // The register is fed the stored byte, not the output byte, so it moves exactly as it did
    // while scrambling.
    key = NextKey(key, c);
  }
  return out;
}

std::string Base64Encode(std::string_view bytes) {
  std::string out;
  // Four characters per started group of three bytes: 5 bytes reserve 8.
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const std::uint32_t v = static_cast<unsigned char>(bytes[i]) << 16 |
                            static_cast<unsigned char>(bytes[i + 1]) << 8 |
                            static_cast<unsigned char>(bytes[i + 2]);
    out += kBase64Alphabet[v >> 18 & 63];
    out += kBase64Alphabet[v >> 12 & 63];
    out += kBase64Alphabet[v >> 6 & 63];
    out += kBase64Alphabet[v & 63];
  }
  const std::size_t rest = bytes.size() - i;
  // One leftover byte gives two characters and "=="; two give three characters and "=". Example:
  // "M" (0x4D) gives "TQ==".
  if (rest > 0) {
    std::uint32_t v = static_cast<unsigned char>(bytes[i]) << 16;
    if (rest == 2) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    out += kBase64Alphabet[v >> 18 & 63];
    out += kBase64Alphabet[v >> 12 & 63];
    out += rest == 2 ? kBase64Alphabet[v >> 6 & 63] : '=';
    out += '=';
  }
  return out;
}

std::string Base64DecodePrefix(std::string_view text) {
  std::string out;
  std::uint32_t bits = 0;
  int bitCount = 0;
  for (char c : text) {
    const int v = Base64Value(c);
    if (v < 0) break;  // "=" or anything outside the alphabet ends the data
    // Old bits shifted out of the 32 are never needed, because at most 13 low bits are read.
    bits = (bits << 6) | static_cast<std::uint32_t>(v);
    bitCount += 6;
    // Example "TQ": after T there are 6 bits and no byte; after Q there are 12 bits and bits >> 4
    // = 77 ('M') is emitted; the 4 bits left over are dropped.
    if (bitCount >= 8) {
      bitCount -= 8;
      out += static_cast<char>((bits >> bitCount) & 0xFF);
    }
  }
  return out;
}

std::string ScramblePassword(std::string_view password) {
  if (password.empty()) return {};
  return "<" + Base64Encode(ScrambleBytes(Utf8ToCp932(password))) + ">";
}

std::string UnscramblePassword(std::string_view stored) {
  // "<>" decodes to an empty password, while a lone "<" has no closing bracket and comes back
  // unchanged.
  if (stored.size() >= 2 && stored.front() == '<' && stored.back() == '>') {
    return Cp932ToUtf8(UnscrambleBytes(Base64DecodePrefix(stored.substr(1, stored.size() - 2))));
  }
  return std::string(stored);
}

std::string Encode(std::string_view bytes) { return XorAll(bytes, kLegacyPasswordKey); }

std::string XorWholeSettingsFile(std::string_view bytes) { return XorAll(bytes, kLegacyFileKey); }

}  // namespace pelimo
