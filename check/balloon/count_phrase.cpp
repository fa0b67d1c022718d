#include "check/balloon/count_phrase.h"

namespace pelimo {

namespace {

[[noreturn]] void Reject(std::string_view phrase) {
  throw FormatError("書式 \"" + std::string(phrase) + "\" は数値ひとつを入れる書式ではありません");
}

}  // namespace

std::string FormatCountPhrase(std::string_view phrase, long long number) {
  std::string out;
  out.reserve(phrase.size() + 20);
  bool numberUsed = false;
  for (std::size_t i = 0; i < phrase.size(); ++i) {
    if (phrase[i] != '%') {
      out += phrase[i];
      continue;
    }
    const char next = i + 1 < phrase.size() ? phrase[i + 1] : '\0';
    if (next == '%') {
      out += '%';
    } else if (next == 'd' && !numberUsed) {
      out += std::to_string(number);
      numberUsed = true;
    } else {
      Reject(phrase);
    }
    ++i;
  }
  return out;
}

}  // namespace pelimo
