// pelimocheck from its arguments to its output and exit status, the same on every OS. The
// per-OS entry points (main_posix.cpp, main_win32.cpp) hand in how text is measured, the
// connected-state question, the pauses and the clocks, then write what comes back.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "check/balloon/display_forms.h"
#include "check/cycle/ports.h"

namespace pelimo::check_tool {

struct ToolPlatform {
  const TextWidth& width;
  ConnectionQuery& connection;
  PumpingWait& wait;
  LogClock& logClock;
  std::function<double()> seconds;
};

struct ToolResult {
  int exitStatus = 0;
  std::string out;  // standard output, "\n" line ends, UTF-8
  std::string err;  // standard error
};

// `args` without the program name, UTF-8.
ToolResult RunTool(const std::vector<std::string>& args, ToolPlatform& platform);

}  // namespace pelimo::check_tool
