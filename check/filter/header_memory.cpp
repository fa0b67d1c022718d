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

std::size_t LengthBytes(std::size_t length) {
  std::size_t n = 1;
  while (length >= 0x80) {
    length >>= 7;
    ++n;
  }
  return n;
}

}  // namespace

PackedHeaderValues::PackedHeaderValues(const HeaderValues& values) {
  std::size_t total = 0;
  ForEachValue(values, [&](const std::string& s) { total += LengthBytes(s.size()) + s.size(); });
  data_ = std::make_unique<char[]>(total);
  bytes_ = total;
  char* out = data_.get();
  ForEachValue(values, [&](const std::string& s) {
    std::size_t length = s.size();
    while (length >= 0x80) {
      *out++ = static_cast<char>(0x80 | (length & 0x7F));
      length >>= 7;
    }
    *out++ = static_cast<char>(length);
    if (!s.empty()) std::memcpy(out, s.data(), s.size());
    out += s.size();
  });
}

HeaderValues PackedHeaderValues::Unpack() const {
  HeaderValues values;
  const char* in = data_.get();
  const char* const end = in + bytes_;
  ForEachValue(values, [&](std::string& s) {
    std::size_t length = 0;
    int shift = 0;
    while (in < end) {
      const auto byte = static_cast<unsigned char>(*in++);
      length |= static_cast<std::size_t>(byte & 0x7F) << shift;
      shift += 7;
      if ((byte & 0x80) == 0) break;
    }
    // Only this class writes the block, so the lengths fit; the bound keeps a fault from
    // reading past it.
    length = std::min(length, static_cast<std::size_t>(end - in));
    if (length > 0) s.assign(in, length);
    in += length;
  });
  return values;
}

void HeaderMemory::BeginAccount(int account, std::string_view settingsKey) {
  Account& a = accounts_[account];
  if (a.settingsKey == settingsKey) return;
  a.headers.clear();
  a.settingsKey = std::string(settingsKey);
}

const RememberedHeader* HeaderMemory::Find(int account, const std::string& uid,
                                           std::uint64_t size) const {
  const auto& headers = accounts_[account].headers;
  const auto found = headers.find(uid);
  if (found == headers.end() || found->second.size != size) return nullptr;
  return &found->second;
}

void HeaderMemory::Remember(int account, const std::string& uid, std::uint64_t size,
                            const HeaderValues& values, bool cut) {
  RememberedHeader& entry = accounts_[account].headers[uid];
  entry.size = size;
  entry.cut = cut;
  entry.values = PackedHeaderValues(values);
}

void HeaderMemory::KeepOnly(int account, const std::unordered_set<std::string_view>& keep) {
  auto& headers = accounts_[account].headers;
  for (auto it = headers.begin(); it != headers.end();) {
    it = keep.count(it->first) ? std::next(it) : headers.erase(it);
  }
}

}  // namespace pelimo
