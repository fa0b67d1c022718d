// pelimocheck on Linux: widths from the fixed cell metric, real pauses, the platform's clock.
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "platform/system_services.h"
#include "tools/pelimocheck/cell_width.h"
#include "tools/pelimocheck/tool.h"

namespace {

using namespace pelimo;

// Blocks the thread for the whole pause; this program has no message loop to keep serving.
class Sleep : public PumpingWait {
 public:
  void Wait(int ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
};

// Flushes after every write, so each check's report appears as soon as that check ends instead of
// sitting in the buffer.
void WriteAll(std::FILE* stream, const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}

}  // namespace

// Reports are streamed through writeOut, so result.out holds only text returned without it, such
// as the usage for --help; standard error is written once, after all checks.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  check_tool::CellTextWidth width;
  const std::unique_ptr<ConnectionQuery> connection = platform::MakeSystemConnectionQuery();
  Sleep wait;
  check_tool::LocalLogClock logClock(platform::Now);
  check_tool::ToolPlatform tool{.width = width,
                                .connection = *connection,
                                .wait = wait,
                                .logClock = logClock,
                                .writeOut = [](const std::string& text) { WriteAll(stdout, text); }};
  const check_tool::ToolResult result = check_tool::RunTool(args, tool);
  WriteAll(stdout, result.out);
  WriteAll(stderr, result.err);
  return result.exitStatus;
}
