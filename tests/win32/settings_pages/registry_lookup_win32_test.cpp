// The proxy import and the mail-program lookup against Wine's real registry: keys written
// under HKCU and HKLM of the test prefix, removed again afterwards.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/files.h"
#include "core/settings/pages/browser_proxy.h"
#include "core/settings/pages/mail_programs.h"
#include "core/text/ascii.h"
#include "platform/win32/registry_win32.h"
#include "platform/win32/wide.h"
#include "tests/support/win32_registry.h"

namespace pelimo {
namespace {

using Root = RegistryReader::Root;

using test::TestKey;

// One key holds a REG_BINARY value and two subkeys, one of them with a non-ASCII name, to check
// binary reads, UTF-8 conversion of names and subkey enumeration.
TEST(Win32RegistryLookup, BinaryValuesAndSubkeyNames) {
  const std::wstring path = L"Software\\PelimoTests\\pages-" + std::to_wstring(::GetTickCount());
  TestKey key(HKEY_CURRENT_USER, path);
  ASSERT_TRUE(key.ok());
  // The bytes include a NUL, 0x7F and 0xFF, so the read must keep an embedded zero and high bytes
  // instead of stopping at a terminator.
  const char bytes[] = {'a', '\0', 'b', '\x7F', '\xFF'};
  key.Set(L"Bytes", REG_BINARY, bytes, sizeof bytes);
  TestKey first(HKEY_CURRENT_USER, path + L"\\メール");
  TestKey second(HKEY_CURRENT_USER, path + L"\\Zeta");

  win32::Win32RegistryReader registry;
  const std::string utf8 = win32::ToUtf8(path);
  // The last argument caps the bytes read: 4096 returns all 5, and 3 returns only the first 3.
  EXPECT_EQ(registry.ReadBinary(Root::kCurrentUser, utf8, "Bytes", 4096),
            std::string(bytes, sizeof bytes));
  EXPECT_EQ(registry.ReadBinary(Root::kCurrentUser, utf8, "Bytes", 3), std::string(bytes, 3));
  // A missing value gives an empty string, but a missing key gives nullopt.
  EXPECT_EQ(registry.ReadBinary(Root::kCurrentUser, utf8, "Missing", 4096), "");
  EXPECT_EQ(registry.ReadBinary(Root::kCurrentUser, utf8 + "\\NoSuchKey", "Bytes", 4096),
            std::nullopt);

  const auto names = registry.SubkeyNames(Root::kCurrentUser, utf8);
  ASSERT_TRUE(names);
  // The key name is new for this run, so only the two subkeys created above can be listed.
  EXPECT_EQ(names->size(), 2u);
  EXPECT_NE(std::find(names->begin(), names->end(), "メール"), names->end());
  EXPECT_NE(std::find(names->begin(), names->end(), "Zeta"), names->end());
  EXPECT_EQ(registry.SubkeyNames(Root::kCurrentUser, utf8 + "\\NoSuchKey"), std::nullopt);
}

TEST(Win32RegistryLookup, ImportsTheBrowserProxy) {
  const std::wstring settings = L"Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";
  // This writes to the real Internet Settings key of the test prefix.
  TestKey internet(HKEY_CURRENT_USER, settings);
  internet.SetString(L"ProxyServer", L"http=text.example:3128;ftp=f.example:21");
  win32::Win32RegistryReader registry;
  {
    // Without the Connections key the text value counts.
    const bool hadConnections = [&] {
      HKEY probe = nullptr;
      const bool open = ::RegOpenKeyExW(HKEY_CURRENT_USER, (settings + L"\\Connections").c_str(),
                                        0, KEY_READ, &probe) == ERROR_SUCCESS;
      if (open) ::RegCloseKey(probe);
      return open;
    }();
    if (!hadConnections) {
      const ProxyAddress proxy = ImportBrowserProxy(registry);
      EXPECT_EQ(proxy.host, "text.example");
      EXPECT_EQ(proxy.port, "3128");
    }
  }
  TestKey connections(HKEY_CURRENT_USER, settings + L"\\Connections");
  const std::string proxyText = "binary.example:8080";
  // The value is built as a fixed 12-byte header, then the proxy text with its length stored
  // before it.
  std::string value = std::string("\x46\0\0\0\x02\0\0\0\x03\0\0\0", 12);
  // The length field takes four bytes: proxyText.size(), which is 19, in the first byte and zeros
  // in the other three.
  value += static_cast<char>(proxyText.size());
  // After the text, a four-byte field holding 0x37 is followed by exactly 0x37 filler bytes, so
  // the reader has to find the proxy text inside a longer value.
  value += std::string(3, '\0') + proxyText + std::string("\x37\0\0\0", 4) + std::string(0x37, 'b');
  connections.Set(L"DefaultConnectionSettings", REG_BINARY, value.data(),
                  static_cast<DWORD>(value.size()));
  // With the binary value present, it wins over the ProxyServer text, which is still set.
  ProxyAddress proxy = ImportBrowserProxy(registry);
  EXPECT_EQ(proxy.host, "binary.example");
  EXPECT_EQ(proxy.port, "8080");

  // The Connections key without its value decides as well: nothing.
  connections.Remove(L"DefaultConnectionSettings");
  // The result is empty even though the ProxyServer text is still there.
  proxy = ImportBrowserProxy(registry);
  EXPECT_EQ(proxy.host, "");
  EXPECT_EQ(proxy.port, "");
}

// Two clients are registered under HKLM Clients\Mail. The command of one runs notepad from the
// Windows folder; the command of the other names a program that does not exist.
TEST(Win32RegistryLookup, FindsARegisteredMailProgram) {
  const std::wstring clients = L"Software\\Clients\\Mail";
  TestKey list(HKEY_LOCAL_MACHINE, clients);
  ASSERT_TRUE(list.ok());
  TestKey presentClient(HKEY_LOCAL_MACHINE, clients + L"\\PelimoTestMail");
  TestKey missingClient(HKEY_LOCAL_MACHINE, clients + L"\\PelimoTestGone");
  TestKey present(HKEY_LOCAL_MACHINE, clients + L"\\PelimoTestMail\\shell\\open\\command");
  // The command is quoted, carries arguments and is REG_EXPAND_SZ. MailClientPath must expand it
  // and drop the quotes and arguments, which the case-insensitive comparison below checks against
  // GetWindowsDirectoryW plus "\\system32\\notepad.exe".
  present.SetString(L"", L"\"%SystemRoot%\\system32\\notepad.exe\" /mail \"%1\"", REG_EXPAND_SZ);
  TestKey missing(HKEY_LOCAL_MACHINE, clients + L"\\PelimoTestGone\\shell\\open\\command");
  missing.SetString(L"", L"\"%SystemRoot%\\no-such-mailer.exe\" /mail");

  win32::Win32RegistryReader registry;
  const FileExistsFunction exists = [](const std::string& path) { return FileExists(path); };
  // InstalledMailClients lists both clients, whether or not their programs exist.
  const auto installed = InstalledMailClients(registry);
  EXPECT_NE(std::find(installed.begin(), installed.end(), "PelimoTestMail"), installed.end());
  EXPECT_NE(std::find(installed.begin(), installed.end(), "PelimoTestGone"), installed.end());

  const std::string path = MailClientPath(registry, exists, "PelimoTestMail");
  wchar_t windows[MAX_PATH];
  ASSERT_GT(::GetWindowsDirectoryW(windows, MAX_PATH), 0u);
  EXPECT_TRUE(EqualsIgnoringAsciiCase(path, win32::ToUtf8(windows) + "\\system32\\notepad.exe"))
      << path;
  // A client whose program is missing yields an empty path.
  EXPECT_EQ(MailClientPath(registry, exists, "PelimoTestGone"), "");

  // OfferedMailClients keeps only the clients whose program passes the exists check.
  const auto offered = OfferedMailClients(registry, exists);
  EXPECT_NE(std::find(offered.begin(), offered.end(), "PelimoTestMail"), offered.end());
  EXPECT_EQ(std::find(offered.begin(), offered.end(), "PelimoTestGone"), offered.end());
}

}  // namespace
}  // namespace pelimo
