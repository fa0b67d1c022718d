// Certificate checking can be switched off per account ("SSLVerify1" ... "SSLVerify6"); a file
// written before the setting existed must keep checking.
#include <gtest/gtest.h>

#include "core/settings/settings_file.h"
#include "core/text/cp932.h"
#include "tests/portable/settings/test_support.h"

namespace pelimo {
namespace {

// Answers each SettingsSystem query with a fixed value: an empty mailer path, one monitor and no
// file found.
class NoSystem : public SettingsSystem {
 public:
  std::string DefaultMailerPath() override { return {}; }
  int MonitorCount() override { return 1; }
  bool FileExists(const std::string&) override { return false; }
};

TEST(SslVerifySetting, ReadPerAccountWithCheckingAsTheDefault) {
  testing::TempFolder dir;
  // Only accounts 2 and 5 get numbered keys, 0 and 1, and every line ends in CRLF.
  dir.Write("Pelm.ini", Utf8ToCp932("[UserData]\r\nLeft=5\r\nVersion=178\r\n"
                                    "SSLVerify2=0\r\nSSLVerify5=1\r\nSSLVerify=0\r\n"));
  Settings s;
  NoSystem system;
  SystemFolders folders;
  folders.DataFolder = dir.path();
  Ini_Read(dir.file("Pelm.ini"), false, s, folders, system);
  // "SSLVerify" without a number is no key of account 1.
  const int expected[] = {1, 0, 1, 1, 1, 1};
  // Account 2 reads 0 and account 5 reads 1 from their keys, while accounts 1, 3, 4 and 6 have no
  // key and fall back to checking (1). expected is indexed n - 1 because accounts are numbered
  // from 1.
  for (int n = 1; n <= kAccountCount; ++n) EXPECT_EQ(s.Account(n).SSLVerify, expected[n - 1]) << n;
}

TEST(SslVerifySetting, WrittenRightAfterTheProtocolKeyAndReadBack) {
  testing::TempFolder dir;
  Settings s;
  // Only account 3 is switched off; every other account keeps the 1 that a new Settings holds,
  // which the second find checks for account 1.
  s.Account(3).SSLVerify = 0;
  ASSERT_TRUE(Ini_Write(dir.file("Pelm.ini"), s, 0, dir.path()).ok());
  const std::string text = dir.Read("Pelm.ini");
  // Each SSLVerify key must follow its account's SSL_LV key directly and come before the next
  // account's ID key.
  EXPECT_NE(text.find("SSL_LV3=1\r\nSSLVerify3=0\r\nID4="), std::string::npos) << text;
  EXPECT_NE(text.find("SSL_LV1=1\r\nSSLVerify1=1\r\nID2="), std::string::npos) << text;

  Settings back;
  NoSystem system;
  SystemFolders folders;
  folders.DataFolder = dir.path();
  Ini_Read(dir.file("Pelm.ini"), false, back, folders, system);
  EXPECT_EQ(back.Account(3).SSLVerify, 0);
  EXPECT_EQ(back.Account(1).SSLVerify, 1);
}

}  // namespace
}  // namespace pelimo
