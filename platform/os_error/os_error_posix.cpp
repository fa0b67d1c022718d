// POSIX: system and generic categories both carry errno values.
#include <cstring>

#include "platform/os_error.h"
#include "platform/os_error/os_error_common.h"

namespace pelimo {

std::string OsErrorText(const std::error_code& error) {
  const int code = error.value();
  if (auto words = os_error::ErrnoWords(code)) {
    return code == 0 ? *words : os_error::WithNumber(*words, "errno ", code);
  }
  return os_error::WithNumber(std::strerror(code), "errno ", code);
}

}  // namespace pelimo
