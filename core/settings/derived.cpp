/*
 * Turns the app settings into a timer interval in milliseconds (minutes times 60000, never
 * negative) and an opacity clamped to 0-255.
 */
#include "core/settings/derived.h"

#include <algorithm>

namespace pelimo {

std::int64_t MailIntervalMs(const AppSettings& app) {
  constexpr std::int64_t kMinuteMs = 60000;
  return std::max<std::int64_t>(0, static_cast<std::int64_t>(app.Kankaku) * kMinuteMs);
}

int CharacterOpacity(const AppSettings& app) { return std::clamp(255 - app.AlphaLevel, 0, 255); }

}  // namespace pelimo
