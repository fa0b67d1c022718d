// Which ticked rows may be deleted. A row is deleted only when the message now at its
// position is provably the one the user saw:
//   - its unique id (UIDL) is the same as at the listing, when the server gives ids; else
//   - its Message-ID is the same (compared exactly), when the row has one.
// A row with neither cannot be proved and is left alone, and so is a row whose position now
// holds another message or lies beyond the mailbox (mail deleted elsewhere meanwhile). New
// mail that arrived after the listing sits beyond the listed rows and is never touched.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "check/mail_list/rows.h"

namespace pelimo {

enum class RowProof { kUid, kMessageId, kNone };

// How a row can be identified when the server does (`serverUids`) or does not give ids now.
RowProof ProofFor(const MailRow& row, bool serverUids);

struct DeletionPlan {
  std::vector<int> dele;        // message numbers to delete, ascending
  std::vector<int> unprovable;  // row indexes without any id
  std::vector<int> changed;     // row indexes whose position holds another message now
};

// The message numbers whose header must be fetched to decide: ticked rows proved by
// Message-ID, within `serverCount`, ascending.
std::vector<int> HeadersNeeded(const std::vector<MailRow>& rows, const std::vector<int>& ticked,
                               int serverCount, bool serverUids);

// `uids`: number -> id of the server's UIDL now (empty map when none); `messageIds`: number ->
// Message-ID of the headers fetched for HeadersNeeded. `ticked` holds row indexes.
DeletionPlan PlanDeletion(const std::vector<MailRow>& rows, const std::vector<int>& ticked,
                          int serverCount, bool serverUids,
                          const std::map<int, std::string>& uids,
                          const std::map<int, std::string>& messageIds);

}  // namespace pelimo
