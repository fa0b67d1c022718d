// The proxy page's import of the HTTP proxy that the system's browser settings name, so the
// user need not type it. Only the registry's texts are needed: where there is no registry,
// nothing is found and both fields are emptied.
#pragma once

#include <string>
#include <string_view>

#include "core/settings/system.h"

namespace pelimo {

struct ProxyAddress {
  std::string host;
  std::string port;
};

// The proxy text of the binary "DefaultConnectionSettings" value:
//
//   bytes 0-11   version, change counter, flags
//   bytes 12-15  length L of the proxy text (little-endian)
//   bytes 16-    the proxy text, then the bypass list and more, each after its own length
//
// The text is the L bytes after the header, or, when L does not fit in the data, everything up
// to the first NUL; a NUL always ends it. The length matters: the byte after the text is the
// bypass list's length, and as a digit it would lengthen the port.
std::string ProxyTextFromConnectionSettings(std::string_view data);

// The first "host:port" of a text: a name of letters, digits, "_", "-" and "." (at least two
// characters, the first no "."), a colon and one to five digits (a sixth digit is left out).
// Empty when there is none.
std::string FirstHostAndPort(std::string_view text);

// Host and port of a proxy text such as "http=proxy:8080;ftp=other:21" or "proxy:8080". The
// parts between ";" that name "http=" or hold no "=" at all are read in order, and the last
// one read decides (it may also empty an earlier find). Both are empty when nothing is found.
ProxyAddress ProxyFromText(std::string_view proxyText);

// The proxy of the current user's browser settings: the binary connection settings when their
// key exists, else the "ProxyServer" text. Every failure gives empty texts; nothing is shown.
ProxyAddress ImportBrowserProxy(RegistryReader& registry);

}  // namespace pelimo
