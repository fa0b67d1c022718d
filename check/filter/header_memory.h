// Header values remembered by a message's unique id (RFC 1939 UIDL) and its size, so that a
// check of a mailbox whose mail stays on the server fetches only the headers it has not seen.
//
// What is kept per message is only what filtering, the change test, the check log and the
// balloon read (HeaderValues, each value bounded by the header parser), never the header
// itself, and it is kept packed: an account's memory is one block holding every id and its
// values' lengths and bytes, plus one sorted index. 10,000 messages as 100,000 separate
// strings would cost several times their bytes and scatter long-lived pieces all over the
// heap, which then cannot give back what a check frees.
//
// Each check replaces the memory with what the server lists now (so an id no longer listed
// is forgotten), and the whole memory of an account is dropped when its server settings
// (server, user, port, SSL) change. A message whose size changed under the same id is
// fetched again.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "check/cycle_state.h"
#include "check/filter/header_values.h"

namespace pelimo {

// HeaderValues as one run of bytes: each value as its length (7 bits a byte, low bits first)
// and its bytes, in the order of the struct's members.
std::string PackHeaderValues(const HeaderValues& values);
HeaderValues UnpackHeaderValues(std::string_view packed);

struct RememberedHeader {
  bool cut = false;         // the header was cut at a bound when it was fetched
  std::string_view packed;  // valid until the account's memory is next replaced
};

class HeaderMemory {
 public:
  // One message to keep: its values either packed already (from Find) or just read.
  struct Kept {
    std::string_view uid;
    std::uint64_t size = 0;
    bool cut = false;
    std::string_view packed;                // when remembered
    const HeaderValues* fresh = nullptr;    // when just read
  };

  // Starts an account's check: forgets the account's memory when `settingsKey` (its server
  // settings) differs from the one of its last check.
  void BeginAccount(int account, std::string_view settingsKey);

  // The values remembered for `uid` when its size is still `size`.
  std::optional<RememberedHeader> Find(int account, std::string_view uid,
                                       std::uint64_t size) const;

  // Replaces the account's memory by `kept` (ids unique). Returns the packed values of each
  // entry in its new place, in the order given; views from Find() are invalid afterwards.
  std::vector<std::string_view> Replace(int account, std::span<const Kept> kept);

  std::size_t size(int account) const { return accounts_[account].index.size(); }

 private:
  struct Slot {
    std::uint32_t offset = 0;  // of the id in `block`; its packed values follow it
    std::uint32_t uidLength = 0;
    std::uint32_t packedLength = 0;
    bool cut = false;
    std::uint64_t size = 0;
  };
  struct Account {
    std::string settingsKey;
    std::vector<char> block;
    std::vector<Slot> index;  // sorted by id
  };
  static std::string_view UidOf(const Account& a, const Slot& s) {
    return std::string_view(a.block.data() + s.offset, s.uidLength);
  }
  ByAccount<Account> accounts_;
};

}  // namespace pelimo
