// TLS transport over a connected socket, with OpenSSL.
#pragma once

#include <memory>

#include "check/pop3/transport.h"
#include "platform/posix/pop3_socket_posix.h"

namespace pelimo::platform::posix {

// Runs the TLS handshake on `socket` and checks the server certificate unless
// options.verifyCertificate is false: against options.caFile when given (tests), else the
// system trust store, and against options.host. Protocols: TLS 1.2 and newer for SSL_LV 1,
// TLS 1.0 and newer for SSL_LV 0. Errors: kTls, kCertificate, kTimeout.
pop3::Result<std::unique_ptr<pop3::Transport>> OpenTlsTransport(
    Socket socket, const pop3::ConnectOptions& options);

}  // namespace pelimo::platform::posix
