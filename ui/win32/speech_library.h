// Where the speech engine joins the main window. The engine wrapper itself (phrases, error
// texts) comes with the sound and speech playback; until then the main window only loads the
// library, so that a missing or broken one is found, and reported, at start-up.
#pragma once

#include <memory>
#include <stdexcept>

#include "platform/win32/handles.h"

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
