// After an unexpected error the application error handler logs it and then puts the check
// machinery back into a state from which the next timed check runs normally. This is that
// second half, shared by the handler and the tests of the cycle.
#pragma once

#include "check/cycle/ports.h"
#include "check/cycle_state.h"

namespace pelimo {

// Checks are allowed again (even when StartMailCheck held them back), a dismissed balloon
// comes back, no cycle counts as running, the mail timer runs again unless a menu dialog is
// open (its own closing starts the timer), the double-click flags drop, the normal cursor
// returns and an SSL session left open by the error is disconnected. SessionActive stays as
// it is: disconnecting an idle client once more later is harmless.
void RearmAfterError(CycleState& state, MailTimerControl& mailTimer, WaitCursor& cursor,
                     SslSessionCloser& sslClient);

}  // namespace pelimo
