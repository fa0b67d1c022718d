#include "core/settings/pages/browser_proxy.h"

#include <gtest/gtest.h>

#include "fake_registry.h"

namespace pelimo {
namespace {

using Root = RegistryReader::Root;
using testing::FakeRegistry;

constexpr const char* kConnections =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings\\Connections";
constexpr const char* kInternetSettings =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";

// A "DefaultConnectionSettings" value as the system writes it: header, proxy text with its
// length, bypass list with its length, and a few bytes after.
std::string ConnectionSettings(std::string_view proxy, std::string_view bypass) {
  const auto le32 = [](std::size_t n) {
    std::string bytes;
    for (int i = 0; i < 4; ++i) bytes += static_cast<char>((n >> (8 * i)) & 0xFF);
    return bytes;
  };
  return le32(0x46) + le32(7) + le32(3) + le32(proxy.size()) + std::string(proxy) +
         le32(bypass.size()) + std::string(bypass) + le32(0) + std::string(32, '\0');
}

TEST(BrowserProxy, ProxyTexts) {
  struct Case {
    const char* text;
    const char* host;
    const char* port;
  } cases[] = {
      {"http=proxy.example.jp:8080;ftp=ftp.example.jp:21", "proxy.example.jp", "8080"},
      {"proxy.local:3128", "proxy.local", "3128"},
      {"ftp=ftp.example.jp:21", "", ""},
      {"https=secure.example:443;socks=s.example:1080", "", ""},
      // The last part read decides, also when it finds nothing.
      {"http=first.example:8080;second.example:9090", "second.example", "9090"},
      {"http=first.example:8080;nothing-here", "", ""},
      {"https=secure.example:443;http=plain.example:80", "plain.example", "80"},
      {" http= proxy-1.example:8000 ", "proxy-1.example", "8000"},
      {"HTTP=upper.example:80", "", ""},  // "http=" is looked for in lower case only
      {"http=long.example:1234567", "long.example", "12345"},
      {"http=10.0.0.1:8080", "10.0.0.1", "8080"},
      {"http=.dot.example:80", "dot.example", "80"},
      {"http=x:80", "", ""},  // one-letter names are not taken
      {"http=proxy.example:", "", ""},
      {"http=[::1]:8080", "", ""},
      {"", "", ""},
      {";;;", "", ""},
  };
  for (const auto& c : cases) {
    const ProxyAddress proxy = ProxyFromText(c.text);
    EXPECT_EQ(proxy.host, c.host) << c.text;
    EXPECT_EQ(proxy.port, c.port) << c.text;
  }
}

TEST(BrowserProxy, ConnectionSettingsTextEndsAtItsLength) {
  // The bypass list's length byte follows the text; '5' (53 bytes) must not join the port.
  const std::string bypass(53, 'b');
  EXPECT_EQ(ProxyTextFromConnectionSettings(ConnectionSettings("proxy:8080", bypass)),
            "proxy:8080");
  EXPECT_EQ(ProxyTextFromConnectionSettings(ConnectionSettings("", "<local>")), "");

  // A length past the data: the text runs to the first NUL.
  std::string data = ConnectionSettings("proxy:8080", "");
  data[12] = '\x7F';
  data.resize(16 + 10 + 5);
  EXPECT_EQ(ProxyTextFromConnectionSettings(data), "proxy:8080");
  // A NUL inside the counted text ends it.
  EXPECT_EQ(ProxyTextFromConnectionSettings(ConnectionSettings(std::string("ab:1\0cd:2", 9), "")),
            "ab:1");
  EXPECT_EQ(ProxyTextFromConnectionSettings(std::string(16, '\x01')), "");
  EXPECT_EQ(ProxyTextFromConnectionSettings(""), "");
}

TEST(BrowserProxy, ImportPrefersTheConnectionSettingsKey) {
  const std::string bypass(0x35, 'b');
  struct Case {
    const char* name;
    bool connectionsKey;
    std::string binary;  // "-" = no such value
    const char* proxyServer;  // nullptr = no Internet Settings key
    const char* host;
    const char* port;
  } cases[] = {
      {"binary value", true, ConnectionSettings("http=bin.example:8080;ftp=f.example:21", bypass),
       "text.example:3128", "bin.example", "8080"},
      {"no binary value", true, "-", "text.example:3128", "", ""},
      {"no connections key", false, "", "text.example:3128", "text.example", "3128"},
      {"nothing at all", false, "", nullptr, "", ""},
  };
  for (const auto& c : cases) {
    FakeRegistry registry;
    if (c.connectionsKey) {
      auto& key = registry.AddKey(Root::kCurrentUser, kConnections);
      if (c.binary != "-") key.binaries["DefaultConnectionSettings"] = c.binary;
    }
    if (c.proxyServer != nullptr) {
      registry.AddKey(Root::kCurrentUser, kInternetSettings).strings["ProxyServer"] = c.proxyServer;
    }
    const ProxyAddress proxy = ImportBrowserProxy(registry);
    EXPECT_EQ(proxy.host, c.host) << c.name;
    EXPECT_EQ(proxy.port, c.port) << c.name;
  }
}

}  // namespace
}  // namespace pelimo
