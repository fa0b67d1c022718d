// pelimocheck.exe: widths measured with the character window's font, the platform's
// connected-state query and clock, UTF-16 arguments and console output.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/system_services.h"
#include "platform/win32/handles.h"
#include "platform/win32/wide.h"
#include "tools/pelimocheck/tool.h"

namespace {

using namespace pelimo;

// The 12-pixel "MS UI Gothic" of the character window, on a memory DC of the screen.
class CharacterFontWidth : public TextWidth {
 public:
  CharacterFontWidth() : dc_(CreateCompatibleDC(nullptr)) {
    LOGFONTW lf{};
    lf.lfHeight = -12;  // the character height, as "a 12-pixel font" means
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = DEFAULT_QUALITY;
    lf.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    lstrcpynW(lf.lfFaceName, L"MS UI Gothic", LF_FACESIZE);
    font_.reset(CreateFontIndirectW(&lf));
    if (dc_ && font_) selection_.emplace(dc_.get(), font_.get());
  }
  CharacterFontWidth(const CharacterFontWidth&) = delete;
  CharacterFontWidth& operator=(const CharacterFontWidth&) = delete;

  int Pixels(std::string_view text) const override {
    const std::wstring wide = win32::ToWide(text);
    SIZE size{};
    if (wide.empty() || !dc_ ||
        !GetTextExtentPoint32W(dc_.get(), wide.data(), static_cast<int>(wide.size()), &size)) {
      return 0;
    }
    return static_cast<int>(size.cx);
  }

 private:
  win32::ScopedDC dc_;
  win32::ScopedFont font_;
  std::optional<win32::ScopedSelectObject> selection_;  // let go of before the font and the DC
};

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
  CharacterFontWidth width;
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
