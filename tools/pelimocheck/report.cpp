/*
 * Turns a RunOutcome into the tool's standard output report, its standard error diagnostics and
 * its exit status. FormatReport writes the check log, then the balloon as markup or as
 * PlainBalloonText, then SummaryLine. Diagnostics and ExitStatus each read the same failure
 * fields, so a failed account shows in the summary, on standard error and as status 1.
 */
#include "tools/pelimocheck/report.h"

#include <cstdio>

#include "tools/pelimocheck/plain_balloon.h"

namespace pelimo::check_tool {

namespace {

// Appends `text` with CR LF turned into LF, ending in a line end unless empty.
void AppendWithLfLineEnds(std::string& out, const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Only a CR directly followed by LF is dropped; a lone CR is kept.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i];
  }
  // Safe to read out.back(): non-empty text always appends at least one character, even "\r\n".
  if (!text.empty() && out.back() != '\n') out += '\n';
}

// An empty list prints "-", so the field is never blank; {1,3} prints "1,3".
std::string NumberList(const std::vector<int>& numbers) {
  if (numbers.empty()) return "-";
  std::string out;
  for (int n : numbers) {
    if (!out.empty()) out += ',';
    out += std::to_string(n);
  }
  return out;
}

std::string Seconds(double s) {
  char buffer[32];
  // Negative durations print as zero; 0.0524 prints "0.052s".
  std::snprintf(buffer, sizeof buffer, "%.3fs", s < 0 ? 0.0 : s);
  return buffer;
}

}  // namespace

std::string SummaryLine(const RunOutcome& outcome, bool manual) {
  std::string line = "summary: mode=";
  line += manual ? "manual" : "timer";
  // A held-back timer check ends the summary right after the mode; totalSeconds is never printed.
  if (!outcome.ran) return line + " checked=no";
  line += " accounts=" + NumberList(outcome.checkedAccounts);
  line += " failed=" + NumberList(outcome.failedAccounts);
  line += " check_error=" + std::to_string(outcome.checkError);
  line += " listed=" + std::to_string(outcome.listed);
  line += " hidden=" + std::to_string(outcome.hidden);
  line += " balloon=";
  // An unexpected error outranks whether the balloon was shown.
  line += outcome.unexpectedError ? "error" : outcome.balloonShown ? "shown" : "none";
  line += " session=" + Seconds(outcome.sessionSeconds);
  line += " pauses=" + Seconds(outcome.pauseSeconds);
  return line;
}

std::string FormatReport(const RunOutcome& outcome, bool manual, bool plain) {
  // Sized once and written in place: with thousands of messages the log and the balloon are
  // megabytes, and copies or doubling would hold them twice more.
  std::string out;
  out.reserve(outcome.checkLog.size() + outcome.balloonText.size() + 256);
  out += "== CheckLog\n";
  AppendWithLfLineEnds(out, outcome.checkLog);
  if (outcome.balloonShown) {
    out += "== BalloonText\n";
    if (plain) {
      out += PlainBalloonText(outcome.balloonText);
    } else {
      // The markup stays on one line as it came, with no line-end conversion.
      out += outcome.balloonText;
      out += '\n';
    }
  } else {
    out += "== BalloonText (not shown)\n";
  }
  out += SummaryLine(outcome, manual) + "\n";
  return out;
}

// A cycle the settings held back (ran false) still gives 0.
int ExitStatus(const RunOutcome& outcome) {
  if (outcome.unexpectedError || outcome.checkError != 0 || !outcome.failedAccounts.empty()) {
    return kExitAccountFailed;
  }
  return kExitChecked;
}

std::string Diagnostics(const RunOutcome& outcome, bool manual) {
  std::string text;
  for (std::size_t i = 0; i < outcome.failedAccounts.size(); ++i) {
    text += "pelimocheck: account " + std::to_string(outcome.failedAccounts[i]) + " failed";
    // The index is checked, so a missing or empty detail leaves just "account N failed".
    if (i < outcome.failureDetails.size() && !outcome.failureDetails[i].empty()) {
      text += ": " + outcome.failureDetails[i];
    }
    text += "\n";
  }
  if (outcome.unexpectedError) {
    text += "pelimocheck: the check stopped on an error: " + *outcome.unexpectedError + "\n";
  }
  // Only timer checks get this hint; a manual check that did not run adds nothing.
  if (!outcome.ran && !manual) {
    text += "pelimocheck: nothing checked: with StartMailCheck=1 timer checks wait for the first "
            "double-click (use --manual)\n";
  }
  return text;
}

}  // namespace pelimo::check_tool
