// Where each entry of the information file comes from and goes to.
#pragma once

#include <string>

#include "setup/setup_info.h"

namespace pelimo::setup {

// The folders an installation works with, each ending in a backslash.
struct SetupPlace {
  std::string setupFolder;  // folder of the setup program (the sources lie here)
  std::string setupName;    // the setup program's file name, "setup.exe"
  std::string installFolder;
  std::string windowsFolder;
  std::string systemFolder;
};

// Entry numbers besides the numbered ones: the setup program and its information file, which
// are installed too, so that the installed copy can remove the product later.
inline constexpr int kSetupProgramEntry = -1;
inline constexpr int kSetupInfoEntry = 0;

struct FileEntry {
  std::string source;       // a file name relative to the setup folder; empty: delete
  std::string destination;  // full path; empty when the entry does not exist
  std::string arguments;    // entry 1 only: command-line arguments for its shortcuts
  bool inSystemFolder = false;  // never removed by the uninstaller
  // The destination would leave the folder it is meant for ("..", a drive, an absolute
  // path). Such an entry is never copied or deleted.
  bool refused = false;
};

// Entry `k`: -1 the setup program, 0 the information file, 1... the numbered entries.
FileEntry ResolveFileEntry(const SetupInfo& info, const SetupPlace& place, int k);

// True when `relative` stays inside whatever folder it is appended to: not empty, no drive,
// no leading separator, no part made only of dots (and blanks), which Windows would read as
// a parent or the same folder. "/" counts as a separator, as it does for Windows.
bool StaysInsideFolder(std::string_view relative);

}  // namespace pelimo::setup
