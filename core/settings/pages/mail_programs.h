// The mail programs registered with the system, offered in the six lists of the account tabs
// so that the user can pick one instead of browsing for its program file.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/settings/system.h"

namespace pelimo {

using FileExistsFunction = std::function<bool(const std::string& path)>;

// The names of the subkeys of HKLM\Software\Clients\Mail, in the registry's order; empty
// when the key cannot be opened.
std::vector<std::string> InstalledMailClients(RegistryReader& registry);

// The program file of a mail client, or empty when the client is not registered, its command
// names no program, or that file does not exist.
std::string MailClientPath(RegistryReader& registry, const FileExistsFunction& fileExists,
                           std::string_view client);

// What the six lists offer: every installed client whose program file exists, in the
// registry's order, except "Hotmail" in any letter case (a web mail without a program).
std::vector<std::string> OfferedMailClients(RegistryReader& registry,
                                            const FileExistsFunction& fileExists);

// The width of an opened list's drop-down part: the widest item text plus a margin, plus room
// for the scroll bar when the items do not all fit.
int MailListDropDownWidth(int widestItemText, std::size_t itemCount, std::size_t visibleItems,
                          int scrollBarWidth);

}  // namespace pelimo
