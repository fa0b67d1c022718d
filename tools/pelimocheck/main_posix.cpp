// pelimocheck on Linux: widths from the fixed cell metric, real pauses, the local time.
#include <time.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "tools/pelimocheck/cell_width.h"
#include "tools/pelimocheck/tool.h"

namespace {

using namespace pelimo;

// There is no connected-state question to ask here; whoever runs a check wants it to run.
class AlwaysConnected : public ConnectionQuery {
 public:
  bool IsConnected() override { return true; }
};

class Sleep : public PumpingWait {
 public:
  void Wait(int ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
};

LocalDateTime LocalNow() {
  const time_t now = time(nullptr);
  struct tm t {};
  localtime_r(&now, &t);
  return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
}

void WriteAll(std::FILE* stream, const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  check_tool::CellTextWidth width;
  AlwaysConnected connection;
  Sleep wait;
  check_tool::LocalLogClock logClock(LocalNow);
  check_tool::ToolPlatform platform{width, connection, wait, logClock};
  const check_tool::ToolResult result = check_tool::RunTool(args, platform);
  WriteAll(stdout, result.out);
  WriteAll(stderr, result.err);
  return result.exitStatus;
}
