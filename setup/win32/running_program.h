// The main program, found by its window: the class of its character window and its title
// (core/app/program_identity.h).
#pragma once

namespace pelimo::setup::win32 {

// Asks a running main program to close and waits until its window is gone, for at most
// `timeoutMs` (a program held up by one of its dialogs then keeps running, and copying its
// file reports it as in use). Messages are not dispatched while waiting.
void CloseRunningProgram(unsigned timeoutMs = 20000);

}  // namespace pelimo::setup::win32
