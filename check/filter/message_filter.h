// What happens to every message of one account while its POP3 session is open.
//
// For messages 1..n in server order: read the header, delete spam (after an optional copy),
// leave out read mail when asked, list the rest; note every Message-ID. Then: unchanged since
// the balloon was dismissed? Otherwise fold mailing lists, decide secret senders and compose
// the account's block.
//
// Headers come in one batch (pipelined when the server offers it), and the effects are then
// applied message by message in server order, so the check log, the deletions and the archive
// files come out exactly as if each header had been fetched on its own.
//
// `showCurrentMsg` serves a plain session, `Gmail_showCurrentMsg` an SSL session; they differ
// only in how header values are read (header_values.h).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "check/balloon/display_forms.h"
#include "check/cycle/ports.h"
#include "check/cycle_state.h"
#include "check/filter/header_memory.h"
#include "check/filter/spam_archive.h"
#include "check/pop3/client.h"
#include "core/settings/settings.h"

namespace pelimo {

// Pause between retrieving a spam message and writing its copy (part of the pacing users know).
inline constexpr int kPauseBeforeArchiveMs = 1000;

struct FilterContext {
  CycleState& state;
  const Settings& settings;
  // Where "Meiwaku.lst", "SendTo.lst", "Himitu.lst" and the folder "SPAM" are; ends in a
  // separator.
  std::string dataFolder;
  const TextWidth& width;
  ArchiveClock& clock;
  PumpingWait& wait;
  // When set, headers are remembered by the messages' unique ids and fetched only for ids
  // not seen before (a server without UIDL takes the usual path).
  HeaderMemory* memory = nullptr;
  // The account's server settings, as the memory's key.
  std::string settingsKey;
  // The LIST of this session when the session asked for it already (plain sessions).
  const std::vector<pop3::ListEntry>* listing = nullptr;
};

struct FilterResult {
  // False when the account contributes nothing this cycle (its mail is what the user
  // dismissed, or the examination failed).
  bool changed = false;
  int listedCount = 0;
  int hiddenCount = 0;
  // The account's balloon block (possibly empty) when changed.
  std::string block;
  // The connection failed while the messages were examined: the account's results are not
  // used and the session reports this like any other connection failure.
  std::optional<pop3::Status> failure;
};

// `client` is logged in; `count` messages are on the server.
// Throws SpamArchiveError when a spam copy cannot be written (the message is then not
// deleted).
FilterResult showCurrentMsg(FilterContext& context, int account, int count, pop3::Client& client);
FilterResult Gmail_showCurrentMsg(FilterContext& context, int account, int count,
                                  pop3::Client& client);

}  // namespace pelimo
