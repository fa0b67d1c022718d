// tests/fixtures/http/http-fixture.py driven from a test: a loopback web server (HTTP and
// HTTPS with a test CA) and a forwarding proxy, serving what the test puts into its site.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace pelimo::testing {

class HttpFixture {
 public:
  // Starts the servers in `dir` (made fresh). nullopt (and `why`) when they did not come up.
  static std::optional<HttpFixture> Start(const std::string& dir, std::string& why);
  // Stops them and removes `dir`.
  void Stop() const;

  // Serves `body` at `pathAndQuery` ("/Pelu.ini", "/t?x"); `meta` are the fixture's
  // "key=value" lines for it ("status=404", "length=none", ...). Replaces what was there.
  void Put(const std::string& pathAndQuery, const std::string& body,
           const std::vector<std::string>& meta = {}) const;
  // No longer served (a 404 page answers).
  void Remove(const std::string& pathAndQuery) const;

  // The request lines logged so far ("http GET /Pelu.ini ua=... cache=...").
  std::vector<std::string> Requests() const;
  void ClearRequests() const;

  std::string HttpBase() const { return "http://127.0.0.1:" + std::to_string(http); }
  std::string HttpsBase() const { return "https://localhost:" + std::to_string(https); }

  std::string dir;
  std::string caFile;
  int http = 0;
  int https = 0;
  int proxy = 0;
};

}  // namespace pelimo::testing
