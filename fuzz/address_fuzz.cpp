// Address lists (From, To, Cc, Reply-To) and Content-Type values. Properties: names and
// addresses are valid UTF-8, no entry is wholly empty, and the media type is lower case.
#include <cctype>
#include <string>

#include "check/mime/address_list.h"
#include "check/mime/content_type.h"
#include "core/text/utf8.h"
#include "fuzz/fuzz_support.h"

using namespace pelimo;
using pelimo::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view raw = fuzz::AsText(data, size);

  for (const MailAddress& mailbox : ParseAddressList(raw)) {
    Require(!mailbox.name.empty() || !mailbox.address.empty());
    Require(IsValidUtf8(mailbox.name));
    Require(IsValidUtf8(mailbox.address));
  }

  const ContentType type = ParseContentType(raw);
  for (char c : type.type + type.subtype) {
    Require(!(c >= 'A' && c <= 'Z'));
  }
  if (type.type.empty()) Require(type.MediaType().empty());
  for (const auto& [name, value] : type.parameters) {
    for (char c : name) Require(!(c >= 'A' && c <= 'Z'));
    (void)value;
  }
  (void)ContentTypeShowsHtml(raw);
  (void)ContentTypeShowsAttachment(raw);
  return 0;
}
