// The install wizard: a property sheet in wizard mode without a Back button, with the folder
// page (100), the shortcut page (107, left out for a resident product) and the copying page
// (103). The decisions are setup/install.h's; the pages only show them.
#pragma once

#include <windows.h>

#include "setup/win32/setup_services.h"

namespace pelimo::setup::win32 {

// Runs the wizard to its end; `product.place.installFolder` comes in as the proposal and
// leaves as the folder used. True when the wizard was finished (not cancelled).
bool RunInstallWizard(HINSTANCE instance, SetupProduct& product, const SetupServices& services);

// The wizard's caption.
std::wstring WizardCaption(const SetupInfo& info);

}  // namespace pelimo::setup::win32
