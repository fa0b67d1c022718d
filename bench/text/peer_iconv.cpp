/*
 * Measures the system converter with glibc iconv: the input goes in one pass into a preallocated
 * buffer, and input bytes iconv rejects are dropped.
 */
#include <iconv.h>

#include <stdexcept>

#include "bench/text/peer.h"

namespace pelimo::bench {
namespace {

std::string Convert(const char* to, const char* from, std::string_view in) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv_open failed");
  // Sizes the output at twice the input plus 16 bytes; for 1 MB of input that is 2 MB + 16.
  std::string out(in.size() * 2 + 16, '\0');
  char* src = const_cast<char*>(in.data());
  std::size_t srcLeft = in.size();
  char* dst = out.data();
  std::size_t dstLeft = out.size();
  // Bytes iconv fails on are dropped one at a time until the input is used up.
  while (srcLeft > 0) {
    if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<std::size_t>(-1)) {
      // Skip what glibc cannot convert; the sample is chosen so that this stays rare.
      ++src;
      --srcLeft;
    }
  }
  iconv_close(cd);
  // Trims the output to the bytes actually written: the buffer size minus what is left unused.
  out.resize(out.size() - dstLeft);
  return out;
}

}  // namespace

const char* PeerName() { return "glibc iconv"; }
std::string PeerCp932ToUtf8(std::string_view cp932) { return Convert("UTF-8", "CP932", cp932); }
std::string PeerUtf8ToCp932(std::string_view utf8) { return Convert("CP932", "UTF-8", utf8); }

}  // namespace pelimo::bench
