// HTTP over libcurl. "The system's own internet settings" are, natively, the usual proxy
// environment variables (http_proxy, https_proxy, no_proxy), which libcurl reads by itself.
#include <curl/curl.h>

#include <mutex>

#include "core/text/ascii.h"
#include "platform/http_client.h"

namespace pelimo::platform {
namespace {

using net::HttpBodySink;
using net::HttpOutcome;
using net::HttpRequest;
using net::HttpResult;

// Lets unique_ptr free the easy handle and the header list on every return path.
struct CurlDeleter {
  void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct SlistDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// Per-request state the callbacks reach through their user pointer; Get keeps it on its stack for
// the whole of curl_easy_perform.
struct Transfer {
  CURL* curl = nullptr;
  HttpBodySink* sink = nullptr;
  bool headersOnly = false;
  bool started = false;
  bool stoppedBySink = false;
  bool stoppedAfterHeaders = false;
  HttpResult result;

  // Reports the length to the sink at most once: lazily at the first body chunk or after the
  // transfer, when the final response's headers are in.
  void Start() {
    if (started) return;
    started = true;
    if (!sink) return;
    curl_off_t length = -1;
    // libcurl gives -1 when no Content-Length was sent; that becomes nullopt.
    if (curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK && length >= 0) {
      sink->Started(static_cast<std::uint64_t>(length));
    } else {
      sink->Started(std::nullopt);
    }
  }
};

// Each header line as it arrives; a new status line (after a redirect or a 100 Continue)
// starts the block afresh, so the block is the final response's.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto& t = *static_cast<Transfer*>(user);
  const std::string_view line(data, size * count);
  if (line.starts_with("HTTP/")) t.result.headers.clear();
  t.result.headers.append(line);
  return size * count;
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto& t = *static_cast<Transfer*>(user);
  // Returning a count other than the one given makes libcurl abort with a write error;
  // stoppedAfterHeaders lets Get count that abort as complete.
  if (t.headersOnly) {
    t.stoppedAfterHeaders = true;
    return 0;
  }
  t.Start();
  if (t.sink && !t.sink->Received(std::string_view(data, size * count))) {
    t.stoppedBySink = true;
    return 0;
  }
  return size * count;
}

class CurlHttpClient final : public net::HttpClient {
 public:
  // curl_global_init must not run concurrently or repeatedly, so all clients share this single
  // call.
  explicit CurlHttpClient(HttpClientOptions options) : options_(std::move(options)) {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  }

  HttpResult Get(const HttpRequest& request, HttpBodySink* sink) override {
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl) return {};
    Transfer t;
    t.curl = curl.get();
    t.sink = sink;
    t.headersOnly = request.headersOnly;
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // Only http and https are allowed, also for each of the at most five redirects followed.
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    if (!request.userAgent.empty()) curl_easy_setopt(c, CURLOPT_USERAGENT, request.userAgent.c_str());
    const std::string proxyHost(TrimBlanks(request.proxyHost));
    std::string proxy;
    if (!proxyHost.empty()) {
      // The host is trimmed first; host gw with port 8080 gives gw:8080, while a blank host leaves
      // libcurl's environment proxies in effect.
      proxy = proxyHost + ":" + std::to_string(request.proxyPort);
      curl_easy_setopt(c, CURLOPT_PROXY, proxy.c_str());
    }
    std::unique_ptr<curl_slist, SlistDeleter> headers;
    if (request.reload) {
      curl_slist* list = curl_slist_append(nullptr, "Cache-Control: no-cache");
      list = curl_slist_append(list, "Pragma: no-cache");
      // libcurl keeps only the pointer to this list, so it must outlive curl_easy_perform; the
      // unique_ptr holds it until Get returns.
      headers.reset(list);
      curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    }
    if (request.receiveTimeoutMs > 0) {
      // libcurl counts silence in whole seconds: under one byte a second for that long.
      const long seconds = std::max(1L, static_cast<long>((request.receiveTimeoutMs + 999) / 1000));
      // Rounded up: 10000 ms gives 10 s and 1500 ms gives 2 s of under one byte per second before
      // failing, while connecting keeps the exact milliseconds.
      curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.receiveTimeoutMs));
      curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
      curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, seconds);
    }
    if (!options_.caFile.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, options_.caFile.c_str());
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);

    const CURLcode code = curl_easy_perform(c);
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    t.result.status = static_cast<int>(status);
    if (code == CURLE_OK || t.stoppedAfterHeaders) {
      // An empty body never reaches OnBody, so Start runs here to give the sink the length even
      // then.
      if (!t.headersOnly) t.Start();
      t.result.outcome = HttpOutcome::kComplete;
    } else if (t.stoppedBySink) {
      t.result.outcome = HttpOutcome::kStopped;
    } else if (status != 0) {
      t.result.outcome = HttpOutcome::kBrokenOff;
    } else {
      t.result.outcome = HttpOutcome::kNotOpened;
      t.result.headers.clear();
    }
    return t.result;
  }

 private:
  HttpClientOptions options_;
};

}  // namespace

std::unique_ptr<net::HttpClient> MakeHttpClient(const HttpClientOptions& options) {
  return std::make_unique<CurlHttpClient>(options);
}

}  // namespace pelimo::platform
