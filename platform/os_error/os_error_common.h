// Shared by the per-system halves of OsErrorText.
#pragma once

#include <optional>
#include <string>

namespace pelimo::os_error {

// Our words for an errno value, or nullopt when we have none.
std::optional<std::string> ErrnoWords(int code);

// "words (errno 13)": the number helps whoever reads the error log.
std::string WithNumber(std::string words, const char* prefix, long long code);

}  // namespace pelimo::os_error
