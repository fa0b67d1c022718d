// The password in front of the settings dialog, and what the main window puts right after the
// dialog closes. The gate keeps no count and never locks: every opening asks again.
#pragma once

#include <string>

#include "core/settings/settings.h"

namespace pelimo {

// The name the main window keeps in OpenDialogName while the settings dialog is open.
inline constexpr const char* kSettingsDialogName = "FormSettei";

// Whether opening the dialog asks for the password first.
bool SettingsGateAsks(const AppSettings& app);

// Whether what the user typed at the prompt opens the dialog: not empty, and equal to the
// stored password letter for letter (case counts). Cancel leaves the entry empty.
bool SettingsGateOpens(const AppSettings& app, const std::string& entered);

// How the character window stands once the dialog has closed: its stored transparency (the
// slider may have shown another one) and its place in the window order.
struct CharacterAfterSettings {
  int opacity = 255;   // 255 - AlphaLevel
  bool topmost = true;  // above all windows and focused; else at the bottom of the order
};
CharacterAfterSettings CharacterStateAfterSettings(const AppSettings& app);

}  // namespace pelimo
