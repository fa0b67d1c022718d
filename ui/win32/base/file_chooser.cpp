#include "ui/win32/base/file_chooser.h"

#include <commdlg.h>

#include <algorithm>

#include "platform/win32/wide.h"

namespace pelimo::win32 {

std::string ChooseFile(HWND owner, const std::string& current, const FileFilter& filter,
                       DWORD flags) {
  const std::wstring path = ToWide(current);
  const auto slash = path.find_last_of(L"\\/");
  const std::wstring folder = slash == std::wstring::npos ? L"" : path.substr(0, slash);
  const std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);

  // The dialog writes the chosen path into this buffer; long enough for any path it allows.
  std::wstring file(MAX_PATH * 4, L'\0');
  std::copy_n(name.begin(), std::min(name.size(), file.size() - 1), file.begin());

  // "name\0patterns\0\0": the list ends with an empty entry.
  std::wstring types = ToWide(filter.name);
  types += L'\0';
  types += ToWide(filter.patterns);
  types += L'\0';

  OPENFILENAMEW open{};
  open.lStructSize = sizeof open;
  open.hwndOwner = owner;
  open.lpstrFilter = types.c_str();
  open.lpstrFile = file.data();
  open.nMaxFile = static_cast<DWORD>(file.size());
  open.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
  open.Flags = flags | OFN_EXPLORER;
  if (!::GetOpenFileNameW(&open)) return {};
  return ToUtf8(file.c_str());
}

}  // namespace pelimo::win32
