// Values the program works with that follow from the settings, each computed here and
// nowhere else, so a rule (what an interval of 0 means, which way the transparency counts)
// is one line to read and one place to change.
#pragma once

#include <cstdint>

#include "core/settings/settings.h"

namespace pelimo {

// The mail timer's interval: Kankaku minutes. 0 or less is a timer that never fires.
std::int64_t MailIntervalMs(const AppSettings& app);

// The character window's opacity (0 see-through, 255 solid): AlphaLevel counts transparency.
int CharacterOpacity(const AppSettings& app);

}  // namespace pelimo
