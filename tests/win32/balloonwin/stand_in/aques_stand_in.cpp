// A stand-in for the speech library with the same stdcall entry points. It speaks nothing:
// it appends every call it receives, with the phrase's bytes in hexadecimal, to the file
// named by PELIMO_SPEECH_LOG, so that a test sees exactly what the program passed.
// Built twice: complete, and (STAND_IN_PARTIAL) without the play, stop and state entries,
// as a library of that name that is not the engine would be.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

constexpr std::int32_t kInstance = 0x1234;

void Record(const std::string& line) {
  wchar_t path[MAX_PATH] = {};
  if (GetEnvironmentVariableW(L"PELIMO_SPEECH_LOG", path, MAX_PATH) == 0) return;
  HANDLE file = CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  const std::string text = line + "\n";
  DWORD written = 0;
  WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  CloseHandle(file);
}

std::string Hex(const char* text) {
  std::string out;
  char byte[4];
  for (const char* p = text; p != nullptr && *p != '\0'; ++p) {
    std::snprintf(byte, sizeof byte, "%02X", static_cast<unsigned char>(*p));
    out += byte;
  }
  return out;
}

// A phrase starting with "!" fails like an undefined reading symbol would.
std::int32_t ResultFor(const char* koe) { return koe != nullptr && koe[0] == '!' ? 105 : 0; }

}  // namespace

extern "C" {

__declspec(dllexport) std::int32_t __stdcall AquesTalkDa_Create() {
  Record("Create");
  return kInstance;
}

__declspec(dllexport) void __stdcall AquesTalkDa_Release(std::int32_t instance) {
  Record("Release " + std::to_string(instance));
}

__declspec(dllexport) std::int32_t __stdcall AquesTalkDa_PlaySync(const char* koe, std::int32_t speed) {
  Record("PlaySync " + Hex(koe) + " " + std::to_string(speed));
  return ResultFor(koe);
}

#ifndef STAND_IN_PARTIAL
__declspec(dllexport) std::int32_t __stdcall AquesTalkDa_Play(std::int32_t instance, const char* koe,
                                                              std::int32_t speed, HWND hwnd, std::uint32_t message,
                                                              std::uint32_t user) {
  Record("Play " + std::to_string(instance) + " " + Hex(koe) + " " + std::to_string(speed) + " " +
         std::to_string(reinterpret_cast<std::uintptr_t>(hwnd)) + " " + std::to_string(message) + " " +
         std::to_string(user));
  return ResultFor(koe);
}

__declspec(dllexport) std::int32_t __stdcall AquesTalkDa_Stop(std::int32_t instance) {
  Record("Stop " + std::to_string(instance));
  return 0;
}

__declspec(dllexport) std::int32_t __stdcall AquesTalkDa_IsPlay(std::int32_t instance) {
  Record("IsPlay " + std::to_string(instance));
  return 0;
}
#endif

}  // extern "C"
