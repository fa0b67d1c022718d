// Shared pieces of the character window's Win32 tests: temporary folders, fixture paths and
// fakes for the main window's outside answers.
#pragma once

#include <windows.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "check/cycle/ports.h"
#include "core/app/prompts.h"
#include "tests/support/win32_files.h"
#include "ui/win32/main_window/picture_chooser.h"

namespace pelimo::test {

// A file of the source tree (tests/fixtures/..., ui/win32/res/...) as a Windows path.
std::string SourceFile(const std::string& relative);

std::vector<std::string> FileLines(const std::string& path);

class RecordingPrompts : public Prompts {
 public:
  void Show(MessageKind kind, std::string_view text) override {
    shown.emplace_back(kind, std::string(text));
  }
  bool AskYesNo(std::string_view text) override {
    asked.emplace_back(text);
    return answer;
  }
  bool answer = true;
  std::vector<std::pair<MessageKind, std::string>> shown;
  std::vector<std::string> asked;
};

class FixedChooser : public PictureChooser {
 public:
  std::optional<std::string> Choose(HWND, const std::string& folder, const std::string& name) override {
    offeredFolder = folder;
    offeredName = name;
    return choice;
  }
  std::optional<std::string> choice;
  std::string offeredFolder;
  std::string offeredName;
};

class NoWait : public PumpingWait {
 public:
  void Wait(int) override {
    if (during) during();
  }
  // What the user does while the program waits (a click inside the wait's message pump).
  std::function<void()> during;
};

class FixedConnection : public ConnectionQuery {
 public:
  bool IsConnected() override { return true; }
};

}  // namespace pelimo::test
