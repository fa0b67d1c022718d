/*
 * Starts the shared Dovecot fixture with alice and bob and moves it into a TwoMailboxes; on
 * failure it returns nullopt, with why set.
 */
#include "two_mailboxes.h"

namespace pelimo::testing {

std::optional<TwoMailboxes> TwoMailboxes::Start(const std::string& dir, std::string& why) {
  auto started = DovecotFixture::Start(dir, {"alice:alice-pass", "bob:bob-pass"}, why);
  if (!started) return std::nullopt;
  return TwoMailboxes{std::move(*started)};
}

}  // namespace pelimo::testing
