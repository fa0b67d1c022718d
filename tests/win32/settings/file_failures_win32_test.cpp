// Failed reads and saves of the data files on Windows say why, with the OS's reason.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "core/lists/list_file.h"
#include "core/settings/settings_file.h"
#include "platform/os_error.h"
#include "platform/win32/wide.h"
#include "tests/portable/settings/test_support.h"

namespace pelimo {
namespace {

using testing::FakeSettingsSystem;
using testing::TempFolder;

TEST(OsErrorTextWin32, SystemErrorCodesInOurWords) {
  struct Case {
    DWORD code;
    const char* words;
  } cases[] = {
      {ERROR_ACCESS_DENIED, "アクセスが拒否されました (エラー 5)"},
      {ERROR_SHARING_VIOLATION, "ほかのプログラムが使用中です (エラー 32)"},
      {ERROR_DISK_FULL, "ディスクの空き領域が足りません (エラー 112)"},
      {ERROR_FILE_NOT_FOUND, "ファイルまたはフォルダーが見つかりません (エラー 2)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(OsErrorText(std::error_code(static_cast<int>(c.code), std::system_category())),
              c.words);
  }
  // Without words of ours: the system's own description and the number.
  const std::string other =
      OsErrorText(std::error_code(ERROR_BAD_NETPATH, std::system_category()));
  EXPECT_NE(other.find("(エラー 53)"), std::string::npos) << other;
  EXPECT_GT(other.size(), std::string(" (エラー 53)").size()) << other;

  // The socket and TLS code report through the same helper: Winsock codes are decimal, the
  // HRESULT-style statuses of SSPI and the certificate checks hex, as their documentation lists them.
  const struct {
    long code;
    const char* number;
  } numbered[] = {
      {10061, "(エラー 10061)"},  // WSAECONNREFUSED
      {static_cast<long>(0x80090325), "(エラー 0x80090325)"},  // SEC_E_UNTRUSTED_ROOT
      {static_cast<long>(0x800B0101), "(エラー 0x800B0101)"},  // CERT_E_EXPIRED
  };
  for (const auto& c : numbered) {
    const std::string text = OsErrorText(SystemError(c.code));
    EXPECT_NE(text.find(c.number), std::string::npos) << text;
    EXPECT_EQ(text.find("-"), std::string::npos) << text;
  }
}

// Another program holds the file open without sharing (an editor, a backup tool).
class LockedFile {
 public:
  explicit LockedFile(const std::string& path)
      : handle_(CreateFileW(win32::ToWide(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr)) {}
  ~LockedFile() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  bool locked() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

TEST(FileFailuresWin32, ALockedSettingsFileIsNotReplacedByDefaults) {
  TempFolder dir;
  const std::string user = "[UserData]\r\nHost=pop.example.jp\r\nLeft=3\r\nVersion=178\r\n";
  dir.Write("Pelm.ini", user);
  const std::string ini = dir.file("Pelm.ini");
  FakeSettingsSystem system;
  SystemFolders folders;
  folders.DataFolder = dir.path();
  Settings settings;
  {
    LockedFile lock(ini);
    ASSERT_TRUE(lock.locked());
    const SettingsLoadResult loaded = Ini_Read(ini, true, settings, folders, system);
    EXPECT_TRUE(settings.fileUnreadable);
    EXPECT_EQ(settings.Account(1).Host, "");
    ASSERT_EQ(loaded.warnings.size(), 1u);
    EXPECT_EQ(loaded.warnings[0].rfind(ini + " を読み込めません（開く: ", 0), 0u)
        << loaded.warnings[0];
  }
  EXPECT_EQ(Ini_Write(ini, settings, 0, dir.path()).kind(), FileErrorKind::kRefused);
  EXPECT_EQ(dir.Read("Pelm.ini"), user);
}

// A failed save names the file, the step and the system's reason. Here another program
// reads the settings file and shares it for reading only: it can be read, but not replaced.
TEST(FileFailuresWin32, AFailedSaveNamesTheFileTheStepAndTheOsReason) {
  TempFolder dir;
  dir.Write("Pelm.ini", "[UserData]\r\nLeft=1\r\n");
  const std::string ini = dir.file("Pelm.ini");
  FileStatus saved;
  {
    const HANDLE reader = CreateFileW(win32::ToWide(ini).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    saved = Ini_Write(ini, Settings(), 0, dir.path());
    CloseHandle(reader);
  }
  EXPECT_EQ(saved.kind(), FileErrorKind::kUnwritable);
  // The C runtime reports the sharing conflict as "access denied" (EACCES).
  EXPECT_EQ(saved.reason(), ini + " に書き込めません（置き換え: " +
                                OsErrorText(std::make_error_code(std::errc::permission_denied)) +
                                "）");
  EXPECT_EQ(dir.Read("Pelm.ini"), "[UserData]\r\nLeft=1\r\n");
  EXPECT_FALSE(FileExists(AtomicWriteTempPath(ini)));
}

TEST(FileFailuresWin32, ALockedListIsNotSavedOver) {
  TempFolder dir;
  dir.Write("Meiwaku.lst", "spam\r\n");
  LockedFile lock(dir.file("Meiwaku.lst"));
  ASSERT_TRUE(lock.locked());
  EXPECT_EQ(ReadListFile(dir.path(), kMeiwakuListFile).status().kind(), FileErrorKind::kUnreadable);
  const FileStatus saved = SaveListFile(dir.path(), kMeiwakuListFile, {});
  EXPECT_EQ(saved.kind(), FileErrorKind::kRefused);
  EXPECT_EQ(saved.reason().rfind(dir.file("Meiwaku.lst") + " を読み込めません（開く: ", 0), 0u)
      << saved.reason();
}

}  // namespace
}  // namespace pelimo
