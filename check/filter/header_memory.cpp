#include "check/filter/header_memory.h"

#include <unordered_set>
#include <utility>

namespace pelimo {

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

void HeaderMemory::Remember(int account, const std::string& uid, RememberedHeader header) {
  accounts_[account].headers[uid] = std::move(header);
}

void HeaderMemory::KeepOnly(int account, const std::vector<std::string>& listed) {
  const std::unordered_set<std::string> keep(listed.begin(), listed.end());
  auto& headers = accounts_[account].headers;
  for (auto it = headers.begin(); it != headers.end();) {
    it = keep.count(it->first) ? std::next(it) : headers.erase(it);
  }
}

}  // namespace pelimo
