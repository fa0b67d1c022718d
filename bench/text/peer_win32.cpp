/*
 * Implements the peer with the Win32 code-page functions. Every conversion goes through a UTF-16
 * string, so each direction costs two passes.
 */
#include <windows.h>

#include "bench/text/peer.h"

namespace pelimo::bench {
namespace {

// Both directions go through UTF-16, as any Windows program has to.
std::wstring ToWide(UINT codePage, std::string_view in) {
  // The first call, with no output buffer, returns only the needed length in wide characters. The
  // second call fills a string of exactly that size.
  const int n =
      MultiByteToWideChar(codePage, 0, in.data(), static_cast<int>(in.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(codePage, 0, in.data(), static_cast<int>(in.size()), out.data(), n);
  return out;
}

std::string FromWide(UINT codePage, const std::wstring& in) {
  // This uses the same two calls: one to measure the length, one to fill the string.
  const int n = WideCharToMultiByte(codePage, 0, in.data(), static_cast<int>(in.size()), nullptr,
                                    0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(codePage, 0, in.data(), static_cast<int>(in.size()), out.data(), n, nullptr,
                      nullptr);
  return out;
}

}  // namespace

const char* PeerName() { return "MultiByteToWideChar/WideCharToMultiByte"; }
std::string PeerCp932ToUtf8(std::string_view cp932) {
  return FromWide(CP_UTF8, ToWide(932, cp932));
}
std::string PeerUtf8ToCp932(std::string_view utf8) { return FromWide(932, ToWide(CP_UTF8, utf8)); }

}  // namespace pelimo::bench
