// The balloon as the running program shows it: a TFormMessage standing on the main window's
// character, with the real players, the speech library the main window loaded, message boxes,
// the shell and the settings file.
#pragma once

#include <memory>

#include "check/cycle/ports.h"

namespace pelimo {

class TFormMain;

std::unique_ptr<BalloonWindow> MakeMainWindowBalloon(TFormMain& form);

}  // namespace pelimo
