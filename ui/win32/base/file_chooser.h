// The file-open dialog behind every "参照" button: it starts in the folder of the path the
// field holds now, with that file's name preset, so a user who only wants a sibling of the
// current file need not walk the tree again.
#pragma once

#include <windows.h>

#include <string>

namespace pelimo::win32 {

// One line of the dialog's type list: what the user reads, and the patterns it stands for
// ("*.exe;*.lnk"). Both UTF-8.
struct FileFilter {
  const char* name;
  const char* patterns;
};

// Shows the dialog modally over `owner`. `current` may be empty, a bare name or a whole path;
// `flags` are the OFN_ flags the caller wants (OFN_EXPLORER is always added). Returns the
// chosen path, or empty when the user cancelled.
std::string ChooseFile(HWND owner, const std::string& current, const FileFilter& filter,
                       DWORD flags);

}  // namespace pelimo::win32
