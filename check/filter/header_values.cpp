/*
 * Turns a raw header into the values filtering uses: the header is parsed once into a HeaderBlock
 * and a MessageHeader, then the HeaderVariant's flags pick how the From name, To and Reply-To are
 * formed. Address lists are joined with the variant's separator.
 */
#include "check/filter/header_values.h"

#include <vector>

#include "check/mime/address_list.h"
#include "check/mime/header_block.h"
#include "check/mime/header_text.h"
#include "check/mime/message_header.h"
#include "core/text/utf8.h"

namespace pelimo {

namespace {

// Entries with an empty address are skipped without leaving an empty slot: "a@x", "", "b@y" joined
// by "," give "a@x,b@y".
std::string JoinAddresses(const std::vector<MailAddress>& list, std::string_view separator) {
  std::string out;
  for (const MailAddress& a : list) {
    if (a.address.empty()) continue;
    if (!out.empty()) out += separator;
    out += a.address;
  }
  return out;
}

// A missing field reads as empty text.
std::string_view FieldOf(const HeaderBlock& block, std::string_view name) {
  return block.Find(name).value_or(std::string_view());
}

}  // namespace

std::string CutNameAtAddress(std::string_view name, std::string_view address) {
  if (address.empty()) return std::string(name);
  const std::size_t at = name.find(address);
  // When the address is absent, or stands at the very start, the whole name is kept.
  if (at == std::string_view::npos || at == 0) return std::string(name);
  // Position p (1-based, in characters) of the address; keep p - 2 characters.
  const std::size_t before = CodePointCount(name.substr(0, at));
  // E.g. name "Taro <t@x>", address "t@x": six characters come before it, so five are kept, giving
  // "Taro " and dropping "<".
  const std::size_t keep = before - 1;
  std::size_t pos = 0;
  // Steps by code points, so a multi-byte name is never cut inside a character.
  for (std::size_t i = 0; i < keep; ++i) NextCodePoint(name, pos);
  return std::string(name.substr(0, pos));
}

HeaderValues ReadHeaderValues(std::string_view rawHeader, const HeaderVariant& variant) {
  const HeaderBlock block = HeaderBlock::Parse(rawHeader);
  const MessageHeader header = ReadMessageHeader(block);
  HeaderValues v;
  v.FromAddress = header.fromAddress;
  v.FromName = variant.cutNameAtAddress ? CutNameAtAddress(header.fromName, header.fromAddress)
                                        : header.fromName;
  v.Status = header.status;
  v.ContentType = header.contentType;
  v.Subject = header.subject;
  // With rawTo the field is kept as written, converted to UTF-8 with control characters replaced,
  // so display names stay in it.
  v.To = variant.rawTo ? ReplaceControlCharacters(RawHeaderToUtf8(FieldOf(block, "To")))
                       : JoinAddresses(header.to, variant.listSeparator);
  // With allReplyTo the raw field is parsed again for every address, instead of taking
  // header.replyTo.
  v.ReplyTo = variant.allReplyTo
                  ? JoinAddresses(ParseAddressList(FieldOf(block, "Reply-To")),
                                  variant.listSeparator)
                  : header.replyTo;
  v.Cc = JoinAddresses(header.cc, variant.listSeparator);
  v.MessageId = header.messageId;
  return v;
}

}  // namespace pelimo
