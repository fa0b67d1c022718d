// What the settings dialog's Win32 tests share: a prompt that records every box and answers
// questions from a queue, a modal run that drives the dialog from inside its own loop, the
// screenshot hand-shake with screenshots.sh, and a fixture with a data folder of its own.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/files.h"
#include "core/settings/settings.h"
#include "tests/support/win32_files.h"
#include "ui/win32/base/controls.h"
#include "ui/win32/base/modal_dialog.h"
#include "ui/win32/settings/form_settei.h"

namespace pelimo::test {

using Strings = std::vector<std::string>;

// Records every message box; a question takes the next queued answer, or `unqueued` when
// the queue is empty.
class ScriptedPrompts : public Prompts {
 public:
  void Show(MessageKind kind, std::string_view text) override {
    shown.emplace_back(kind, std::string(text));
  }
  bool AskYesNo(std::string_view text) override {
    asked.emplace_back(text);
    if (answers.empty()) return unqueued;
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
  }
  // The texts of the boxes shown, without their kinds.
  Strings ShownTexts() const;

  std::vector<std::pair<MessageKind, std::string>> shown;
  Strings asked;
  std::deque<bool> answers;
  bool unqueued = false;
};

class PlainSystem : public SettingsSystem {
 public:
  std::string DefaultMailerPath() override { return ""; }
  int MonitorCount() override { return 1; }
  bool FileExists(const std::string& path) override { return pelimo::FileExists(path); }
};

// Shows `dialog` modally and runs `steps` inside its loop once it is up; the steps end it.
int RunModal(win32::ModalDialog& dialog, std::function<void()> steps);

// With PELIMO_SETTEI_SHOTS set (screenshots.sh): says which picture the test is ready for
// and waits, pumping, until the desktop has been taken.
void Screenshot(const std::string& name);

// The user's hand on a control of `parent`.
void Click(HWND parent, int id);
void Type(HWND parent, int id, const std::string& text);
bool Enabled(HWND parent, int id);
// Visible by its own style: the page around it may be hidden.
bool Visible(HWND parent, int id);

// The hint shown when the pointer rests on `control`, from whichever hint window of this
// thread carries it; empty when none does.
std::string HintOf(HWND control);

// A data folder of the test's own (`programFolder` below it, or the same folder when empty)
// and the dialog's host wired to the fixture's settings, system and prompts.
class SetteiFixture : public ::testing::Test {
 protected:
  explicit SetteiFixture(const std::string& name, const std::string& programFolder = "");

  SetteiHost Host();
  std::string File(const std::string& name) const { return folder_.path() + name; }
  // A wave file that exists, named by its short form (what the store step keeps).
  std::string Sound(const std::string& name);

  // OK, with a cancel queued behind it: an OK that ends the dialog leaves the loop before the
  // cancel is read, a refused one is cancelled (the caller sees IDCANCEL), so the modal loop
  // always ends.
  static void ClickOk(TFormSettei& dialog);

  TempFolder folder_;
  SystemFolders folders_;
  Settings settings_;
  PlainSystem system_;
  ScriptedPrompts prompts_;
};

}  // namespace pelimo::test
