#include "net/fetch.h"

#include "net/endpoints.h"

namespace pelimo::net {
namespace {

class BoundedSink final : public HttpBodySink {
 public:
  BoundedSink(std::string& body, std::size_t limit) : body_(body), limit_(limit) {}
  bool Received(std::string_view chunk) override {
    if (chunk.size() > limit_ - body_.size()) {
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
  bool overflow_ = false;
};

}  // namespace

bool FetchUrl(HttpClient& http, std::string& body, const std::string& url,
              const std::string& proxyHost, int proxyPort, std::size_t limit) {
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
  BoundedSink sink(received, limit);
  const HttpResult result = http.Get(request, &sink);
  if (result.outcome == HttpOutcome::kNotOpened || sink.overflow()) {
    body.clear();
    return false;
  }
  body = std::move(received);
  return true;
}

}  // namespace pelimo::net
