// TLS transport over a connected socket, with SChannel.
#pragma once

#include <memory>

#include "check/pop3/transport.h"
#include "platform/win32/pop3_socket_win32.h"

namespace pelimo::platform::win32 {

// Runs the TLS handshake on `socket` and, unless options.verify_certificate is false,
// checks the server certificate against the Windows trust store (or only the CAs of
// options.ca_file, for tests: Wine's chain engine does not see roots added at run time) and
// options.host. Protocols: TLS 1.2 for SSL_LV 1, TLS 1.0 to 1.2 for SSL_LV 0.
// Errors: kTls, kCertificate, kTimeout, kAborted.
pop3::Result<std::unique_ptr<pop3::Transport>> OpenTlsTransport(
    std::unique_ptr<Socket> socket, const pop3::ConnectOptions& options);

// True when the SChannel security package answers.
bool SchannelAvailable();

}  // namespace pelimo::platform::win32
