/*
 * Builds the user-facing Status for each way a connection attempt can fail. Each message is a
 * fixed lead-in, then a phrase chosen by the problem enum, then, where the caller supplies OS or
 * library text, that text passed through PrintableExcerpt.
 */
#include "check/pop3/connect_errors.h"

namespace pelimo::pop3 {

Status ConnectError(std::string_view host, int port, ConnectProblem problem,
                    std::string_view detail) {
  std::string text = "サーバーに接続できません(" + std::string(host) + ":" +
                     std::to_string(port) + "): ";
  switch (problem) {
    case ConnectProblem::kRefused: text += "接続を拒否されました"; break;
    case ConnectProblem::kUnreachable: text += "サーバーに到達できません"; break;
    case ConnectProblem::kNoAnswer: text += "応答がありません"; break;
    // Only kOther shows the detail text; for the three known problems the detail argument is
    // ignored.
    case ConnectProblem::kOther: text += PrintableExcerpt(detail); break;
  }
  // Only kNoAnswer is reported as kTimeout, so a caller can tell a timed-out attempt from a
  // refused or unreachable one; every other problem is kConnect.
  return {problem == ConnectProblem::kNoAnswer ? ErrorKind::kTimeout : ErrorKind::kConnect,
          text};
}

Status ResolveError(std::string_view host, std::string_view detail) {
  std::string text = "サーバー名が見つかりません: " + PrintableExcerpt(host);
  // Detail is optional here; an empty one adds no parentheses.
  if (!detail.empty()) text += " (" + PrintableExcerpt(detail) + ")";
  return {ErrorKind::kResolve, text};
}

Status CertificateError(CertificateProblem problem, std::string_view detail) {
  std::string text = "サーバー証明書を検証できません: ";
  switch (problem) {
    case CertificateProblem::kHostMismatch:
      text += "証明書のサーバー名が接続先と一致しません";
      break;
    case CertificateProblem::kUntrusted: text += "信頼された証明機関の証明書ではありません"; break;
    case CertificateProblem::kExpired: text += "証明書の有効期限が切れています"; break;
    case CertificateProblem::kNotYetValid: text += "証明書の有効期間がまだ始まっていません"; break;
    case CertificateProblem::kRevoked: text += "証明書は失効しています"; break;
    case CertificateProblem::kOther: text += "証明書に問題があります"; break;
  }
  // As in ResolveError, an empty detail leaves the message without the parenthesised part.
  if (!detail.empty()) text += " (" + PrintableExcerpt(detail) + ")";
  return {ErrorKind::kCertificate, text};
}

Status TlsError(std::string_view detail) {
  return {ErrorKind::kTls, "SSL/TLS の接続を確立できません: " + PrintableExcerpt(detail)};
}

}  // namespace pelimo::pop3
