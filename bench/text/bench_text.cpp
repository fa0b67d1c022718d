// Prints how long our CP932 conversions take next to the system's converter on the same text
// (a settings file or list file is converted whole on every load and save; a check decodes
// every header). A ratio below 1 means ours is faster.
#include <chrono>
#include <cstdio>
#include <string>

#include "bench/text/peer.h"
#include "core/text/charsets.h"
#include "core/text/cp932.h"

namespace {

using Clock = std::chrono::steady_clock;

// Mixed Japanese text like a list file: ASCII keys, kana, kanji, row 13 symbols, half-width
// katakana; about 1 MB.
std::string SampleUtf8() {
  const std::string line =
      "Kenmei1=【重要】会議のお知らせ ①②③ ㈱ペリモ ｶﾀｶﾅ 〒100-0001 東京都千代田区\r\n"
      "MailAddress=someone@example.jp ～ 日本語の件名です。よろしくお願いします。\r\n";
  std::string s;
  while (s.size() < (1u << 20)) s += line;
  return s;
}

template <class F>
double BestSeconds(F&& f) {
  double best = 1e9;
  for (int round = 0; round < 7; ++round) {
    const auto start = Clock::now();
    f();
    const double s = std::chrono::duration<double>(Clock::now() - start).count();
    if (s < best) best = s;
  }
  return best;
}

void Report(const char* what, double ours, double peer) {
  std::printf("%-28s ours %8.3f ms   peer %8.3f ms   ratio %.2f\n", what, ours * 1e3, peer * 1e3,
              ours / peer);
}

}  // namespace

int main() {
  using namespace pelimo;
  const std::string utf8 = SampleUtf8();
  const std::string cp932 = Utf8ToCp932(utf8);
  if (bench::PeerUtf8ToCp932(utf8) != cp932 || bench::PeerCp932ToUtf8(cp932) != utf8) {
    std::printf("warning: the peer converts the sample differently\n");
  }
  std::printf("peer: %s, %zu bytes of UTF-8\n", bench::PeerName(), utf8.size());
  std::size_t sink = 0;
  Report("UTF-8 to CP932", BestSeconds([&] { sink += Utf8ToCp932(utf8).size(); }),
         BestSeconds([&] { sink += bench::PeerUtf8ToCp932(utf8).size(); }));
  Report("CP932 to UTF-8", BestSeconds([&] { sink += Cp932ToUtf8(cp932).size(); }),
         BestSeconds([&] { sink += bench::PeerCp932ToUtf8(cp932).size(); }));
  Report("Shift_JIS header decode", BestSeconds([&] {
           sink += DecodeCharsetToUtf8("Shift_JIS", cp932)->size();
         }),
         BestSeconds([&] { sink += bench::PeerCp932ToUtf8(cp932).size(); }));
  return sink == 0;
}
