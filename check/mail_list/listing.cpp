#include "check/mail_list/listing.h"

#include <numeric>

namespace pelimo {

MailListing FetchMailList(pop3::Client& client, int count, const HeaderVariant& variant) {
  MailListing listing;
  if (count < 1) return listing;
  pop3::Result<pop3::Capabilities> caps = client.Capa();
  if (!caps.ok()) {
    listing.status = caps.status();
    return listing;
  }
  std::vector<int> numbers(static_cast<std::size_t>(count));
  std::iota(numbers.begin(), numbers.end(), 1);
  listing.rows.reserve(numbers.size());
  listing.status =
      client.TopBatch(numbers, variant.topLines, [&](const pop3::FetchedMessage& message) {
        // A message the server will not show ("-ERR") still holds its place, as an empty row.
        listing.rows.push_back(message.status.ok() ? MakeMailRow(message.text, variant)
                                                   : MailRow{});
        return true;
      });
  if (!listing.status.ok() || !caps->uidl) return listing;
  pop3::Result<std::vector<pop3::UidlEntry>> uids = client.Uidl();
  if (!uids.ok()) {
    // Offered but refused: the rows fall back on their Message-IDs. A broken connection is
    // a failure like any other.
    if (uids.status().kind() != pop3::ErrorKind::kServerError &&
        uids.status().kind() != pop3::ErrorKind::kProtocol) {
      listing.status = uids.status();
    }
    return listing;
  }
  for (const pop3::UidlEntry& entry : *uids) {
    if (entry.number <= static_cast<int>(listing.rows.size())) {
      listing.rows[static_cast<std::size_t>(entry.number - 1)].uid = entry.uid;
    }
  }
  return listing;
}

}  // namespace pelimo
