// The main program, found by its window: the class of its character window and its title.
// Both are needed, since other windows may well be titled "Pelimo" (a folder view of the
// install folder, for one).
#pragma once

namespace pelimo::setup::win32 {

inline constexpr const wchar_t* kMainProgramClass = L"TFormMain";
inline constexpr const wchar_t* kMainProgramTitle = L"Pelimo";

// Asks a running main program to close and waits until its window is gone, for at most
// `timeoutMs` (a program held up by one of its dialogs then keeps running, and copying its
// file reports it as in use). Messages are not dispatched while waiting.
void CloseRunningProgram(unsigned timeoutMs = 20000);

}  // namespace pelimo::setup::win32
