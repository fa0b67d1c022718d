/*
 * Loads the speech engine library at start-up and keeps its module handle inside the returned
 * object, throwing std::runtime_error when the load fails.
 */
#include "ui/win32/speech_library.h"

#include "ui/win32/wide.h"

namespace pelimo {
namespace {

class LoadedSpeechLibrary : public SpeechLibrary {
 public:
  explicit LoadedSpeechLibrary(win32::ScopedModule module) : module_(std::move(module)) {}

 private:
  // The module is held for as long as this object lives.
  win32::ScopedModule module_;
};

}  // namespace

std::unique_ptr<SpeechLibrary> LoadSpeechLibrary() {
  win32::ScopedModule module(LoadLibraryW(Wide(kSpeechLibraryName).c_str()));
  if (!module) throw std::runtime_error(kSpeechLibraryError);
  return std::make_unique<LoadedSpeechLibrary>(std::move(module));
}

}  // namespace pelimo
