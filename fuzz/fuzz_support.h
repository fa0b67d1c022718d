// Shared by the libFuzzer targets: a failed property ends the run like a crash, so libFuzzer
// keeps the input that broke it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace pelimo::fuzz {

inline void Require(bool ok) {
  if (!ok) std::abort();
}

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace pelimo::fuzz
