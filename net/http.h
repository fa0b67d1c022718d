// The HTTP client the internet services talk through: one GET of one resource, handed over
// chunk by chunk. platform/posix implements it with libcurl, platform/win32 with WinInet;
// tests use the real one against a loopback server.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pelimo::net {

struct HttpRequest {
  std::string url;
  // Empty: no User-Agent header.
  std::string userAgent;
  // Blank (after trimming): the system's own internet settings; otherwise every request goes
  // through "host:port".
  std::string proxyHost;
  int proxyPort = 0;
  // Always fetched from the origin, never from a cache on the way.
  bool reload = true;
  // Longest silence while receiving; 0 leaves the client's own default.
  int receiveTimeoutMs = 0;
  // Only the response's header block is wanted; the body is not read.
  bool headersOnly = false;
};

// Receives the body as it arrives.
class HttpBodySink {
 public:
  virtual ~HttpBodySink() = default;
  // Once, before the first chunk: the Content-Length when the response has one.
  virtual void Started(std::optional<std::uint64_t> contentLength) { (void)contentLength; }
  // False stops the transfer (the caller cancelled or has had enough).
  virtual bool Received(std::string_view chunk) = 0;
};

enum class HttpOutcome {
  kNotOpened,  // no connection, no answer at all (name, refusal, time-out before the header)
  kComplete,   // the whole body arrived (whatever the status code)
  kBrokenOff,  // the answer began but stopped half-way (time-out, connection cut)
  kStopped,    // the sink said stop
};

struct HttpResult {
  HttpOutcome outcome = HttpOutcome::kNotOpened;
  int status = 0;
  // The raw header block of the final response: status line and header lines, each ended by
  // CR LF, and the empty line that ends the block.
  std::string headers;
};

class HttpClient {
 public:
  virtual ~HttpClient() = default;
  // `sink` may be null with headersOnly.
  virtual HttpResult Get(const HttpRequest& request, HttpBodySink* sink) = 0;
};

}  // namespace pelimo::net
