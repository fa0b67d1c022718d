// The values the mail check reads from the header of one message (the reply to "TOP n 0" or
// "TOP n 1" without the status line): who sent it, the subject, the recipients, its identity,
// its read state and its kind. Missing fields read as empty.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "check/mime/address_list.h"
#include "check/mime/content_type.h"
#include "check/mime/header_block.h"

namespace pelimo {

struct MessageHeader {
  std::string fromAddress;  // address of the first mailbox of "From"
  std::string fromName;     // its display name, decoded; empty when it has none
  std::string subject;      // "Subject", decoded
  std::string toText;       // "To" as written, decoded for reading (for logs)
  std::vector<MailAddress> to;  // every mailbox of the first "To" field
  std::vector<MailAddress> cc;  // every mailbox of the first "Cc" field
  std::string replyTo;      // address of the first mailbox of "Reply-To"
  // Not MIME-decoded (only made valid UTF-8 and free of control characters), because they
  // are compared, not read: "Message-ID", "Status" ("RO" = read), "Content-Type".
  std::string messageId;
  std::string status;
  std::string contentType;
  bool truncated = false;   // the header went beyond the parser's bounds

  // More than one "To" address, or any "Cc" address: the several-recipients mark.
  bool HasSeveralRecipients() const;
  // The "To" addresses joined with ",".
  std::string ToList() const;
};

MessageHeader ReadMessageHeader(const HeaderBlock& block);
MessageHeader ReadMessageHeader(std::string_view rawHeader);

}  // namespace pelimo
