// What the program asks of the system besides files and sockets: is the internet there, and
// open a file, folder or web address with its default handler.
#pragma once

#include <memory>
#include <string>

#include "check/cycle/ports.h"

namespace pelimo::platform {

// Windows: the system's connected-state query (modem, LAN and proxy connections count).
// Elsewhere there is no such question; whoever runs a check wants it to run, so: connected.
std::unique_ptr<ConnectionQuery> MakeSystemConnectionQuery();

// Opens `target` with its default handler (the shell's "open"), with `parameters` for a
// program. False when the system refused. Natively there is no shell to ask: false.
bool OpenWithShell(const std::string& target, const std::string& parameters = {});

}  // namespace pelimo::platform
