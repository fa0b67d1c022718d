// What the settings dialog edits: a copy of the settings and the four lists, held the way the
// controls hold them (flags as 0/1, a few numbers as the text typed). The dialog fills its
// controls from a draft, reads them back into one, and only the store step below turns a
// checked draft into settings and files. Nothing here touches a window.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/settings/settings.h"

namespace pelimo {

// The font the balloon falls back to when the font list has no selection.
inline constexpr const char* kFallbackFontName = "ＭＳ ゴシック";
// The font the preview shows when the stored one is not installed.
inline constexpr const char* kPreviewFallbackFontName = "ＭＳ Ｐゴシック";

struct SettingsDraft {
  // Every setting as the controls show it. Flags hold 0 or 1 (a check box shows bit 0 of
  // the stored value), ports are the text of their fields.
  Settings values;

  // Fields whose text the store step converts; they may hold anything the user typed.
  std::string proxyPortText;  // edtPort: empty for a stored 0
  std::string dblTimeText;    // EditDblTime

  // Radio groups and the font list may have nothing selected: the stored value then stays.
  std::optional<int> naisyoChoice;        // rbNaisyo 0 / rbNotNaisyo 1
  std::optional<int> naisyoNoDispChoice;  // rbNaisyo_Namika 0 / _Nanimo 1 / _Dokuji 2
  std::optional<std::string> selectedFont;

  // Entries of "SendTo.lst", "Himitu.lst", "Meiwaku.lst" and the raw lines of
  // "Schedule.lst", in the order the dialog's lists show them.
  std::vector<std::string> sendTo;
  std::vector<std::string> himitu;
  std::vector<std::string> meiwaku;
  std::vector<std::string> schedule;

  bool operator==(const SettingsDraft&) const = default;
};

// The controls' view of the settings (the filling procedure without the lists). The font is
// taken as selected only when `installedFonts` holds it, ignoring letter case; the entry found
// is the list's own spelling.
SettingsDraft DraftFromSettings(const Settings& settings,
                                const std::vector<std::string>& installedFonts);

// Loads the four lists into the draft from `dataFolder`. A list whose file is missing keeps
// the rows it had.
void LoadDraftLists(const std::string& dataFolder, SettingsDraft& draft);

// True for a text the dialog takes as a whole number: decimal digits only, within 32 bits.
bool IsWholeNumber(const std::string& text);

// The settings a checked draft stores, on top of `model` (which keeps the fields no control
// edits: GazouPath, Left). `shortPath` gives the short form of a sound path, empty when no
// file has that name. Port fields that are not whole numbers become "110" in the draft too,
// as the dialog shows them afterwards; EditDblTime likewise becomes "60".
Settings StoreDraft(SettingsDraft& draft, const Settings& model,
                    const std::function<std::string(const std::string&)>& shortPath);

// The caption of an account's tab: the identifier cut or padded with spaces to exactly 8
// bytes of its CP932 form (a full-width character counts two and is never split).
std::string AccountTabCaption(const std::string& id);

// A text for a control that reads "&" as an accelerator mark: every "&" doubled.
std::string WithoutAccelerators(const std::string& text);

}  // namespace pelimo
