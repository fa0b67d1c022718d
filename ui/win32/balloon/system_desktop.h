// The real desktop, clock and waits behind the balloon.
#pragma once

#include "check/announce/phonetic.h"
#include "check/balloon_window/behaviour.h"
#include "ui/win32/balloon/form_message.h"

namespace pelimo {

class SystemBalloonDesktop : public BalloonDesktop {
 public:
  TaskbarEdges Taskbar() override;
  int ScreenHeight() override;
  Point CursorPos() override;
  std::string TimeOfDay() override;
  int WindowsGeneration() override;
};

// Sleeps while dispatching this thread's messages, so timers and paints go on during a fade.
class MessagePumpFadePacer : public FadePacer {
 public:
  void Wait(int ms) override;
  int MeasureOneMsSleep() override;
};

// Speech when no speech library could be loaded: nothing is spoken.
class NoSpeech : public SpeechOutput {
 public:
  int Speak(const std::string&) override { return kSpeechLibraryMissing; }
};

}  // namespace pelimo
