// Recording stand-ins for everything the balloon's behaviour touches. Each records what was
// done to it as short text lines, so that a test can compare whole sequences.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "check/announce/sound.h"
#include "check/balloon_window/behaviour.h"

namespace pelimo::test {

// Each call appends one line to log: a wave file as "wave " plus its path, a wave stop as "wave
// stop", and a media command exactly as sent. A test can then compare the whole sequence with one
// vector.
class RecordingAudio : public AudioOutput {
 public:
  void PlayWave(const std::string& path) override { log.push_back("wave " + path); }
  void StopWave() override { log.push_back("wave stop"); }
  void SendCommand(const std::string& command) override { log.push_back(command); }
  std::vector<std::string> log;
};

class RecordingSpeech : public SpeechOutput {
 public:
  // Records the phrase and returns 0, the code that SpeechErrorText turns into empty text.
  int Speak(const std::string& phrase) override {
    spoken.push_back(phrase);
    return 0;
  }
  std::vector<std::string> spoken;
};

// Opacities are kept as vectors so that a fade's whole ramp can be compared, and window-order
// requests become "bottom" or "top" lines. Every other call sets a flag or bumps a counter that
// the test reads afterwards.
class FakeSurface : public BalloonSurface {
 public:
  // FadeTarget
  void SetAlphaBlending(bool on) override { alphaBlending = on; }
  void SetBalloonOpacity(int value) override { balloonOpacity.push_back(value); }
  void SetCharacterOpacity(int value) override { characterOpacity.push_back(value); }
  // Waits are summed rather than slept. When onWait is set, it lets a test act at the very moment
  // the code under test pauses.
  void Wait(int ms) override {
    waited += ms;
    if (onWait) onWait();
  }
  // Returns measuredSleep unchanged, so a test picks the timer resolution that the fade step is
  // derived from.
  int MeasureOneMsSleep() override { return measuredSleep; }
  // BalloonSurface
  BalloonBounds Bounds() const override { return bounds; }
  void SetTop(int top) override { bounds.top = top; }
  int LabelTop() const override { return labelTop; }
  int LabelHeight() const override { return labelHeight; }
  // Counts every move, including a move to the same top.
  void MoveLabel(int top) override {
    labelTop = top;
    ++labelMoves;
  }
  void ClearLabel() override { labelCleared = true; }
  void SetTransparentColour(bool on) override { transparent = on; }
  void PlaceInWindowOrder(bool atBottom) override { order.push_back(atBottom ? "bottom" : "top"); }
  void Hide() override { hidden = true; }
  void Close() override { ++closes; }
  void SetTimerRunning(bool running) override { timerRunning = running; }
  void SetMailTimerRunning(bool running) override { mailTimerRunning = running; }
  void FocusCharacter() override { ++focused; }

  // These are defaults that a test overwrites as needed; the label starts at kBalloonLabelTop with
  // a height of 140.
  BalloonBounds bounds{100, 0, 200, 150};
  int labelTop = kBalloonLabelTop;
  int labelHeight = 140;
  // 1 by default; fade_test sets 0 and 100 to get steps of 1 and 51.
  int measuredSleep = 1;
  int waited = 0;
  std::function<void()> onWait;
  bool alphaBlending = true;
  std::vector<int> balloonOpacity;
  std::vector<int> characterOpacity;
  int labelMoves = 0;
  bool labelCleared = false;
  // Stays empty until SetTransparentColour is called, so a test can tell "never set" apart from
  // "set off".
  std::optional<bool> transparent;
  std::vector<std::string> order;
  bool hidden = false;
  int closes = 0;
  // Both timers start out running, so a test can see whether the code under test turned them off.
  bool timerRunning = true;
  bool mailTimerRunning = true;
  int focused = 0;
};

class FakeDesktop : public BalloonDesktop {
 public:
  TaskbarEdges Taskbar() override { return taskbar; }
  int ScreenHeight() override { return screenHeight; }
  Point CursorPos() override { return cursor; }
  std::string TimeOfDay() override { return time; }
  int WindowsGeneration() override { return generation; }

  TaskbarEdges taskbar{770, 800};
  int screenHeight = 800;
  Point cursor{-1, -1};
  std::string time = "09:00:01";
  int generation = 5;
};

class FakeOutside : public BalloonOutside {
 public:
  // Exact, case-sensitive match against existing; with an empty list, no file exists.
  bool FileExists(const std::string& path) override {
    for (const std::string& p : existing) {
      if (p == path) return true;
    }
    return false;
  }
  void OpenWithShell(const std::string& target, const std::string& parameters) override {
    // Records the target alone when parameters is empty, otherwise the target, one space and the
    // parameters.
    opened.push_back(parameters.empty() ? target : target + " " + parameters);
  }
  AskAnswer AskWithCheckBox(const std::string& message, const std::string& caption,
                            const std::string& checkBoxText, bool& checked) override {
    // The log keeps the tick state that was handed in before tick overwrites it, so a test can
    // check both what was shown and what the user chose.
    asked.push_back(message + "|" + caption + "|" + checkBoxText + "|" + (checked ? "on" : "off"));
    checked = tick;
    return answer;
  }
  void SaveAllSettings() override { ++saves; }
  void RunUpdateCommand() override { ++updates; }
  // The notice board goes into the same opened list under the marker kOpenedNoticeBoard, so its
  // order relative to shell opens is kept.
  void OpenNoticeBoard() override { opened.push_back(kOpenedNoticeBoard); }
  static constexpr const char* kOpenedNoticeBoard = "(the notice board)";
  void LogIgnoredAnchor(const std::string& target) override { ignored.push_back(target); }

  std::vector<std::string> existing;
  std::vector<std::string> opened;
  std::vector<std::string> asked;
  AskAnswer answer = AskAnswer::kYes;
  bool tick = false;
  int saves = 0;
  int updates = 0;
  std::vector<std::string> ignored;
};

}  // namespace pelimo::test
