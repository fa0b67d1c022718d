// Message boxes and yes/no questions. Every box the program shows goes through this one
// interface, so that tests can answer questions and see what would have been shown.
#pragma once

#include <string_view>

namespace pelimo {

enum class MessageKind { kWarning, kError, kInformation, kConfirmation };

class Prompts {
 public:
  virtual ~Prompts() = default;
  // A box with the OK button.
  virtual void Show(MessageKind kind, std::string_view text) = 0;
  // A confirmation with Yes and No; anything but Yes counts as No.
  virtual bool AskYesNo(std::string_view text) = 0;
};

}  // namespace pelimo
