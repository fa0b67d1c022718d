/*
 * Builds a MessageHeader from a parsed header block. Address fields go through ParseAddressList
 * and Subject and To are fully decoded, while Message-ID, Status and Content-Type are only
 * converted to UTF-8 with control characters replaced.
 */
#include "check/mime/message_header.h"

#include "check/mime/header_text.h"

namespace pelimo {
namespace {

std::string_view ValueOf(const HeaderBlock& block, std::string_view name) {
  // A missing field reads as an empty value, which each parser turns into an empty result.
  return block.Find(name).value_or(std::string_view());
}

// No encoded-word decoding, so Message-ID keeps the bytes that deletion compares.
std::string Undecoded(const HeaderBlock& block, std::string_view name) {
  return ReplaceControlCharacters(RawHeaderToUtf8(ValueOf(block, name)));
}

// The first mailbox that has an address; a name-only entry ("Undisclosed recipients") is not
// a sender or reply address.
const MailAddress* FirstWithAddress(const std::vector<MailAddress>& list) {
  for (const MailAddress& a : list) {
    if (!a.address.empty()) return &a;
  }
  // If no entry has an address, the first entry is used anyway, so a name-only list still gives a
  // name with an empty address; nullptr comes only from an empty list.
  return list.empty() ? nullptr : &list.front();
}

}  // namespace

bool MessageHeader::HasSeveralRecipients() const { return to.size() > 1 || !cc.empty(); }

// Only addresses, joined by ',' with no blank; display names are dropped.
std::string MessageHeader::ToList() const {
  std::string out;
  for (const MailAddress& a : to) {
    if (!out.empty()) out += ',';
    out += a.address;
  }
  return out;
}

MessageHeader ReadMessageHeader(const HeaderBlock& block) {
  MessageHeader h;
  const std::vector<MailAddress> from = ParseAddressList(ValueOf(block, "From"));
  if (const MailAddress* first = FirstWithAddress(from)) {
    h.fromAddress = first->address;
    h.fromName = first->name;
  }
  h.subject = DecodeHeaderText(ValueOf(block, "Subject"));
  // toText keeps the whole To value as readable text, alongside the parsed `to` list.
  h.toText = DecodeHeaderText(ValueOf(block, "To"));
  h.to = ParseAddressList(ValueOf(block, "To"));
  h.cc = ParseAddressList(ValueOf(block, "Cc"));
  const std::vector<MailAddress> replyTo = ParseAddressList(ValueOf(block, "Reply-To"));
  if (const MailAddress* first = FirstWithAddress(replyTo)) h.replyTo = first->address;
  h.messageId = Undecoded(block, "Message-ID");
  h.status = Undecoded(block, "Status");
  h.contentType = Undecoded(block, "Content-Type");
  h.truncated = block.truncated();
  return h;
}

MessageHeader ReadMessageHeader(std::string_view rawHeader) {
  return ReadMessageHeader(HeaderBlock::Parse(rawHeader));
}

}  // namespace pelimo
