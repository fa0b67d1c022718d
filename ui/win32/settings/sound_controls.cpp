#include "ui/win32/settings/sound_controls.h"

#include <commdlg.h>

#include <algorithm>

#include "ui/win32/base/controls.h"
#include "ui/win32/settings/open_settings.h"
#include "ui/win32/wide.h"

namespace pelimo {

std::string ChooseSoundFile(HWND owner, const std::string& stored) {
  const std::wstring storedWide = Wide(stored);
  const auto slash = storedWide.find_last_of(L"\\/");
  const std::wstring folder = slash == std::wstring::npos ? L"" : storedWide.substr(0, slash);
  const std::wstring name = slash == std::wstring::npos ? storedWide : storedWide.substr(slash + 1);
  std::wstring file(MAX_PATH * 4, L'\0');
  std::copy(name.begin(), name.begin() + std::min(name.size(), file.size() - 1), file.begin());
  const wchar_t filter[] = L"音(.*.wav,*.mp3)\0*.wav;*.mp3\0";
  OPENFILENAMEW open{};
  open.lStructSize = sizeof open;
  open.hwndOwner = owner;
  open.lpstrFilter = filter;
  open.lpstrFile = file.data();
  open.nMaxFile = static_cast<DWORD>(file.size());
  open.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
  open.Flags = OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
  if (!::GetOpenFileNameW(&open)) return {};
  const std::string chosen = Narrow(file.c_str());
  const std::string shortForm = ShortPathName(chosen);
  return shortForm.empty() ? chosen : shortForm;
}

bool HandleSoundField(HWND page, int id, int code, const SoundFieldIds& ids,
                      const PageServices& services, const std::string& stored) {
  if (id != ids.browse && id != ids.play && id != ids.stop) return false;
  if (code != BN_CLICKED) return true;
  if (id == ids.browse) {
    const std::string chosen = ChooseSoundFile(page, stored);
    if (!chosen.empty()) win32::SetControlText(page, ids.field, chosen);
  } else if (services.audio != nullptr) {
    if (id == ids.play) {
      PlaySoundTest(*services.audio, ids.button, win32::ControlText(page, ids.field));
    } else {
      StopSoundTest(*services.audio, ids.button);
    }
  }
  return true;
}

}  // namespace pelimo
