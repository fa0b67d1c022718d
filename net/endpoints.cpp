/*
 * Recognises addresses on placeholder hosts and builds the deployment's and the tests' endpoint
 * sets.
 */
#include "net/endpoints.h"

#include "core/text/ascii.h"

namespace pelimo::net {

bool IsPlaceholderAddress(std::string_view url) {
  const std::size_t scheme = url.find("://");
  if (scheme == std::string_view::npos) return false;
  std::string_view host = url.substr(scheme + 3);
  host = host.substr(0, host.find_first_of("/?#"));
  if (const std::size_t at = host.rfind('@'); at != std::string_view::npos) host.remove_prefix(at + 1);
  if (const std::size_t colon = host.rfind(':'); colon != std::string_view::npos) host = host.substr(0, colon);
  while (!host.empty() && host.back() == '.') host.remove_suffix(1);
  // "invalid" itself and every name under it (RFC 2606: never resolves).
  if (EqualsIgnoringAsciiCase(host, "invalid")) return true;
  constexpr std::string_view kReserved = ".invalid";
  return host.size() > kReserved.size() &&
         EqualsIgnoringAsciiCase(host.substr(host.size() - kReserved.size()), kReserved);
}

Endpoints DeploymentEndpoints() {
  return {kUpdatePrimaryUrl, kUpdateFallbackUrl, kJstCgiUrl, kPortalUrl, kTimePageUrl};
}

Endpoints LoopbackEndpointsForTests(std::string_view base) {
  const std::string b(base);
  // Order follows the Endpoints fields: updatePrimary, updateFallback, jstCgi, portal, timePage.
  return {b + "/Pelu.ini", b + "/fallback/Pelu.ini", b + "/cgi-bin/JST.cgi", b + "/",
          b + "/timezone.cgi?Hawaii-Aleutian/s/9/"};
}

}  // namespace pelimo::net
