// SHA-256 (FIPS 180-4), for checking a downloaded setup package against the digest the
// update information publishes. Our own, because the Windows build links no crypto library.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pelimo::net {

class Sha256 {
 public:
  Sha256();
  void Update(std::string_view bytes);
  // The digest; the object is spent afterwards.
  std::array<std::uint8_t, 32> Finish();

 private:
  void Block(const std::uint8_t* p);

  std::array<std::uint32_t, 8> h_;
  std::array<std::uint8_t, 64> buffer_{};
  std::size_t buffered_ = 0;
  std::uint64_t length_ = 0;
};

// The digest of `bytes` as 64 lower-case hexadecimal digits.
std::string Sha256Hex(std::string_view bytes);

// True when `hex` (either letter case, blanks around it ignored) is the digest of `bytes`.
// An empty or malformed `hex` never matches.
bool DigestMatches(std::string_view bytes, std::string_view hex);

}  // namespace pelimo::net
