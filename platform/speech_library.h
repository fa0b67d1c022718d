// Where the speech engine joins the main window: the library is loaded at start-up, so that a
// missing or broken one is found, and reported in the error log, before the first balloon.
// The engine itself (TAquesTalk, platform/win32/aques_talk.h) is Windows-only.
#pragma once

#include <memory>
#include <stdexcept>

namespace pelimo {

inline constexpr const char* kSpeechLibraryName = "AquesTalkDa.dll";
inline constexpr const char* kSpeechLibraryError = "音声合成DLLが不正です";

class SpeechLibrary {
 public:
  virtual ~SpeechLibrary() = default;
};

// The speech engine (TAquesTalk) from the program folder or the system folder.
// Throws std::runtime_error with kSpeechLibraryError when it cannot be loaded.
std::unique_ptr<SpeechLibrary> LoadSpeechLibrary();

}  // namespace pelimo
