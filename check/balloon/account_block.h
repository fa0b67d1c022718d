// The block one account contributes to the balloon: a header line with the account's name,
// then per message the sender, icons and subject (or, with chkKensu 1, one count line), and
// the mailing-list groups as "N 通のメールがあります" lines.
#pragma once

#include <span>
#include <string>

#include "check/cycle_state.h"
#include "check/rows.h"
#include "core/settings/settings.h"

namespace pelimo {

// Returns the block, empty when the account contributes nothing. Unless the account has
// neither ordinary nor mailing-list mail, LastAccountHeader becomes this account's header
// (empty in counts-only mode when everything is secret) and the account's digit goes in front
// of AccountsWithMail, also when every message is hidden.
// A msgNonKenmei with "%" forms it cannot fill shows them literally (count_phrase.h).
std::string ComposeAccountBlock(CycleState& state, const Settings& settings, int account,
                                std::span<const BalloonRow> rows, int ordinaryCount,
                                int hiddenCount, int mailingListCount);

// The header line of an account: its ID, or its Host when the ID is empty.
std::string AccountHeader(const AccountSettings& account);

}  // namespace pelimo
