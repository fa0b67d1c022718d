/*
 * Decides which ticked rows may be sent DELE, where row index i stands for message number i + 1.
 * ProofFor picks the id a row is checked by, HeadersNeeded gives the numbers whose headers must be
 * fetched first, and PlanDeletion compares the server's ids now with the row's and sorts each
 * ticked row into dele, unprovable or changed.
 */
#include "check/mail_list/deletion.h"

#include <algorithm>
#include <set>

namespace pelimo {

// The unique id counts only when the server gave a UIDL in this session; a row with a uid on a
// server without ids falls back to its Message-ID.
RowProof ProofFor(const MailRow& row, bool serverUids) {
  if (serverUids && !row.uid.empty()) return RowProof::kUid;
  if (!row.messageId.empty()) return RowProof::kMessageId;
  return RowProof::kNone;
}

namespace {

// Drops out-of-range indexes and duplicates; the set iterates in ascending order, so numbers and
// dele come out ascending.
std::set<int> Distinct(const std::vector<MailRow>& rows, const std::vector<int>& ticked) {
  std::set<int> out;
  for (int index : ticked) {
    if (index >= 0 && index < static_cast<int>(rows.size())) out.insert(index);
  }
  return out;
}

}  // namespace

std::vector<int> HeadersNeeded(const std::vector<MailRow>& rows, const std::vector<int>& ticked,
                               int serverCount, bool serverUids) {
  std::vector<int> numbers;
  for (int index : Distinct(rows, ticked)) {
    if (index + 1 <= serverCount && ProofFor(rows[index], serverUids) == RowProof::kMessageId) {
      numbers.push_back(index + 1);
    }
  }
  return numbers;
}

DeletionPlan PlanDeletion(const std::vector<MailRow>& rows, const std::vector<int>& ticked,
                          int serverCount, bool serverUids,
                          const std::map<int, std::string>& uids,
                          const std::map<int, std::string>& messageIds) {
  DeletionPlan plan;
  for (int index : Distinct(rows, ticked)) {
    const MailRow& row = rows[index];
    const int number = index + 1;
    const RowProof proof = ProofFor(row, serverUids);
    if (proof == RowProof::kNone) {
      plan.unprovable.push_back(index);
      continue;
    }
    const std::map<int, std::string>& now = proof == RowProof::kUid ? uids : messageIds;
    const std::string& expected = proof == RowProof::kUid ? row.uid : row.messageId;
    // A number beyond serverCount counts as not found: row index 4 (number 5) with 3 messages on
    // the server goes to changed.
    const auto found = number <= serverCount ? now.find(number) : now.end();
    if (found != now.end() && found->second == expected) {
      plan.dele.push_back(number);
    } else {
      plan.changed.push_back(index);
    }
  }
  return plan;
}

}  // namespace pelimo
