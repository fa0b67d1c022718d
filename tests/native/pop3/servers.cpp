/*
 * Starts the Dovecot fixture under the build tree in a folder named after this process id, and on
 * success moves it into a Dovecot.
 */
#include "servers.h"

#include <unistd.h>

namespace pelimo::pop3::testing {

std::optional<Dovecot> Dovecot::Start(const std::vector<std::string>& users, std::string& why) {
  auto started = DovecotFixture::Start(
      std::string(PELIMO_BINARY_DIR) + "/tests/native/pop3/dovecot-" + std::to_string(::getpid()),
      users, why);
  if (!started) return std::nullopt;
  return Dovecot{std::move(*started)};
}

}  // namespace pelimo::pop3::testing
