// POP3 replies as a server may send them: status lines, STAT and LIST lines, CAPA bodies and
// multi-line bodies. Beyond "no crash, no sanitizer report": a body decoded in two pieces,
// split where the first input byte says, ends the same way and gives the same text as the
// body decoded whole, and the decoder never uses more than it was given.
#include <string>

#include "check/pop3/reply.h"
#include "fuzz/fuzz_support.h"

using namespace pelimo;
using namespace pelimo::pop3;
using pelimo::fuzz::Require;

namespace {

struct Decoded {
  MultiLineDecoder::Outcome outcome;
  std::string text;
  std::size_t used;
};

Decoded Decode(std::string_view in, std::size_t split) {
  MultiLineDecoder decoder(64, 4096);
  std::string out;
  std::size_t used = decoder.Feed(in.substr(0, split), out);
  Require(used <= split);
  if (decoder.outcome() == MultiLineDecoder::Outcome::kNeedMore && used == split) {
    used += decoder.Feed(in.substr(split), out);
  }
  Require(used <= in.size());
  return {decoder.outcome(), out, used};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t splitChoice = data[0];
  const std::string_view in = fuzz::AsText(data + 1, size - 1);

  const Decoded whole = Decode(in, in.size());
  const Decoded split = Decode(in, splitChoice % (in.size() + 1));
  Require((whole.outcome == MultiLineDecoder::Outcome::kDone) ==
          (split.outcome == MultiLineDecoder::Outcome::kDone));
  if (whole.outcome == MultiLineDecoder::Outcome::kDone) {
    Require(whole.text == split.text);
    Require(whole.used == split.used);
    for (std::string_view line : SplitLines(whole.text)) Require(line.size() <= 64);
  }

  for (std::string_view line : SplitLines(in)) {
    const StatusKind kind = ClassifyStatusLine(line);
    const std::string_view text = StatusText(line);
    Require(text.size() <= line.size());
    if (kind == StatusKind::kInvalid) Require(text.empty());
    if (const auto stat = ParseStatReply(line)) Require(stat->count >= 0);
    if (const auto entry = ParseListLine(line)) Require(entry->number >= 1);
  }
  const Capabilities capabilities = ParseCapabilities(in);
  (void)capabilities;
  return 0;
}
