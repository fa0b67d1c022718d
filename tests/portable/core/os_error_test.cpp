// The OS's reason for a failed file operation, as the user reads it in the error log.
#include "platform/os_error.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace pelimo {
namespace {

// The C runtime reports file failures as errno values on both systems: each common one has
// our own words, with its number for whoever reads the log.
TEST(OsErrorText, CommonErrnoValuesInOurWords) {
  struct Case {
    std::errc error;
    const char* words;
  } cases[] = {
      {std::errc::permission_denied, "アクセスが拒否されました"},
      {std::errc::no_such_file_or_directory, "ファイルまたはフォルダーが見つかりません"},
      {std::errc::no_space_on_device, "ディスクの空き領域が足りません"},
      {std::errc::read_only_file_system, "書き込みが禁止されたドライブです"},
      {std::errc::is_a_directory, "同じ名前のフォルダーがあります"},
      {std::errc::device_or_resource_busy, "ほかのプログラムが使用中です"},
      {std::errc::filename_too_long, "ファイル名が長すぎます"},
  };
  for (const auto& c : cases) {
    const std::error_code error = std::make_error_code(c.error);
    EXPECT_EQ(OsErrorText(error),
              std::string(c.words) + " (errno " + std::to_string(error.value()) + ")");
  }
  EXPECT_EQ(OsErrorText({}), "原因は報告されていません");
}

TEST(OsErrorText, AnErrnoWithoutOurWordsStillSaysWhichOne) {
  const std::error_code error(EPROTO, std::generic_category());
  const std::string text = OsErrorText(error);
  EXPECT_NE(text.find("(errno " + std::to_string(EPROTO) + ")"), std::string::npos) << text;
  EXPECT_GT(text.size(), std::string(" (errno 71)").size()) << text;
}

TEST(OsErrorText, TheLastCLibraryErrorIsErrno) {
  errno = ENOSPC;
  EXPECT_EQ(LastCLibraryError(), std::make_error_code(std::errc::no_space_on_device));
}

}  // namespace
}  // namespace pelimo
