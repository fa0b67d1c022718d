/*
 * Clears the cycle flags after an error, restarts the mail timer unless a menu dialog is open,
 * restores the cursor and ends an open SSL session.
 */
#include "check/cycle/rearm.h"

namespace pelimo {

void RearmAfterError(CycleState& state, MailTimerControl& mailTimer, WaitCursor& cursor,
                     SslSessionCloser& sslClient) {
  state.ChecksAllowed = true;
  state.BalloonDismissed = false;
  state.CheckRunning = false;
  if (state.OpenDialogName.empty()) mailTimer.Enable();
  state.DoubleClickCheck = false;
  state.ManualCheck = false;
  cursor.Restore();
  if (state.SessionActive) sslClient.Disconnect();
}

}  // namespace pelimo
