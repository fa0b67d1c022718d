/*
 * Implements Prompts with modal system message boxes, parented to the optional owner window and
 * brought to the foreground. The icon and the Japanese caption are chosen from the message kind.
 */
#include "ui/win32/message_prompts.h"

#include "platform/win32/wide.h"
#include "ui/win32/base/message_box.h"

namespace pelimo {
namespace {

UINT IconOf(MessageKind kind) {
  switch (kind) {
    case MessageKind::kWarning: return MB_ICONWARNING;
    case MessageKind::kError: return MB_ICONERROR;
    case MessageKind::kInformation: return MB_ICONINFORMATION;
    case MessageKind::kConfirmation: return MB_ICONQUESTION;
  }
  // Reached only for a value outside the enum's cases, which gets no icon.
  return 0;
}

}  // namespace

const wchar_t* PromptCaption(MessageKind kind) {
  switch (kind) {
    case MessageKind::kWarning: return L"警告";
    case MessageKind::kError: return L"エラー";
    case MessageKind::kInformation: return L"情報";
    case MessageKind::kConfirmation: return L"確認";
  }
  return L"";
}

void MessageBoxPrompts::Show(MessageKind kind, std::string_view text) {
  win32::ShowMessageBox(owner_, win32::ToWide(text), PromptCaption(kind), MB_OK | IconOf(kind) | MB_SETFOREGROUND);
}

bool MessageBoxPrompts::AskYesNo(std::string_view text) {
  // Any result other than IDYES counts as no.
  return win32::ShowMessageBox(owner_, win32::ToWide(text), PromptCaption(MessageKind::kConfirmation),
                               MB_YESNO | MB_ICONQUESTION | MB_SETFOREGROUND) == IDYES;
}

}  // namespace pelimo
