// The rows of the mail list: one per message on the server, in server order, made from the
// header that "TOP n 0" (SSL) or "TOP n 1" (plain) returned.
//
//   column        content
//   件名          Subject, decoded
//   送信者        From display name, " <", From address, ">"
//   未読/既読     "既読" when the Status header is exactly "RO"
//   メッセージID  Message-ID as sent (hidden; deletion compares it)
//   icon          1 when the trimmed, lower-cased Content-Type holds "text/html", else 0
//
// Row i (from 0) stands for message number i + 1 as the server numbered it at the listing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "check/filter/header_values.h"

namespace pelimo {

inline constexpr const char* kReadStateText = "既読";

struct MailRow {
  std::string subject;
  std::string sender;
  std::string readState;
  std::string messageId;
  // The server's unique id (UIDL) at the listing; empty when the server offers none.
  std::string uid;
  int icon = 0;  // 0 plain text, 1 HTML

  bool html() const { return icon == 1; }
};

MailRow MakeMailRow(std::string_view rawHeader, const HeaderVariant& variant);

}  // namespace pelimo
