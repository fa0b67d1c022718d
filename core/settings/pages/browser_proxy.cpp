/*
 * Finds the current user's HTTP proxy in the registry and splits it into host and port.
 * ImportBrowserProxy prefers the binary connection settings, from which
 * ProxyTextFromConnectionSettings cuts the proxy text, and otherwise reads the ProxyServer string.
 * Either text then goes to ProxyFromText, which picks the parts that apply to HTTP and has
 * FirstHostAndPort find the first host:port in each.
 */
#include "core/settings/pages/browser_proxy.h"

#include <cstddef>
#include <cstdint>

namespace pelimo {
namespace {

constexpr std::string_view kConnectionsKey =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings\\Connections";
constexpr std::string_view kInternetSettingsKey =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";
constexpr std::size_t kConnectionSettingsMaxBytes = 4096;
constexpr std::size_t kConnectionSettingsHeader = 16;
constexpr std::size_t kMaxPortDigits = 5;

bool IsNameStart(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-';
}
bool IsNameChar(char c) { return IsNameStart(c) || c == '.'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string ProxyTextFromConnectionSettings(std::string_view data) {
  // Sixteen bytes or fewer hold only the header, so there is no text.
  if (data.size() <= kConnectionSettingsHeader) return {};
  std::string_view text = data.substr(kConnectionSettingsHeader);
  std::uint32_t length = 0;
  // Builds the little-endian length from bytes 12-15, with byte 15 shifted in first: bytes 0A 00
  // 00 00 give 10.
  for (int i = 3; i >= 0; --i) {
    length = length << 8 | static_cast<unsigned char>(data[kConnectionSettingsHeader - 4 + i]);
  }
  // A length beyond the data is ignored, which leaves the whole rest. Either way, the first NUL
  // ends the text.
  if (length <= text.size()) text = text.substr(0, length);
  return std::string(text.substr(0, text.find('\0')));
}

std::string FirstHostAndPort(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size()) {
    if (!IsNameStart(text[start])) {
      ++start;
      continue;
    }
    std::size_t end = start;
    while (end < text.size() && IsNameChar(text[end])) ++end;
    // Example: in "proxy:8080" the name "proxy" ends at the colon and a digit follows, so it
    // matches. "a:80" fails the two-character rule, and the scan moves past it and finds nothing.
    if (end - start >= 2 && end + 1 < text.size() && text[end] == ':' && IsDigit(text[end + 1])) {
      std::size_t digitsEnd = end + 1;
      while (digitsEnd < text.size() && IsDigit(text[digitsEnd]) &&
             digitsEnd - end <= kMaxPortDigits) {
        ++digitsEnd;
      }
      return std::string(text.substr(start, digitsEnd - start));
    }
    // A later start inside the same name ends at the same place with a shorter name, so it
    // cannot match either.
    start = end;
  }
  return {};
}

ProxyAddress ProxyFromText(std::string_view proxyText) {
  std::string found;
  for (;;) {
    const std::size_t semicolon = proxyText.find(';');
    const std::string_view part = proxyText.substr(0, semicolon);
    // For "http=a:80;ftp=b:21" only the first part is read. In "a:80;b" the bare last part is read
    // too and, holding no host:port, empties the find.
    if (part.find("http=") != std::string_view::npos ||
        part.find('=') == std::string_view::npos) {
      found = FirstHostAndPort(part);
    }
    if (semicolon == std::string_view::npos) break;
    proxyText.remove_prefix(semicolon + 1);
  }
  const std::size_t colon = found.find(':');
  if (colon == std::string::npos) return {};
  return {found.substr(0, colon), found.substr(colon + 1)};
}

ProxyAddress ImportBrowserProxy(RegistryReader& registry) {
  using Root = RegistryReader::Root;
  std::string proxyText;
  if (const auto settings = registry.ReadBinary(Root::kCurrentUser, kConnectionsKey,
                                                "DefaultConnectionSettings",
                                                kConnectionSettingsMaxBytes)) {
    proxyText = ProxyTextFromConnectionSettings(*settings);
  } else {
    proxyText = registry.ReadString(Root::kCurrentUser, kInternetSettingsKey, "ProxyServer")
                    .value_or(std::string());
  }
  return ProxyFromText(proxyText);
}

}  // namespace pelimo
