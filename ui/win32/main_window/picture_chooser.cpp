/*
 * Shows the system open-file dialog for .bmp and .gif files and returns the chosen path as UTF-8,
 * or nullopt.
 */
#include "ui/win32/main_window/picture_chooser.h"

#include <commdlg.h>

#include <vector>

#include "platform/win32/wide.h"

namespace pelimo {

std::optional<std::string> OpenFileDialogChooser::Choose(HWND owner, const std::string& folder,
                                                         const std::string& fileName) {
  // Double-NUL-terminated pairs of description and pattern.
  static const wchar_t kFilter[] = L"画像ファイル(*.bmp;*.gif)\0*.bmp;*.gif\0";
  // 32768 wide characters; an initial name is copied only if shorter, leaving room for its
  // terminator, otherwise the dialog starts with an empty name.
  std::vector<wchar_t> file(32768, L'\0');
  const std::wstring initial = win32::ToWide(fileName);
  if (initial.size() < file.size()) std::copy(initial.begin(), initial.end(), file.begin());
  const std::wstring initialFolder = win32::ToWide(folder);

  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = kFilter;
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = file.data();
  ofn.nMaxFile = static_cast<DWORD>(file.size());
  ofn.lpstrInitialDir = initialFolder.empty() ? nullptr : initialFolder.c_str();
  ofn.lpstrTitle = L"キャラクター変更";
  // OFN_NOCHANGEDIR keeps the process's current directory unchanged after the dialog.
  ofn.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
  // Cancel and dialog errors both return nullopt.
  if (!GetOpenFileNameW(&ofn)) return std::nullopt;
  return win32::ToUtf8(file.data());
}

}  // namespace pelimo
