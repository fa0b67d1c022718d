/*
 * Loads winmm.dll from the system folder on first use and calls PlaySoundW and mciSendStringW
 * through pointers looked up there. Each public method goes through Bind. A missing library or
 * entry point makes the call do nothing.
 */
#include "platform/win32/winmm_audio.h"

#include <mmsystem.h>

#include "platform/win32/wide.h"

namespace pelimo {

bool WinMmAudio::Bind() {
  if (!bound_) {
    // Set before the attempt, so a failed load is not retried on later calls.
    bound_ = true;
    wchar_t system[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryW(system, MAX_PATH);
    if (length > 0 && length < MAX_PATH) {
      winmm_.reset(LoadLibraryW((std::wstring(system) + L"\\winmm.dll").c_str()));
    }
    playSound_ = winmm_.Procedure<PlaySoundFn>("PlaySoundW");
    sendString_ = winmm_.Procedure<SendStringFn>("mciSendStringW");
  }
  return static_cast<bool>(winmm_);
}

void WinMmAudio::PlayWave(const std::string& path) {
  // SND_NODEFAULT: a missing file stays silent instead of playing the system's beep.
  if (Bind() && playSound_ != nullptr) playSound_(win32::ToWide(path).c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT);
}

void WinMmAudio::StopWave() {
  if (Bind() && playSound_ != nullptr) playSound_(nullptr, nullptr, 0);
}

void WinMmAudio::SendCommand(const std::string& command) {
  // notify_ is passed as mciSendString's callback window, so notices go to it.
  if (Bind() && sendString_ != nullptr) sendString_(win32::ToWide(command).c_str(), nullptr, 0, notify_);
}

}  // namespace pelimo
