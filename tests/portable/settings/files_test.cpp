/*
 * Tests the file helpers in a temporary folder. The atomic write goes through a temporary file at
 * AtomicWriteTempPath and replaces the target only when the write succeeds, so a failure leaves
 * the old content. Copy and rename refuse to replace an existing file. Removing a missing file
 * counts as done, and FileExists and RemoveFile do not treat a folder as a file.
 */
#include "core/files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/portable/settings/test_support.h"

namespace pelimo {
namespace {

using testing::TempFolder;

using testing::NativePath;

TEST(Files, AtomicWriteReplacesContentAndLeavesNoTemporaryFile) {
  TempFolder dir;
  // A Japanese name proves the path reaches the OS as UTF-8 / UTF-16, not the code page.
  const std::string path = dir.file("設定.ini");
  std::error_code error;
  ASSERT_TRUE(WriteFileAtomically(path, "first\r\n", error));
  // The embedded NUL shows that the content is written by its length, not as a C string.
  ASSERT_TRUE(WriteFileAtomically(path, std::string("se\0cond", 7), error)) << error.message();
  EXPECT_EQ(ReadWholeFile(path), std::string("se\0cond", 7));
  // After a successful write the temporary file must be gone.
  EXPECT_FALSE(std::filesystem::exists(NativePath(AtomicWriteTempPath(path))));
  EXPECT_TRUE(FileExists(path));
}

TEST(Files, FailedAtomicWriteKeepsTheOldFile) {
  TempFolder dir;
  const std::string path = dir.file("Pelm.ini");
  std::error_code error;
  ASSERT_TRUE(WriteFileAtomically(path, "old", error));
  // A folder where the temporary file has to go makes the write fail.
  std::filesystem::create_directory(NativePath(AtomicWriteTempPath(path)));
  // On failure the call sets error as well as returning false.
  EXPECT_FALSE(WriteFileAtomically(path, "new", error));
  EXPECT_TRUE(error);
  EXPECT_EQ(ReadWholeFile(path), "old");
}

TEST(Files, ReadOnlyFileIsNotReplaced) {
  TempFolder dir;
  const std::string path = dir.file("Pelm.ini");
  std::error_code error;
  ASSERT_TRUE(WriteFileAtomically(path, "old", error));
  const auto native = NativePath(path);
  // Removing every write bit makes the target read-only. The write must then refuse with
  // permission_denied instead of putting new content in place, and it must leave no temporary
  // file.
  std::filesystem::permissions(native, std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                                           std::filesystem::perms::others_write,
                               std::filesystem::perm_options::remove);
  EXPECT_FALSE(WriteFileAtomically(path, "new", error));
  EXPECT_EQ(error, std::make_error_code(std::errc::permission_denied));
  EXPECT_EQ(ReadWholeFile(path), "old");
  EXPECT_FALSE(std::filesystem::exists(NativePath(AtomicWriteTempPath(path))));
  // Giving the owner's write bit back lets the same write succeed, so the refusal came from the
  // permission alone.
  std::filesystem::permissions(native, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
  EXPECT_TRUE(WriteFileAtomically(path, "new", error)) << error.message();
  EXPECT_EQ(ReadWholeFile(path), "new");
}

TEST(Files, WriteIntoMissingFolderFails) {
  TempFolder dir;
  std::error_code error;
  // Missing folders on the path are not created, and reading the same path gives no value.
  EXPECT_FALSE(WriteFileAtomically(dir.file("no/such/file.txt"), "x", error));
  EXPECT_FALSE(ReadWholeFile(dir.file("no/such/file.txt")).has_value());
}

TEST(Files, CopyAndRenameNeverReplaceAnExistingFile) {
  TempFolder dir;
  dir.Write("a", "A");
  dir.Write("b", "B");
  // Both calls fail on an existing target, and b keeps its content.
  EXPECT_FALSE(CopyFileNoOverwrite(dir.file("a"), dir.file("b")));
  EXPECT_FALSE(RenameFile(dir.file("a"), dir.file("b")));
  EXPECT_EQ(dir.Read("b"), "B");

  EXPECT_TRUE(CopyFileNoOverwrite(dir.file("a"), dir.file("c")));
  EXPECT_EQ(dir.Read("c"), "A");
  EXPECT_TRUE(RenameFile(dir.file("c"), dir.file("d")));
  EXPECT_FALSE(FileExists(dir.file("c")));
  EXPECT_EQ(dir.Read("d"), "A");
}

TEST(Files, RemoveFileAndExistence) {
  TempFolder dir;
  dir.Write("x", "");
  EXPECT_TRUE(FileExists(dir.file("x")));
  EXPECT_TRUE(RemoveFile(dir.file("x")));
  EXPECT_FALSE(FileExists(dir.file("x")));
  // Removing a file that is already gone still reports success.
  EXPECT_TRUE(RemoveFile(dir.file("x")));  // already gone counts as removed
  std::filesystem::create_directory(NativePath(dir.file("folder")));
  // A folder does not count as an existing file, and RemoveFile reports failure for it.
  EXPECT_FALSE(FileExists(dir.file("folder")));
  EXPECT_FALSE(RemoveFile(dir.file("folder")));
}

}  // namespace
}  // namespace pelimo
