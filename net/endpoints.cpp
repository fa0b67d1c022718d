#include "net/endpoints.h"

namespace pelimo::net {

Endpoints DeploymentEndpoints() {
  return {kUpdatePrimaryUrl, kUpdateFallbackUrl, kJstCgiUrl, kPortalUrl, kTimePageUrl};
}

Endpoints LoopbackEndpointsForTests(std::string_view base) {
  const std::string b(base);
  return {b + "/Pelu.ini", b + "/fallback/Pelu.ini", b + "/cgi-bin/JST.cgi", b + "/",
          b + "/timezone.cgi?Hawaii-Aleutian/s/9/"};
}

}  // namespace pelimo::net
