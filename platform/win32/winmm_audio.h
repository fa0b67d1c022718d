// The system's players behind the balloon's sounds: the wave player (PlaySound) for ".WAV"
// files and the media control interface (mciSendString) for ".MP3" files under an alias.
// Both live in the system's multimedia library, loaded from the system folder when first
// needed; without it the program is silent.
#pragma once

#include <windows.h>

#include "check/announce/sound.h"
#include "platform/win32/handles.h"

namespace pelimo {

class WinMmAudio : public AudioOutput {
 public:
  // `notify` receives the media interface's end-of-play notices (may be null).
  explicit WinMmAudio(HWND notify = nullptr) : notify_(notify) {}
  void PlayWave(const std::string& path) override;
  void StopWave() override;
  void SendCommand(const std::string& command) override;

 private:
  using PlaySoundFn = BOOL WINAPI(LPCWSTR sound, HMODULE module, DWORD flags);
  using SendStringFn = DWORD WINAPI(LPCWSTR command, LPWSTR answer, UINT answerLength, HWND callback);
  bool Bind();

  HWND notify_;
  bool bound_ = false;
  win32::ScopedModule winmm_;
  PlaySoundFn* playSound_ = nullptr;
  SendStringFn* sendString_ = nullptr;
};

}  // namespace pelimo
