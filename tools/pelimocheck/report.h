// What pelimocheck prints after a cycle, and its exit status.
//
//   == CheckLog
//   (the cycle's check log, one line per line)
//   == BalloonText
//   (the balloon's markup on one line, or with --plain the readable text)
//   summary: mode=timer accounts=1,2 failed=- check_error=0 listed=7 hidden=1 balloon=shown
//            session=0.052s pauses=3.000s
//
// The summary is one line; "== BalloonText (not shown)" stands for a cycle without balloon.
#pragma once

#include <string>

#include "tools/pelimocheck/check_run.h"

namespace pelimo::check_tool {

inline constexpr int kExitChecked = 0;
inline constexpr int kExitAccountFailed = 1;
inline constexpr int kExitBadUsage = 2;

// Standard output of a run; line ends are "\n" (the check log's CR LF included).
std::string FormatReport(const RunOutcome& outcome, bool manual, bool plain);

std::string SummaryLine(const RunOutcome& outcome, bool manual);

// 0 when every account was checked, 1 when one failed or an error ended the cycle.
int ExitStatus(const RunOutcome& outcome);

// What goes to standard error besides the report: one line per failed account, the error
// that ended the cycle, a timer check the settings held back. Empty when all went well.
std::string Diagnostics(const RunOutcome& outcome, bool manual);

}  // namespace pelimo::check_tool
