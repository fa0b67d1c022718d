// TAquesTalk against stand-ins of the speech library built by this test's build.
#include <gtest/gtest.h>

#include "core/files.h"
#include "core/text/cp932.h"
#include "support.h"
#include "platform/win32/aques_talk.h"
#include "platform/win32/wide.h"

namespace pelimo {
namespace {

std::string Hex(const std::string& bytes) {
  std::string out;
  char byte[4];
  for (unsigned char c : bytes) {
    std::snprintf(byte, sizeof byte, "%02X", c);
    out += byte;
  }
  return out;
}

class SpeechTest : public ::testing::Test {
 protected:
  // Each test gets its own temporary folder, named after the test, with prog, system and current
  // subfolders to place the library in.
  SpeechTest() : root_(::testing::UnitTest::GetInstance()->current_test_info()->name()) {
    for (const char* name : {"prog", "system", "current"}) {
      CreateDirectoryW(win32::ToWide(root_.path() + name).c_str(), nullptr);
    }
    log_ = root_.path() + "calls.txt";
    SetEnvironmentVariableW(L"PELIMO_SPEECH_LOG", win32::ToWide(log_).c_str());
  }
  ~SpeechTest() override { SetEnvironmentVariableW(L"PELIMO_SPEECH_LOG", nullptr); }

  void Put(const std::string& variant, const std::string& folder) {
    ASSERT_TRUE(CopyFileNoOverwrite(test::BuiltFile("tests/aques_" + variant + "/AquesTalkDa.dll"),
                                    root_.path() + folder + "\\AquesTalkDa.dll"));
  }
  // The search list handed to TAquesTalk: prog before system, and the current folder not at all.
  std::vector<std::string> Folders() const { return {root_.path() + "prog\\", root_.path() + "system\\"}; }
  std::string Calls() const { return test::ReadFile(log_); }

  test::TempFolder root_;
  std::string log_;
};

TEST_F(SpeechTest, PhrasesReachTheLibraryInShiftJisWithTheEnginesNotation) {
  Put("full", "system");
  // The notation the test expects the engine to be given: the space becomes a slash, the caret an
  // apostrophe and は is written わ, all converted to Shift JIS.
  const std::string expected = Hex(Utf8ToCp932("めーるわ/ありま'せん。"));
  {
    TAquesTalk speech(Folders());
    ASSERT_TRUE(speech.Available());
    EXPECT_EQ(speech.LoadedFrom(), root_.path() + "system\\AquesTalkDa.dll");
    EXPECT_EQ(speech.Speak("めーるは ありま^せん。"), 0);
    EXPECT_EQ(speech.SpeakSync("めーるは ありま^せん。"), 0);
    EXPECT_EQ(speech.SpeakSync("!bad"), 105) << "the engine's code comes back unchanged";
    EXPECT_EQ(TAquesTalk::ErrorText(105), "音声記号列に未定義の読み記号が指定されました。");
  }
  EXPECT_EQ(Calls(), "Create\n"
                     "Play 4660 " + expected + " 100 0 0 0\n"
                     "PlaySync " + expected + " 100\n"
                     "PlaySync 21626164 100\n"
                     "Release 4660\n");
}

TEST_F(SpeechTest, TheProgramFolderComesFirst) {
  Put("partial", "prog");
  Put("full", "system");
  TAquesTalk speech(Folders());
  EXPECT_EQ(speech.LoadedFrom(), root_.path() + "prog\\AquesTalkDa.dll");
}

TEST_F(SpeechTest, EntryPointsTheLibraryLacksAreNeverCalled) {
  Put("partial", "prog");
  {
    TAquesTalk speech(Folders());
    ASSERT_TRUE(speech.Available());
    EXPECT_EQ(speech.Speak("あ"), kSpeechLibraryInvalid);
    EXPECT_EQ(TAquesTalk::ErrorText(kSpeechLibraryInvalid), "音声合成DLLが不正です");
    EXPECT_EQ(speech.SpeakSync("あ"), 0);
  }
  // Only PlaySync reached the library, with あ as the two bytes 82A0; Speak was refused without any
  // call because the partial build has no Play.
  EXPECT_EQ(Calls(), "Create\nPlaySync 82A0 100\nRelease 4660\n");
}

TEST_F(SpeechTest, WithoutALibrarySpeechIsUnavailableAndSaysSo) {
  // In the current folder only, and a file of that name that is no library at all.
  Put("full", "current");
  test::WriteFile(root_.path() + "prog\\AquesTalkDa.dll", "MZ but nothing more");
  wchar_t before[MAX_PATH] = {};
  GetCurrentDirectoryW(MAX_PATH, before);
  // The full build sits in the current folder, so switching into it and back shows that only the
  // folder list decides where the library is loaded from.
  SetCurrentDirectoryW(win32::ToWide(root_.path() + "current").c_str());
  {
    TAquesTalk speech(Folders());
    EXPECT_FALSE(speech.Available());
    EXPECT_EQ(speech.LoadError(), "音声合成DLLが不正です");
    EXPECT_EQ(speech.Speak("めーる"), kSpeechLibraryMissing);
    const int code = speech.SpeakSync("めーる");
    EXPECT_EQ(code, kSpeechLibraryMissing);
    EXPECT_NE(TAquesTalk::ErrorText(code).find("インストールされていません"), std::string::npos);
  }
  SetCurrentDirectoryW(before);
  EXPECT_EQ(Calls(), "") << "the library in the current folder was loaded";
}

}  // namespace
}  // namespace pelimo
