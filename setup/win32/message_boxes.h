// Setup's message boxes: owned by the window on screen and captioned with the product's
// title, so they come up in front of the wizard and say whose setup asks.
#pragma once

#include <windows.h>

#include <string>

#include "core/app/prompts.h"

namespace pelimo::setup::win32 {

class SetupMessageBoxes : public Prompts {
 public:
  explicit SetupMessageBoxes(std::string caption) : caption_(std::move(caption)) {}
  void SetOwner(HWND owner) { owner_ = owner; }
  void Show(MessageKind kind, std::string_view text) override;
  bool AskYesNo(std::string_view text) override;

 private:
  std::string caption_;
  HWND owner_ = nullptr;
};

}  // namespace pelimo::setup::win32
