/*
 * Packs the nine header values of a message into one length-prefixed run of bytes, and keeps per
 * account one contiguous block of ids and packed values with an index sorted by id.
 * PackHeaderValues sizes a string with PackedSize and fills it with PackInto, and
 * UnpackHeaderValues reads the lengths back; both go through ForEachValue, so they agree on the
 * member order. Replace builds a fresh block from the kept entries, packing fresh values or
 * copying already packed ones, then sorts the index so that Find can search it by halves.
 */
#include "check/filter/header_memory.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace pelimo {

namespace {

// The members of HeaderValues in their packed order.
template <typename Values, typename Visit>
void ForEachValue(Values& v, Visit visit) {
  visit(v.FromAddress);
  visit(v.FromName);
  visit(v.Status);
  visit(v.ContentType);
  visit(v.Subject);
  visit(v.To);
  visit(v.ReplyTo);
  visit(v.Cc);
  visit(v.MessageId);
}

// Bytes the 7-bit length takes: 1 for 0..127, 2 for 128..16383; e.g. 300 gives 300 >> 7 = 2, below
// 0x80, so 2 bytes.
std::size_t LengthBytes(std::size_t length) {
  std::size_t n = 1;
  while (length >= 0x80) {
    length >>= 7;
    ++n;
  }
  return n;
}

std::size_t PackedSize(const HeaderValues& values) {
  std::size_t total = 0;
  ForEachValue(values, [&](const std::string& s) { total += LengthBytes(s.size()) + s.size(); });
  return total;
}

// Writes PackedSize(values) bytes at `out`.
char* PackInto(const HeaderValues& values, char* out) {
  ForEachValue(values, [&](const std::string& s) {
    std::size_t length = s.size();
    // Low seven bits first, with the high bit set on every byte but the last: 300 becomes 0xAC,
    // then 0x02.
    while (length >= 0x80) {
      *out++ = static_cast<char>(0x80 | (length & 0x7F));
      length >>= 7;
    }
    *out++ = static_cast<char>(length);
    if (!s.empty()) std::memcpy(out, s.data(), s.size());
    out += s.size();
  });
  return out;
}

}  // namespace

std::string PackHeaderValues(const HeaderValues& values) {
  std::string packed(PackedSize(values), '\0');
  PackInto(values, packed.data());
  return packed;
}

HeaderValues UnpackHeaderValues(std::string_view packed) {
  HeaderValues values;
  std::size_t at = 0;
  ForEachValue(values, [&](std::string& s) {
    std::size_t length = 0;
    int shift = 0;
    // Stops at the first byte without the high bit or at the end of the input; once the input is
    // used up, each remaining value reads as empty.
    while (at < packed.size()) {
      const auto byte = static_cast<unsigned char>(packed[at++]);
      length |= static_cast<std::size_t>(byte & 0x7F) << shift;
      shift += 7;
      if ((byte & 0x80) == 0) break;
    }
    // Only PackHeaderValues writes these bytes, so the lengths fit; the bound keeps a fault
    // from reading past them.
    length = std::min(length, packed.size() - at);
    s.assign(packed.substr(at, length));
    at += length;
  });
  return values;
}

void HeaderMemory::BeginAccount(int account, std::string_view settingsKey) {
  Account& a = accounts_[account];
  // An unchanged key keeps everything; any other key drops the block and index, which invalidates
  // every view handed out for this account.
  if (a.settingsKey == settingsKey) return;
  a = Account{};
  a.settingsKey = std::string(settingsKey);
}

std::optional<RememberedHeader> HeaderMemory::Find(int account, std::string_view uid,
                                                   std::uint64_t size) const {
  const Account& a = accounts_[account];
  // Searches by the id bytes stored in the block, which works only because Replace sorts the index
  // once the block is built.
  const auto found = std::lower_bound(
      a.index.begin(), a.index.end(), uid,
      [&](const Slot& s, std::string_view key) { return UidOf(a, s) < key; });
  // The same id with another size counts as unknown, so the caller fetches that header again.
  if (found == a.index.end() || UidOf(a, *found) != uid || found->size != size) {
    return std::nullopt;
  }
  return RememberedHeader{
      found->cut,
      std::string_view(a.block.data() + found->offset + found->uidLength, found->packedLength)};
}

std::vector<std::string_view> HeaderMemory::Replace(int account, std::span<const Kept> kept) {
  // A first pass totals the id and packed bytes so the block is sized once and does not move while
  // offsets and views are taken into it.
  std::size_t total = 0;
  for (const Kept& k : kept) {
    total += k.uid.size() + (k.fresh != nullptr ? PackedSize(*k.fresh) : k.packed.size());
  }
  Account next;
  // Only the settings key carries over; the block and index are rebuilt from `kept` alone, so any
  // id not passed in is forgotten.
  next.settingsKey = std::move(accounts_[account].settingsKey);
  next.block.resize(total);
  next.index.reserve(kept.size());
  char* const start = next.block.data();
  char* out = start;
  for (const Kept& k : kept) {
    Slot slot;
    slot.offset = static_cast<std::uint32_t>(out - start);
    slot.uidLength = static_cast<std::uint32_t>(k.uid.size());
    slot.cut = k.cut;
    slot.size = k.size;
    if (!k.uid.empty()) std::memcpy(out, k.uid.data(), k.uid.size());
    out += k.uid.size();
    char* const values = out;
    if (k.fresh != nullptr) {
      out = PackInto(*k.fresh, out);
    } else {
      if (!k.packed.empty()) std::memcpy(out, k.packed.data(), k.packed.size());
      out += k.packed.size();
    }
    slot.packedLength = static_cast<std::uint32_t>(out - values);
    next.index.push_back(slot);
  }
  // The views are taken before the sort, so `placed` follows the order of `kept`, not id order.
  std::vector<std::string_view> placed;
  placed.reserve(kept.size());
  for (const Slot& s : next.index) {
    placed.emplace_back(next.block.data() + s.offset + s.uidLength, s.packedLength);
  }
  std::sort(next.index.begin(), next.index.end(), [&](const Slot& x, const Slot& y) {
    return UidOf(next, x) < UidOf(next, y);
  });
  // The views point into next.block's buffer, which moving the vector keeps.
  accounts_[account] = std::move(next);
  return placed;
}

}  // namespace pelimo
