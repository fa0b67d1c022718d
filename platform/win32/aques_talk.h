// TAquesTalk: the Japanese speech engine "AquesTalkDa.dll", a closed 32-bit library that the
// user installs beside the program. It is loaded at run time from the program folder or the
// system folder only; the current folder is never searched, so a library planted next to a
// document cannot get itself loaded. Its entry points are bound by name; one the library
// lacks is never called.
//
// Without a usable library speech is simply unavailable: Speak does nothing and SpeakSync
// returns kSpeechLibraryMissing (or kSpeechLibraryInvalid), whose ErrorText tells the user why.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "check/announce/phonetic.h"
#include "check/announce/sound.h"
#include "platform/win32/handles.h"
#include "platform/speech_library.h"

namespace pelimo {

class TAquesTalk : public SpeechLibrary, public SpeechOutput {
 public:
  // The speaking speed every phrase is passed with.
  static constexpr int kSpeed = 100;

  // Loads `fileName` from the first of `folders` (each ending in a backslash) that has it.
  explicit TAquesTalk(std::vector<std::string> folders, const std::string& fileName = kSpeechLibraryFile);
  // The program folder, then the system folder.
  TAquesTalk();
  ~TAquesTalk() override;
  TAquesTalk(const TAquesTalk&) = delete;
  TAquesTalk& operator=(const TAquesTalk&) = delete;

  static std::vector<std::string> DefaultFolders();

  // Releases what is loaded, then loads and binds again. False when no folder has a library
  // that loads (LoadError says so).
  bool Load(const std::string& fileName);
  bool Available() const { return static_cast<bool>(module_); }
  const std::string& LoadError() const { return loadError_; }
  // The full path of the library loaded, for the log.
  const std::string& LoadedFrom() const { return loadedFrom_; }

  // Plays in the background; the code is the engine's (0 = started).
  int Speak(const std::string& phrase) override;
  // Returns when the phrase has been spoken.
  int SpeakSync(const std::string& phrase);

  static std::string ErrorText(int code) { return SpeechErrorText(code); }

 private:
  using CreateFn = std::int32_t __stdcall();
  using ReleaseFn = void __stdcall(std::int32_t instance);
  using PlayFn = std::int32_t __stdcall(std::int32_t instance, const char* koe, std::int32_t speed, HWND hwnd,
                                        std::uint32_t message, std::uint32_t user);
  using PlaySyncFn = std::int32_t __stdcall(const char* koe, std::int32_t speed);
  using StopFn = std::int32_t __stdcall(std::int32_t instance);
  using IsPlayFn = std::int32_t __stdcall(std::int32_t instance);

  void Unload();
  int UnusableCode() const { return Available() ? kSpeechLibraryInvalid : kSpeechLibraryMissing; }

  std::vector<std::string> folders_;
  win32::ScopedModule module_;
  std::int32_t instance_ = 0;
  bool haveInstance_ = false;
  CreateFn* create_ = nullptr;
  ReleaseFn* release_ = nullptr;
  PlayFn* play_ = nullptr;
  PlaySyncFn* playSync_ = nullptr;
  StopFn* stop_ = nullptr;      // bound, never called
  IsPlayFn* isPlay_ = nullptr;  // bound, never called
  std::string loadError_;
  std::string loadedFrom_;
};

}  // namespace pelimo
