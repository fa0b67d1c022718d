// The removal windows: the progress dialog 101, inside which removal runs, and the
// confirmation 111 for each file setup did not put there.
#pragma once

#include <windows.h>

#include "setup/win32/setup_services.h"

namespace pelimo::setup::win32 {

// Shows dialog 101, removes the installation and reports the result; returns when the user
// closes the dialog. True when nothing was left behind.
bool RunUninstaller(HINSTANCE instance, const SetupProduct& product, const SetupServices& services);

// Dialog 111 as the removal's question.
class DeleteConfirmDialog : public DeleteConfirmation {
 public:
  DeleteConfirmDialog(HINSTANCE instance, HWND owner) : instance_(instance), owner_(owner) {}
  DeleteAnswer Ask(const std::string& text) override;

 private:
  HINSTANCE instance_;
  HWND owner_;
};

// The caption of dialog 101.
std::wstring UninstallerCaption(const SetupInfo& info);

}  // namespace pelimo::setup::win32
