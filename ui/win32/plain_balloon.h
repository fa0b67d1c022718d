// A plain stand-in for the speech balloon: a bordered window beside the character showing
// the composed balloon text, closed by a click or, like the balloon, by itself after one
// mail-timer interval (which asks the cycle to look again at once).
#pragma once

#include <windows.h>

#include <functional>

#include "check/cycle/ports.h"
#include "check/cycle_state.h"
#include "core/settings/settings.h"

namespace pelimo {

class PlainBalloon : public BalloonWindow {
 public:
  // `character` gives the character window (the balloon is placed above it).
  PlainBalloon(CycleState& state, const Settings& settings, std::function<HWND()> character,
               const bool* exiting);
  void ShowModal() override;

  // The window class and title tests look for.
  static constexpr const wchar_t* kClassName = L"PelimoPlainBalloon";

 private:
  CycleState& state_;
  const Settings& settings_;
  std::function<HWND()> character_;
  const bool* exiting_;
};

}  // namespace pelimo
