/*
 * Small operations on the shared CycleState for dismissing the balloon until new mail arrives and
 * for adding an account's result to the cycle totals.
 */
#include "check/cycle_state.h"

#include <utility>

namespace pelimo {

void DismissUntilNewMail(CycleState& state) {
  // Copies every account's IDs, so a later change to any one server's list no longer counts as
  // unchanged.
  state.SeenMessageIds = state.CurrentMessageIds;
  state.BalloonDismissed = true;
}

void ForgetDismissal(CycleState& state) {
  for (auto& ids : state.SeenMessageIds) ids.clear();
  state.BalloonDismissed = false;
}

bool MailUnchangedSinceDismissal(const CycleState& state, int account) {
  return state.BalloonDismissed &&
         state.SeenMessageIds[account] == state.CurrentMessageIds[account];
}

void RecordAccountResult(CycleState& state, int account, int listedCount, int hiddenCount,
                         std::string block) {
  state.BalloonKind += listedCount;
  state.HiddenCount += hiddenCount;
  state.AccountBlock[account] = std::move(block);
}

}  // namespace pelimo
