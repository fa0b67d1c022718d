// pelimocheck from its arguments to its output and exit status, the same on every OS. The
// per-OS entry points (main_posix.cpp, main_win32.cpp) hand in how text is measured, the
// connected-state question, the pauses and the clocks, then write what comes back.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "check/balloon/display_forms.h"
#include "check/cycle/ports.h"
#include "core/errorlog/error_log.h"

namespace pelimo::check_tool {

// Seconds on the steady clock: what the run's timings are measured with outside tests.
double SteadyClockSeconds();

struct ToolPlatform {
  const TextWidth& width;
  ConnectionQuery& connection;
  PumpingWait& wait;
  LogClock& logClock;
  std::function<double()> seconds = SteadyClockSeconds;
  // When set, each check's report is handed here as soon as it is composed instead of being
  // collected in ToolResult::out: a run of many checks over a large mailbox then holds one
  // report at a time, and shows each check when it is done.
  std::function<void(const std::string&)> writeOut;
};

// The check log's times: the local time from the entry point, in the user's long time format.
class LocalLogClock final : public LogClock {
 public:
  explicit LocalLogClock(LocalDateTime (*localNow)()) : localNow_(localNow) {}
  std::string LongTimeNow() override;

 private:
  LocalDateTime (*localNow_)();
};

struct ToolResult {
  int exitStatus = 0;
  std::string out;  // standard output, "\n" line ends, UTF-8
  std::string err;  // standard error
};

// `args` without the program name, UTF-8.
ToolResult RunTool(const std::vector<std::string>& args, ToolPlatform& platform);

}  // namespace pelimo::check_tool
