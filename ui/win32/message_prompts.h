// Real message boxes for the Prompts interface.
#pragma once

#include <windows.h>

#include "core/app/prompts.h"

namespace pelimo {

class MessageBoxPrompts : public Prompts {
 public:
  explicit MessageBoxPrompts(HWND owner = nullptr) : owner_(owner) {}
  void SetOwner(HWND owner) { owner_ = owner; }
  void Show(MessageKind kind, std::string_view text) override;
  bool AskYesNo(std::string_view text) override;

 private:
  HWND owner_;
};

// The caption each kind of box carries. Never "Pelimo": that title marks the main window,
// which a second start and the setup program look for.
const wchar_t* PromptCaption(MessageKind kind);

}  // namespace pelimo
