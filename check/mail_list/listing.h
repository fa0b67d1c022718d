// Reading the rows of a mailbox over an open session: the headers of messages 1..count in
// one batch (pipelined when the server offers PIPELINING), and the unique ids when it offers
// UIDL. Bodies are never fetched.
#pragma once

#include <vector>

#include "check/filter/header_values.h"
#include "check/mail_list/rows.h"
#include "check/pop3/client.h"

namespace pelimo {

struct MailListing {
  std::vector<MailRow> rows;  // rows[i] is message i + 1; fewer than count after a failure
  pop3::Status status;        // the connection failure that cut the listing short, if any
};

// `client` is logged in and the server holds `count` messages. `variant` chooses how header
// values are read and how many body lines TOP asks for (plain 1, SSL 0).
MailListing FetchMailList(pop3::Client& client, int count, const HeaderVariant& variant);

}  // namespace pelimo
