// pelimocheck.exe: widths measured with the character window's font, the platform's
// connected-state query and clock, UTF-16 arguments and console output.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/system_services.h"
#include "platform/win32/wide.h"
#include "tools/pelimocheck/tool.h"
#include "ui/win32/fonts/character_text_width.h"

namespace {

using namespace pelimo;

// Nothing of this program has windows whose messages would have to be handled meanwhile.
class PlainSleep : public PumpingWait {
 public:
  void Wait(int ms) override { ::Sleep(static_cast<DWORD>(ms < 0 ? 0 : ms)); }
};

// A console gets the text as UTF-16 (whatever its code page); a pipe or a file gets UTF-8
// bytes with CR LF line ends.
void WriteAll(DWORD which, FILE* stream, const std::string& text) {
  if (text.empty()) return;
  HANDLE handle = GetStdHandle(which);
  DWORD mode = 0;
  if (handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode)) {
    const std::wstring wide = win32::ToWide(text);
    DWORD written = 0;
    WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    return;
  }
  std::string bytes;
  bytes.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    if (c == '\n') bytes += '\r';
    bytes += c;
  }
  _setmode(_fileno(stream), _O_BINARY);
  std::fwrite(bytes.data(), 1, bytes.size(), stream);
  std::fflush(stream);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    args.push_back(win32::ToUtf8(argv[i]));
  }
  CharacterTextWidth width;
  const std::unique_ptr<ConnectionQuery> connection = platform::MakeSystemConnectionQuery();
  PlainSleep wait;
  check_tool::LocalLogClock logClock(platform::Now);
  check_tool::ToolPlatform tool{
      .width = width,
      .connection = *connection,
      .wait = wait,
      .logClock = logClock,
      .writeOut = [](const std::string& text) { WriteAll(STD_OUTPUT_HANDLE, stdout, text); }};
  const check_tool::ToolResult result = check_tool::RunTool(args, tool);
  WriteAll(STD_OUTPUT_HANDLE, stdout, result.out);
  WriteAll(STD_ERROR_HANDLE, stderr, result.err);
  return result.exitStatus;
}
