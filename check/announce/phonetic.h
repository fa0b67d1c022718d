// The speech phrases: the program's shorthand turned into the speech engine's phonetic
// notation, and the engine's result codes in the user's words.
//
// Shorthand: "^" marks the accent, an ASCII blank separates phrases, "#" starts a number tag.
// The engine wants "'", "/" and "NUM VAL=" for them, and reads the topic particle "は" as
// "わ" only when told so.
#pragma once

#include <string>
#include <string_view>

namespace pelimo {

// Codes of our own, next to the engine's (which are all positive).
inline constexpr int kSpeechOk = 0;
// No speech library in the program folder or the system folder.
inline constexpr int kSpeechLibraryMissing = -1;
// A library of that name that is no speech library (an entry point is missing).
inline constexpr int kSpeechLibraryInvalid = -2;

inline constexpr const char* kSpeechLibraryFile = "AquesTalkDa.dll";
inline constexpr const char* kSpeechLibraryInvalidText = "音声合成DLLが不正です";

std::string ToPhonetic(std::string_view phrase);

// The message of a result code; empty for success and for codes the engine does not document.
std::string SpeechErrorText(int code);

}  // namespace pelimo
