// TLS transport over a connected socket, with SChannel.
#pragma once

#include <functional>
#include <memory>

#ifndef SECURITY_WIN32
#define SECURITY_WIN32
#endif
// The newer credentials structure (SCH_CREDENTIALS) sits behind this switch.
#ifndef SCHANNEL_USE_BLACKLISTS
#define SCHANNEL_USE_BLACKLISTS
#endif
#include <windows.h>
#include <subauth.h>
#include <sspi.h>
#include <schannel.h>

#include "check/pop3/transport.h"
#include "platform/win32/pop3_socket_win32.h"

namespace pelimo::platform::win32 {

// Runs the TLS handshake on `socket` and, unless options.verifyCertificate is false,
// checks the server certificate against the Windows trust store (or only the CAs of
// options.caFile, for tests: Wine's chain engine does not see roots added at run time) and
// options.host. Protocols: TLS 1.2 and 1.3 for SSL_LV 1, TLS 1.0 to 1.3 for SSL_LV 0, as far
// as the system offers them (TLS 1.3 only through the newer credentials structure).
// Errors: kTls, kCertificate, kTimeout, kAborted.
pop3::Result<std::unique_ptr<pop3::Transport>> OpenTlsTransport(
    std::unique_ptr<Socket> socket, const pop3::ConnectOptions& options);

// Which credentials structure the system took.
enum class CredentialsKind {
  kSchCredentials,  // SCH_CREDENTIALS: protocols given as those disabled, TLS 1.3 possible
  kSchannelCred,    // SCHANNEL_CRED: protocols given as those enabled, TLS 1.2 at most
};

// AcquireCredentialsHandleW with the outbound SChannel package, given the credentials
// structure (SCH_CREDENTIALS or SCHANNEL_CRED). Replaceable so that a test can refuse the
// newer structure the way a system without it does.
using AcquireSchannelCredentials = std::function<SECURITY_STATUS(void* authData, CredHandle* out)>;
AcquireSchannelCredentials SystemAcquire();

struct AcquiredCredentials {
  SECURITY_STATUS status = SEC_E_INTERNAL_ERROR;  // SEC_E_OK: `out` holds a handle
  CredentialsKind kind = CredentialsKind::kSchannelCred;
};

// Asks for client credentials for SSL_LV: the newer structure first; when the system refuses
// it (Windows before 10 1809, Wine), the older structure with today's protocol choice. SSL 2
// and 3 are never allowed; SSL_LV 1 (and anything but 0) leaves out TLS 1.0 and 1.1 too.
AcquiredCredentials AcquireClientCredentials(int sslLv, const AcquireSchannelCredentials& acquire,
                                             CredHandle* out);

// True when the SChannel security package answers.
bool SchannelAvailable();

}  // namespace pelimo::platform::win32
