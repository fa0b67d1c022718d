// The real connections under the POP3 client: TCP, and TLS on top of it. One implementation
// per OS, each a whole file set: platform/posix (sockets, OpenSSL) and platform/win32
// (Winsock, SChannel).
#pragma once

#include <functional>
#include <memory>

#include "check/pop3/transport.h"

namespace pelimo::platform {

// Runs the UI thread's pending window messages. On Windows every wait of a connection made
// by the connector calls it whenever messages arrive, so the character and the balloon stay
// alive while a server is slow; a handler it runs may call pop3::Client::Abort(). Natively
// waits are plain and the pump is not used.
using WaitPump = std::function<void()>;

std::unique_ptr<pop3::Connector> MakeSocketConnector(WaitPump pump = {});

// True when TLS connections can be made (`SslAvailable`): OpenSSL is linked in natively;
// on Windows, SChannel answers.
bool TlsBackendAvailable();

}  // namespace pelimo::platform
