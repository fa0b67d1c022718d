// HTTP over WinInet. With no proxy named, WinInet uses the user's own internet settings
// (the browser's proxy), which is what "no explicit proxy" means on Windows.
#include <windows.h>
#include <wininet.h>

#include <algorithm>

#include "core/text/ascii.h"
#include "platform/http_client.h"
#include "platform/win32/handles.h"
#include "platform/win32/wide.h"

namespace pelimo::platform {
namespace {

using net::HttpBodySink;
using net::HttpOutcome;
using net::HttpRequest;
using net::HttpResult;

// Lets the shared handle owner close WinInet handles, both sessions and requests, with
// InternetCloseHandle.
struct InternetHandleTraits {
  static HINTERNET None() { return nullptr; }
  static bool IsValid(HINTERNET h) { return h != nullptr; }
  static void Close(HINTERNET h) { ::InternetCloseHandle(h); }
};
using ScopedInternet = win32::UniqueHandle<HINTERNET, InternetHandleTraits>;

constexpr DWORD kReadBufferBytes = 10241;

// InternetOpenUrl also opens ftp: and file: addresses; only web addresses are ever asked for.
bool IsWebAddress(std::string_view url) {
  const auto starts = [&](std::string_view scheme) {
    return url.size() > scheme.size() && EqualsIgnoringAsciiCase(url.substr(0, scheme.size()), scheme);
  };
  return starts("http://") || starts("https://");
}

// Parses Content-Length as an unsigned decimal. Anything else gives nullopt: a sign, blanks, an
// empty value, text too long for the 32-character buffer, or a number that would wrap past
// UINT64_MAX. The sink is then told the size is unknown.
std::optional<std::uint64_t> ContentLength(HINTERNET request) {
  wchar_t text[32] = {};
  DWORD size = sizeof(text);
  if (!::HttpQueryInfoW(request, HTTP_QUERY_CONTENT_LENGTH, text, &size, nullptr)) return std::nullopt;
  std::uint64_t value = 0;
  bool any = false;
  for (const wchar_t* p = text; *p; ++p) {
    if (*p < L'0' || *p > L'9') return std::nullopt;
    // Checked before each digit is added, so the value is refused before the multiply could
    // overflow.
    if (value > (UINT64_MAX - 9) / 10) return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(*p - L'0');
    any = true;
  }
  return any ? std::optional<std::uint64_t>(value) : std::nullopt;
}

// Makes two calls: the first passes no buffer and only learns the size in bytes. The second fills
// a buffer one character larger, and its returned byte count, which leaves out the terminator,
// sets the final length. A failed second call gives an empty string.
std::string RawHeaders(HINTERNET request) {
  DWORD size = 0;
  ::HttpQueryInfoW(request, HTTP_QUERY_RAW_HEADERS_CRLF, nullptr, &size, nullptr);
  if (size == 0) return {};
  std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
  if (!::HttpQueryInfoW(request, HTTP_QUERY_RAW_HEADERS_CRLF, text.data(), &size, nullptr)) return {};
  text.resize(size / sizeof(wchar_t));
  return win32::ToUtf8(text);
}

class WinInetHttpClient final : public net::HttpClient {
 public:
  HttpResult Get(const HttpRequest& request, HttpBodySink* sink) override {
    HttpResult result;
    if (!IsWebAddress(request.url)) return result;
    const std::wstring agent = win32::ToWide(request.userAgent);
    const std::string proxyHost(TrimBlanks(request.proxyHost));
    // `response` is declared after `internet`, so it is destroyed first: on every return the
    // request handle closes before the session it was opened from.
    ScopedInternet internet;
    // A named proxy is passed as "host:port", e.g. "proxy.example" with port 8080 becomes
    // "proxy.example:8080". A blank or whitespace-only host falls back to the user's own settings.
    if (!proxyHost.empty()) {
      const std::wstring proxy = win32::ToWide(proxyHost + ":" + std::to_string(request.proxyPort));
      internet.reset(::InternetOpenW(agent.empty() ? nullptr : agent.c_str(), INTERNET_OPEN_TYPE_PROXY,
                                     proxy.c_str(), nullptr, 0));
    } else {
      internet.reset(::InternetOpenW(agent.empty() ? nullptr : agent.c_str(),
                                     INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
    }
    if (!internet) return result;
    // The same limit is set for connecting and for receiving; zero or less leaves WinInet's own
    // defaults.
    if (request.receiveTimeoutMs > 0) {
      DWORD timeout = static_cast<DWORD>(request.receiveTimeoutMs);
      ::InternetSetOptionW(internet.get(), INTERNET_OPTION_CONTROL_RECEIVE_TIMEOUT, &timeout, sizeof(timeout));
      ::InternetSetOptionW(internet.get(), INTERNET_OPTION_RECEIVE_TIMEOUT, &timeout, sizeof(timeout));
      ::InternetSetOptionW(internet.get(), INTERNET_OPTION_CONNECT_TIMEOUT, &timeout, sizeof(timeout));
    }
    // NO_UI keeps WinInet from showing any dialog. A reload bypasses the cache and does not store
    // the reply in it.
    DWORD flags = INTERNET_FLAG_NO_UI | INTERNET_FLAG_NO_COOKIES;
    if (request.reload) flags |= INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_PRAGMA_NOCACHE;
    const std::wstring url = win32::ToWide(request.url);
    ScopedInternet response(::InternetOpenUrlW(internet.get(), url.c_str(), nullptr, 0, flags, 0));
    if (!response) return result;

    DWORD status = 0;
    DWORD statusSize = sizeof(status);
    // If the status cannot be read as a number, result.status keeps its default.
    if (::HttpQueryInfoW(response.get(), HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status,
                         &statusSize, nullptr)) {
      result.status = static_cast<int>(status);
    }
    result.headers = RawHeaders(response.get());
    // For headers only, the body is never read; closing the handles on return drops it.
    if (request.headersOnly) {
      result.outcome = HttpOutcome::kComplete;
      return result;
    }
    // The sink learns the expected length, or nullopt when none parses, before any body data.
    if (sink) sink->Started(ContentLength(response.get()));
    std::string buffer(kReadBufferBytes, '\0');
    for (;;) {
      // A read waits until its whole buffer is filled; asking what has arrived first hands
      // every piece on as it comes, so a slow download still shows its progress.
      DWORD available = 0;
      if (!::InternetQueryDataAvailable(response.get(), &available, 0, 0)) {
        result.outcome = HttpOutcome::kBrokenOff;
        return result;
      }
      // Nothing left to read means the whole body has arrived.
      if (available == 0) break;
      DWORD read = 0;
      if (!::InternetReadFile(response.get(), buffer.data(), std::min(available, kReadBufferBytes), &read)) {
        result.outcome = HttpOutcome::kBrokenOff;
        return result;
      }
      if (read == 0) break;
      // A sink that returns false ends the download early, reported as kStopped rather than
      // kComplete.
      if (sink && !sink->Received(std::string_view(buffer.data(), read))) {
        result.outcome = HttpOutcome::kStopped;
        return result;
      }
    }
    result.outcome = HttpOutcome::kComplete;
    return result;
  }
};

}  // namespace

// The options are ignored; each request carries its own proxy and time-out.
std::unique_ptr<net::HttpClient> MakeHttpClient(const HttpClientOptions&) {
  return std::make_unique<WinInetHttpClient>();
}

}  // namespace pelimo::platform
