// Waits that keep the window alive: while they wait they go on dispatching this thread's
// messages, so timers, clicks and paints run as usual.
#pragma once

namespace pelimo {

// Waits about `milliseconds`, dispatching messages. Returns false when the program is
// ending (WM_QUIT arrived; it is posted again for the outer message loop).
bool WaitPumpingMessages(unsigned milliseconds);

// Dispatches the messages waiting now and returns (WM_QUIT is posted again).
void PumpPendingMessages();

}  // namespace pelimo
