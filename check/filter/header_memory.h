// Header values remembered by a message's unique id (RFC 1939 UIDL) and its size, so that a
// check of a mailbox whose mail stays on the server fetches only the headers it has not seen.
//
// What is kept per message is only what filtering, the change test, the check log and the
// balloon read (HeaderValues, each value bounded by the header parser), never the header
// itself, and it is kept packed: one allocation of exactly the values' bytes and their
// lengths, because a mailbox of 10,000 messages would otherwise hold 90,000 strings (and
// their spare capacity) for the life of the program. The memory of an account is dropped
// whole when its server settings (server, user, port, SSL) change, and an id the server no
// longer lists is forgotten at the next check. A message whose size changed under the same
// id is fetched again.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "check/cycle_state.h"
#include "check/filter/header_values.h"

namespace pelimo {

// HeaderValues in one block: each value as its length (7 bits a byte, low bits first) and
// its bytes, in the order of the struct's members.
class PackedHeaderValues {
 public:
  PackedHeaderValues() = default;
  explicit PackedHeaderValues(const HeaderValues& values);

  HeaderValues Unpack() const;
  // Bytes held, for the tests that keep the memory small.
  std::size_t bytes() const { return bytes_; }

 private:
  std::unique_ptr<char[]> data_;
  std::size_t bytes_ = 0;
};

struct RememberedHeader {
  std::uint64_t size = 0;
  bool cut = false;  // the header was cut at a bound when it was fetched
  PackedHeaderValues values;
};

class HeaderMemory {
 public:
  // Starts an account's check: forgets the account's memory when `settingsKey` (its server
  // settings) differs from the one of its last check.
  void BeginAccount(int account, std::string_view settingsKey);

  // The values remembered for `uid` when its size is still `size`; nullptr otherwise. The
  // entry stays where it is until KeepOnly() forgets its id or Remember() replaces it.
  const RememberedHeader* Find(int account, const std::string& uid, std::uint64_t size) const;

  void Remember(int account, const std::string& uid, std::uint64_t size,
                const HeaderValues& values, bool cut);

  // Forgets every id of the account not in `listed` (the ids the server lists now).
  void KeepOnly(int account, const std::unordered_set<std::string_view>& listed);

  std::size_t size(int account) const { return accounts_[account].headers.size(); }

 private:
  struct Account {
    std::string settingsKey;
    std::unordered_map<std::string, RememberedHeader> headers;
  };
  ByAccount<Account> accounts_;
};

}  // namespace pelimo
