// The program's words for failures of a connection attempt, shared by every platform's
// connector so that a user reads the same text on Windows and in the command-line checker.
#pragma once

#include <string>
#include <string_view>

#include "check/pop3/status.h"

namespace pelimo::pop3 {

enum class ConnectProblem {
  kRefused,      // nothing listens on the port
  kUnreachable,  // no route to the host or network
  kNoAnswer,     // the attempt timed out
  kOther,
};

// "サーバーに接続できません(host:port): <problem>"; `detail` (the OS's text) is added for kOther.
Status ConnectError(std::string_view host, int port, ConnectProblem problem,
                    std::string_view detail = {});

// "サーバー名が見つかりません: host".
Status ResolveError(std::string_view host, std::string_view detail = {});

enum class CertificateProblem {
  kHostMismatch,  // valid certificate, but for another name
  kUntrusted,     // no chain to a trusted root (self-signed, unknown CA)
  kExpired,
  kNotYetValid,
  kRevoked,
  kOther,
};

// "サーバー証明書を検証できません: <problem> (<detail>)".
Status CertificateError(CertificateProblem problem, std::string_view detail);

// "SSL/TLS の接続を確立できません: <detail>".
Status TlsError(std::string_view detail);

}  // namespace pelimo::pop3
