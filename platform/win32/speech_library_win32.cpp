#include "platform/speech_library.h"

#include "platform/win32/aques_talk.h"

namespace pelimo {

std::unique_ptr<SpeechLibrary> LoadSpeechLibrary() {
  // Only the program folder and the system folder are looked at (TAquesTalk).
  auto speech = std::make_unique<TAquesTalk>();
  if (!speech->Available()) throw std::runtime_error(kSpeechLibraryError);
  return speech;
}

}  // namespace pelimo
