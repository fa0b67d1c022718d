// Header values remembered by a message's unique id (RFC 1939 UIDL) and its size, so that a
// check of a mailbox whose mail stays on the server fetches only the headers it has not seen.
//
// What is kept per message is only what filtering, the change test, the check log and the
// balloon read (HeaderValues, each value bounded by the header parser), never the header
// itself. The memory of an account is dropped whole when its server settings (server, user,
// port, SSL) change, and an id the server no longer lists is forgotten at the next check.
// A message whose size changed under the same id is fetched again.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "check/cycle_state.h"
#include "check/filter/header_values.h"

namespace pelimo {

struct RememberedHeader {
  std::uint64_t size = 0;
  HeaderValues values;
  bool cut = false;  // the header was cut at a bound when it was fetched
};

class HeaderMemory {
 public:
  // Starts an account's check: forgets the account's memory when `settingsKey` (its server
  // settings) differs from the one of its last check.
  void BeginAccount(int account, std::string_view settingsKey);

  // The values remembered for `uid` when its size is still `size`; nullptr otherwise.
  const RememberedHeader* Find(int account, const std::string& uid, std::uint64_t size) const;

  void Remember(int account, const std::string& uid, RememberedHeader header);

  // Forgets every id of the account not in `listed` (the ids the server lists now).
  void KeepOnly(int account, const std::vector<std::string>& listed);

  std::size_t size(int account) const { return accounts_[account].headers.size(); }

 private:
  struct Account {
    std::string settingsKey;
    std::unordered_map<std::string, RememberedHeader> headers;
  };
  ByAccount<Account> accounts_;
};

}  // namespace pelimo
