/*
 * Loads the speech library from the first folder it can be loaded from, looks up its entry points,
 * and creates one engine instance when the create entry exists. Unload releases that instance and
 * frees the module; it runs before each Load and in the destructor. Speak plays through the
 * instance, while SpeakSync calls the library's synchronous entry, which takes no instance. Both
 * turn the phrase into phonetic text and then into CP932 first.
 */
#include "platform/win32/aques_talk.h"

#include "core/text/cp932.h"
#include "platform/win32/wide.h"

namespace pelimo {

namespace {

// Adds a backslash unless the folder already ends in either separator. An empty folder stays
// empty, so the path becomes the bare file name.
std::string WithBackslash(std::string folder) {
  if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
  return folder;
}

}  // namespace

TAquesTalk::TAquesTalk(std::vector<std::string> folders, const std::string& fileName)
    : folders_(std::move(folders)) {
  Load(fileName);
}

TAquesTalk::TAquesTalk() : TAquesTalk(DefaultFolders()) {}

TAquesTalk::~TAquesTalk() { Unload(); }

// Lists the program's own folder first, then the system folder. A folder whose lookup fails or
// fills the whole buffer is left out.
std::vector<std::string> TAquesTalk::DefaultFolders() {
  std::vector<std::string> folders;
  std::wstring exe(MAX_PATH, L'\0');
  const DWORD length = GetModuleFileNameW(nullptr, exe.data(), static_cast<DWORD>(exe.size()));
  if (length > 0 && length < exe.size()) {
    exe.resize(length);
    const std::size_t slash = exe.find_last_of(L"\\/");
    if (slash != std::wstring::npos) folders.push_back(win32::ToUtf8(exe.substr(0, slash + 1)));
  }
  wchar_t system[MAX_PATH] = {};
  const UINT systemLength = GetSystemDirectoryW(system, MAX_PATH);
  if (systemLength > 0 && systemLength < MAX_PATH) folders.push_back(WithBackslash(win32::ToUtf8(system)));
  return folders;
}

// Release is called only for an instance that was actually created. All entry points are cleared
// so that Speak and SpeakSync return UnusableCode after this.
void TAquesTalk::Unload() {
  if (haveInstance_ && release_ != nullptr) release_(instance_);
  haveInstance_ = false;
  instance_ = 0;
  create_ = nullptr;
  release_ = nullptr;
  play_ = nullptr;
  playSync_ = nullptr;
  stop_ = nullptr;
  isPlay_ = nullptr;
  module_.reset();
  loadedFrom_.clear();
}

// Returns false only when no folder yields a module. A module lacking some entry points still
// counts as loaded, and the methods needing those entries return UnusableCode.
bool TAquesTalk::Load(const std::string& fileName) {
  Unload();
  loadError_.clear();
  for (const std::string& folder : folders_) {
    const std::string path = WithBackslash(folder) + fileName;
    // A full path is never searched for; the altered search path lets the library find its
    // own companions in its folder.
    module_.reset(LoadLibraryExW(win32::ToWide(path).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
    if (module_) {
      loadedFrom_ = path;
      break;
    }
  }
  if (!module_) {
    loadError_ = kSpeechLibraryInvalidText;
    return false;
  }
  create_ = module_.Procedure<CreateFn>("AquesTalkDa_Create");
  release_ = module_.Procedure<ReleaseFn>("AquesTalkDa_Release");
  play_ = module_.Procedure<PlayFn>("AquesTalkDa_Play");
  playSync_ = module_.Procedure<PlaySyncFn>("AquesTalkDa_PlaySync");
  stop_ = module_.Procedure<StopFn>("AquesTalkDa_Stop");
  isPlay_ = module_.Procedure<IsPlayFn>("AquesTalkDa_IsPlay");
  // Without a create entry there is no instance, so Speak stays unusable while SpeakSync may still
  // work.
  if (create_ != nullptr) {
    instance_ = create_();
    haveInstance_ = true;
  }
  return true;
}

// Needs both the play entry and a created instance.
int TAquesTalk::Speak(const std::string& phrase) {
  if (play_ == nullptr || !haveInstance_) return UnusableCode();
  const std::string koe = Utf8ToCp932(ToPhonetic(phrase));
  return play_(instance_, koe.c_str(), kSpeed, nullptr, 0, 0);
}

// Needs only the synchronous entry; no instance is passed.
int TAquesTalk::SpeakSync(const std::string& phrase) {
  if (playSync_ == nullptr) return UnusableCode();
  const std::string koe = Utf8ToCp932(ToPhonetic(phrase));
  return playSync_(koe.c_str(), kSpeed);
}

}  // namespace pelimo
