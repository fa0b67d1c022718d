// setup.exe: installs the product its information file describes, and removes it again.
#include <windows.h>

#include "platform/win32/wide.h"
#include "setup/win32/setup_program.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int) {
  return pelimo::setup::win32::RunSetupProgram(instance, pelimo::win32::ToUtf8(commandLine));
}
