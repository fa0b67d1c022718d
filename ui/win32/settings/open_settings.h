// The menu's "各種設定": the password gate, the dialog, and what the main window puts right
// afterwards (the reminder list, the character's transparency and place in the window order,
// the mail timer). OpenDialogName says "FormSettei" the whole time the dialog is open, so the
// error handler leaves the mail timer off meanwhile.
#pragma once

#include <string>

namespace pelimo {

class TFormMain;

// The short (8.3) form of a path, as the sound settings store it; empty when no file has
// that name.
std::string ShortPathName(const std::string& path);

void mailAccountClick(TFormMain& form);

}  // namespace pelimo
