// The whole balloon of a check cycle, assembled after every account was examined: the
// account blocks (or one total in counts-only mode), how secret mail is announced
// (NaisyoNoDisp), the new-version notice, the error sections, and the no-mail text that a
// double-click check or the first check after start-up shows.
#pragma once

#include "check/cycle_state.h"
#include "core/settings/settings.h"

namespace pelimo {

// Reads BalloonKind (listed messages of the cycle) and HiddenCount (secret ones), the
// account blocks, CheckError/ErrorDetails, NewVersionAvailable, ManualCheck and
// StartupNoticePending. When the balloon is to be shown, sets BalloonText and returns true.
// May set BalloonKind to 0 (everything secret, nothing to count) and clears
// StartupNoticePending once a start-up balloon was considered.
// A msgNonKenmei with "%" forms it cannot fill shows them literally (count_phrase.h).
bool ComposeBalloonText(CycleState& state, const Settings& settings);

// The balloon markup of the failed accounts: "<BR>　[" + ID with "&" doubled + "] " + the
// reason made safe for the markup, one entry per failure.
std::string ErrorDetails(const CycleState& state);

}  // namespace pelimo
