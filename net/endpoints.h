// Where the internet services go: the maker's update information (and its copy on a
// download site), the three time sources and the maker's web site with its notice page.
// All https.
//
// PLACEHOLDER ADDRESSES: the maker's real hosts are not known yet. Every host below ends in
// ".invalid" and must be replaced by the deployment's real one before a release; the paths
// are the ones the services are published under and stay as they are. Until then nothing is
// ever sent anywhere: an address on a ".invalid" host is never opened (IsPlaceholderAddress),
// so a build with the placeholders asks no resolver and no server.
#pragma once

#include <string>
#include <string_view>

namespace pelimo::net {

struct Endpoints {
  std::string updatePrimary;   // the maker's server, "/Pelu.ini"
  std::string updateFallback;  // the copy on a software download site
  std::string jstCgi;          // Japan Standard Time CGI, "/cgi-bin/JST.cgi"
  std::string portal;          // a large portal's home page, read for its Date header
  std::string timePage;        // a public time page
};

// PLACEHOLDER hosts (see above).
inline constexpr const char* kUpdatePrimaryUrl = "https://pelimo.invalid/Pelu.ini";
inline constexpr const char* kUpdateFallbackUrl = "https://download-site.invalid/authors/pelimo/Pelu.ini";
inline constexpr const char* kJstCgiUrl = "https://jst-time.invalid/cgi-bin/JST.cgi";
inline constexpr const char* kPortalUrl = "https://portal.invalid/";
inline constexpr const char* kTimePageUrl = "https://time-page.invalid/timezone.cgi?Hawaii-Aleutian/s/9/";
// The maker's web site, shown in the version dialog.
inline constexpr const char* kWebSiteUrl = "https://pelimo.invalid/";
// The maker's notice page on the same site, opened by the "BBS" link under a notice.
inline constexpr const char* kNoticeBoardUrl = "https://pelimo.invalid/osirase.html";

// True for an address on a placeholder (".invalid") host, which is never opened.
bool IsPlaceholderAddress(std::string_view url);

// The deployment's endpoints: the constants above.
Endpoints DeploymentEndpoints();

// FOR TESTS ONLY: the same paths on one loopback server, e.g. "http://127.0.0.1:8080" gives
// "http://127.0.0.1:8080/Pelu.ini", ".../fallback/Pelu.ini", ".../cgi-bin/JST.cgi", ".../",
// ".../timezone.cgi?Hawaii-Aleutian/s/9/". Nothing in the program calls it; a test hands the
// result to the code under test in place of DeploymentEndpoints().
Endpoints LoopbackEndpointsForTests(std::string_view base);

}  // namespace pelimo::net
