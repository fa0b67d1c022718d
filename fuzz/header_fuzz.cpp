// A message header as a server sends it: field unfolding, RFC 2047 words, raw ISO-2022-JP,
// CP932 and UTF-8, and the fields the filter reads. Properties: every decoded value is valid
// UTF-8 without C0 control characters, unfolded field values hold no line feed, and the bounds
// of the header block hold.
#include <string>

#include "check/mime/header_block.h"
#include "check/mime/header_text.h"
#include "check/mime/message_header.h"
#include "core/text/utf8.h"
#include "fuzz/fuzz_support.h"

using namespace pelimo;
using pelimo::fuzz::Require;

namespace {

void RequireReadable(const std::string& text) {
  Require(IsValidUtf8(text));
  for (unsigned char c : text) Require(c >= 0x20);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view raw = fuzz::AsText(data, size);

  const HeaderBlock block = HeaderBlock::Parse(raw);
  // Every field stands on a line of its own with at least a name and a colon.
  Require(block.fields().size() <= raw.size() / 2 + 1);
  for (const HeaderField& field : block.fields()) {
    Require(!field.name.empty());
    Require(field.value.size() <= kMaxFieldBytes);
    Require(field.value.find('\n') == std::string::npos);
    RequireReadable(DecodeHeaderText(field.value));
  }
  const MessageHeader header = ReadMessageHeader(block);
  (void)header;

  RequireReadable(DecodeHeaderText(raw));
  Require(IsValidUtf8(RawHeaderToUtf8(raw)));
  const std::string utf8 = RawHeaderToUtf8(raw);
  Require(IsValidUtf8(DecodeEncodedWords(utf8)));
  return 0;
}
