/*
 * Fetches a URL into memory through HttpClient, with BoundedSink collecting the body and refusing
 * it past a byte limit or a total time. FetchUrl reads the sink's overflow flag after Get returns
 * to choose between handing over the body and clearing it.
 */
#include "net/fetch.h"

#include "net/endpoints.h"

namespace pelimo::net {
namespace {

class BoundedSink final : public HttpBodySink {
 public:
  BoundedSink(std::string& body, std::size_t limit, SteadyNow now)
      : body_(body), limit_(limit), now_(std::move(now)), start_(now_()) {}
  bool Received(std::string_view chunk) override {
    // Written as limit_ - body_.size() so no sum can overflow; body_ never grows past limit_, so
    // the subtraction cannot wrap. Time counts from the sink's construction.
    if (chunk.size() > limit_ - body_.size() || now_() - start_ > kFetchTotalLimit) {
      overflow_ = true;
      return false;
    }
    body_.append(chunk);
    return true;
  }
  bool overflow() const { return overflow_; }

 private:
  std::string& body_;
  std::size_t limit_;
  SteadyNow now_;
  std::chrono::steady_clock::time_point start_;
  bool overflow_ = false;
};

}  // namespace

bool FetchUrl(HttpClient& http, std::string& body, const std::string& url,
              const std::string& proxyHost, int proxyPort, std::size_t limit, const SteadyNow& now) {
  if (IsPlaceholderAddress(url)) {
    body.clear();
    return false;
  }
  HttpRequest request;
  request.url = url;
  request.userAgent = kUserAgent;
  request.proxyHost = proxyHost;
  request.proxyPort = proxyPort;
  request.reload = true;
  request.receiveTimeoutMs = kFetchReceiveTimeoutMs;
  std::string received;
  // An empty now falls back to the real steady clock.
  BoundedSink sink(received, limit, now ? now : SteadyNow([] { return std::chrono::steady_clock::now(); }));
  const HttpResult result = http.Get(request, &sink);
  if (result.outcome == HttpOutcome::kNotOpened || sink.overflow()) {
    body.clear();
    return false;
  }
  // The body is gathered in `received` and moved only on success, so a refused answer leaves no
  // partial bytes in `body`.
  body = std::move(received);
  return true;
}

}  // namespace pelimo::net
