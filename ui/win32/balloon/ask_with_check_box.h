// A standard message box with a check box under its message ("do not ask again"). The box is
// the system's own (icon, buttons, sounds); a hook adds the check box while the box is being
// shown and reads it back when the box closes.
#pragma once

#include <windows.h>

#include <string>

#include "check/balloon_window/behaviour.h"

namespace pelimo {

// `type` holds the MB_ flags (buttons, icon). Returns the button pressed (IDYES, IDNO, ...);
// `checked` goes in as the check box's state and comes back unless the box was cancelled.
// The box stays above all windows.
int AskWithCheckBox(HWND owner, const std::string& message, const std::string& caption,
                    const std::string& checkBoxText, UINT type, bool& checked);

// The control id of the added check box (for tests that click it).
inline constexpr int kAskCheckBoxId = 0x5043;

}  // namespace pelimo
