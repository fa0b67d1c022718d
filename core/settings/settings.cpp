/*
 * Decides whether an account joins a check: Siyou must be 0, and Host, UserID and PassWord must
 * each hold at least one byte above 0x20.
 */
#include "core/settings/settings.h"

#include <string_view>

namespace pelimo {
namespace {

bool IsBlankAfterTrim(std::string_view s) {
  for (char c : s) {
    if (static_cast<unsigned char>(c) > 0x20) return false;
  }
  return true;
}

}  // namespace

bool AccountIsActive(const AccountSettings& account) {
  return account.Siyou == 0 && !IsBlankAfterTrim(account.Host) &&
         !IsBlankAfterTrim(account.UserID) && !IsBlankAfterTrim(account.PassWord);
}

}  // namespace pelimo
