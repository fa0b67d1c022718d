// The real HTTP client under the internet services: libcurl natively (platform/posix), WinInet
// on Windows (platform/win32).
#pragma once

#include <memory>
#include <string>

#include "net/http.h"

namespace pelimo::platform {

struct HttpClientOptions {
  // Natively: trust exactly the CA in this PEM file instead of the system's store (a server
  // with its own CA, like the tests' loopback server). Not used on Windows, which always
  // trusts the system store.
  std::string caFile;
};

std::unique_ptr<net::HttpClient> MakeHttpClient(const HttpClientOptions& options = {});

}  // namespace pelimo::platform
