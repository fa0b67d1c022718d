/*
 * Shows setup's prompts as Windows message boxes, owned by the window last given to SetOwner (none
 * until then) and captioned with the product title passed to the constructor.
 */
#include "setup/win32/message_boxes.h"

#include "platform/win32/wide.h"
#include "ui/win32/base/message_box.h"

namespace pelimo::setup::win32 {

using pelimo::win32::ToWide;

void SetupMessageBoxes::Show(MessageKind kind, std::string_view text) {
  // A kind not listed in the switch keeps the error icon.
  UINT icon = MB_ICONERROR;
  switch (kind) {
    case MessageKind::kWarning: icon = MB_ICONWARNING; break;
    case MessageKind::kError: icon = MB_ICONERROR; break;
    case MessageKind::kInformation: icon = MB_ICONINFORMATION; break;
    case MessageKind::kConfirmation: icon = MB_ICONQUESTION; break;
  }
  pelimo::win32::ShowMessageBox(owner_, ToWide(text), ToWide(caption_), MB_OK | icon);
}

bool SetupMessageBoxes::AskYesNo(std::string_view text) {
  // Any answer but Yes counts as no.
  return pelimo::win32::ShowMessageBox(owner_, ToWide(text), ToWide(caption_), MB_YESNO | MB_ICONQUESTION) == IDYES;
}

}  // namespace pelimo::setup::win32
