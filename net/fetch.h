// FetchUrl: a whole web resource into memory, the way the update information, the notice and
// the time pages are read.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

#include "net/http.h"

namespace pelimo::net {

// Every request of the program introduces itself as this browser; some of the services
// answer other clients differently.
inline constexpr const char* kUserAgent = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1)";
inline constexpr int kFetchReceiveTimeoutMs = 10000;
// None of the small files read through FetchUrl comes near this; an answer that does is not
// the file asked for (or never ends) and is refused like a failed fetch.
inline constexpr std::size_t kFetchLimitBytes = 1024 * 1024;

// Nor does any of them take long: an answer still coming after this long, each piece within
// the receive time-out, never ends and is refused as well.
inline constexpr std::chrono::milliseconds kFetchTotalLimit{60000};

using SteadyNow = std::function<std::chrono::steady_clock::time_point()>;

// GET `url` with the user agent above, the proxy (blank host: none), the 10-second receive
// time-out and cache bypass. True when an answer came, whatever its status code: an error
// page is returned like any other body, and callers recognise it by its content. A body that
// broke off half-way is returned as far as it came. False when nothing could be opened or the
// body passed kFetchLimitBytes or was still coming after kFetchTotalLimit; `body` is then
// left empty. `now` replaces the steady clock (tests).
bool FetchUrl(HttpClient& http, std::string& body, const std::string& url,
              const std::string& proxyHost, int proxyPort, std::size_t limit = kFetchLimitBytes,
              const SteadyNow& now = {});

}  // namespace pelimo::net
