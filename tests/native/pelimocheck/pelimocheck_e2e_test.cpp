// pelimocheck as a user runs it: the built program against a real Dovecot with a plain and a
// TLS account holding Japanese mail, a data folder written by the program's own settings
// code, and what it prints, deletes and archives.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/settings/settings.h"
#include "core/settings/settings_file.h"
#include "expected_balloon.h"
#include "two_accounts.h"

namespace pelimo {
namespace {

namespace fs = std::filesystem;
using testing::RunCommand;
using testing::ShellQuote;

std::string Tool() { return std::string(PELIMO_BINARY_DIR) + "/tools/pelimocheck/pelimocheck"; }

std::string WorkDir() { return testing::PelimocheckWorkDir(); }

// Holds one run of the tool. status stays -1 until RunTool overwrites it with what RunCommand
// returns; out is standard output and err is what the tool wrote to standard error.
struct Printed {
  int status = -1;
  std::string out;
  std::string err;

  // The lines between "== <name>" and the next "== " or "summary:" line.
  std::string Section(const std::string& name) const {
    // The head ends in a newline, so a section whose name only starts with the wanted one is not
    // matched.
    const std::string head = "== " + name + "\n";
    const std::size_t start = out.find(head);
    // Returns readable text instead of failing, so an EXPECT_EQ on a missing section prints what
    // went wrong.
    if (start == std::string::npos) return "(no section " + name + ")";
    std::size_t end = start + head.size();
    // Walks line by line and stops at the first line that starts another section or the summary.
    // For example, with out "== A\nx\ny\n== B\n", end goes 5, 7, 9 and stops there, giving
    // "x\ny\n".
    while (end < out.size() && out.compare(end, 3, "== ") != 0 &&
           out.compare(end, 8, "summary:") != 0) {
      end = out.find('\n', end);
      // A last line without a newline ends the section at the end of the output.
      end = end == std::string::npos ? out.size() : end + 1;
    }
    return out.substr(start + head.size(), end - start - head.size());
  }
  std::string Summary() const {
    // rfind takes the last summary line, and the result runs to the end of the output.
    const std::size_t at = out.rfind("summary: ");
    return at == std::string::npos ? "" : out.substr(at);
  }
};

Printed RunTool(const std::string& args) {
  const std::string errFile = WorkDir() + "/stderr.txt";
  Printed p;
  // Standard error goes to a file in the work folder and is read back, so out holds only standard
  // output. Each run overwrites the same file.
  p.status = RunCommand(ShellQuote(Tool()) + " " + args + " 2>" + ShellQuote(errFile), p.out);
  // Binary mode keeps the bytes as written, including the Japanese text.
  std::ifstream in(errFile, std::ios::binary);
  std::stringstream err;
  err << in.rdbuf();
  p.err = err.str();
  return p;
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// data is joined to "SPAM" directly, so it must end with a separator.
std::vector<fs::path> SpamCopies(const std::string& data) {
  std::vector<fs::path> files;
  std::error_code error;
  // The error_code overload makes a missing SPAM folder give an empty list instead of throwing;
  // the refused-login test relies on this.
  for (const auto& entry : fs::directory_iterator(data + "SPAM", error)) files.push_back(entry.path());
  return files;
}

class PelimocheckOnDovecot : public testing::TwoAccountsOnDovecot {
 protected:
  // The base may skip when no server is available, or fail. Either way nothing more is set up.
  void SetUp() override {
    TwoAccountsOnDovecot::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(fs::exists(Tool())) << "build the target pelimocheck first";
    // Each test gets a data folder named after itself, so runs do not share settings or spam
    // copies.
    data_ = MakeDataFolder(std::string("data-") +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Kenmei 1 makes the long sender and subject of message 10 be cut, as FullMailboxBalloon(true)
    // expects. meiwakuSave2File 1 is what the first test's SPAM copy depends on.
    settings_.app.Kenmei = 1;
    settings_.app.meiwakuSave2File = 1;
  }

  // Must be called after the last change to settings_ and before Check, since the tool reads its
  // settings from the data folder.
  void SaveSettings() {
    ASSERT_TRUE(Ini_Write(data_ + kSettingsFileName, settings_, 100, data_).ok());
  }

  // extra is appended as is, so it must start with a space, as in " --plain".
  Printed Check(const std::string& extra = "") {
    return RunTool("--data " + ShellQuote(data_) + " --ca-file " + ShellQuote(server_->caFile) +
                   extra);
  }

  std::string data_;
};


TEST_F(PelimocheckOnDovecot, ChecksBothAccountsDeletesSpamOnceAndPrintsTheBalloon) {
  ASSERT_TRUE(server_->Load("alice", testing::AliceMail()));
  ASSERT_TRUE(server_->Load("bob", testing::BobMail()));
  SaveSettings();

  const Printed first = Check();
  EXPECT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(first.err, "");
  EXPECT_EQ(first.Section("BalloonText"), testing::FullMailboxBalloon(true) + "\n");
  const std::string log = first.Section("CheckLog");
  EXPECT_TRUE(Contains(log, "Account : 仕事&趣味\n")) << log;
  EXPECT_TRUE(Contains(log, "+OK 7 messages")) << log;
  EXPECT_TRUE(Contains(log, "Account : ぺりも<TLS>\n")) << log;
  EXPECT_TRUE(Contains(log, "4.()\tbob@pelimo.test\ttj@pelimo.test\t<b> & </b> の表示\n")) << log;
  EXPECT_FALSE(Contains(log, "未承諾広告")) << "spam is not listed";
  // listed=10: alice's 7 messages and bob's 4 make 11, less the one spam, which is counted as
  // hidden=1.
  EXPECT_TRUE(Contains(first.Summary(),
                       "summary: mode=timer accounts=1,2 failed=- check_error=0 listed=10 hidden=1 "
                       "balloon=shown session="))
      << first.Summary();

  // The spam's copy is complete and named after its subject.
  std::vector<fs::path> copies = SpamCopies(data_);
  ASSERT_EQ(copies.size(), 1u);
  const std::string name = copies[0].filename().string();
  // Only the first character, the tenth, and everything from the twentieth on are compared; the
  // characters in between are left unchecked.
  EXPECT_EQ(name.substr(0, 1) + name.substr(9, 1) + name.substr(19), "[ ] 【未承諾広告】今だけ半額.eml")
      << name;
  std::ifstream copy(copies[0], std::ios::binary);
  std::stringstream bytes;
  bytes << copy.rdbuf();
  EXPECT_TRUE(Contains(bytes.str(), "Message-ID: <spam08@bad.pelimo.test>"));
  EXPECT_TRUE(Contains(bytes.str(), "\r\n.A line with a leading dot.")) << "the whole body, unstuffed";

  // The spam is gone from the server: the next check finds one message less, copies nothing
  // and shows the same balloon, here as readable text.
  const Printed second = Check(" --plain");
  EXPECT_EQ(second.status, 0) << second.err;
  EXPECT_TRUE(Contains(second.Section("CheckLog"), "+OK 6 messages")) << second.out;
  EXPECT_EQ(SpamCopies(data_).size(), 1u);
  const std::string z = testing::Z;
  // With --plain the markup becomes text: &lt; becomes <, && becomes &, and the icons become
  // labels. Img(0)+Img(4) reads [未読], Img(1)+Img(4) [既読], Img(2) [CC], Img(6)+Img(4) [未読HTML] and
  // Img(0)+Img(3) [未読][添付].
  EXPECT_EQ(second.Section("BalloonText"),
            z + "【アカウント】：仕事&趣味\n"
                "  ml@lists.pelimo.test 様より\n"
                "                 2" + z + "通のメールがあります\n"
                "\n" +
            z + "山田太郎 <taro@pelimo.test> 様\n" +
            z + "[未読] 『会議の議事録について』\n"
                "\n" +
            z + "花子 <hanako@pelimo.test> 様\n" +
            z + "[既読] 『テストのお知らせ』\n"
                "\n" +
            z + "jiro@pelimo.test 様  [CC]\n" +
            z + "[未読] 『来週の打ち合わせ』\n"
                "\n" +
            z + "株式会社ぺりもサンプル...... <customer-support-cent......> 様\n" +
            z + "[未読] 『【重要】年末年始の営業日と配送スケジュール......』\n"
                "\n\n\n" +
            z + "【アカウント】：ぺりも<TLS>\n" +
            z + "お店 <shop@pelimo.test> 様\n" +
            z + "[未読HTML] 『新商品のご案内』\n"
                "\n" +
            z + "Sato <sato@pelimo.test> 様  [CC]\n" +
            z + "[未読][添付] 『資料を添付します』\n"
                "\n" +
            z + "Tom & Jerry <tj@pelimo.test> 様\n" +
            z + "[未読] 『<b> & </b> の表示』\n"
                "\n" +
            z + z + z + z + z + z + z + z + z + "他にも何通か届いています。\n");
}

// bob's mailbox is empty, so the only thing to show is alice's refused login.
TEST_F(PelimocheckOnDovecot, RefusedLoginIsReportedWithStatusOne) {
  ASSERT_TRUE(server_->Load("alice", testing::AliceMail()));
  ASSERT_TRUE(server_->Load("bob", {}));
  settings_.Account(1).PassWord = "wrong";
  SaveSettings();

  // A double-click check shows a balloon even without mail, with the failure under it.
  const Printed p = Check(" --manual");
  EXPECT_EQ(p.status, 1);
  EXPECT_EQ(p.err, "pelimocheck: account 1 failed: [仕事&趣味] -ERR [AUTH] Authentication failed. "
                   "PassWord Error\n");
  EXPECT_EQ(p.Section("BalloonText"),
            testing::NoMailLoginErrorBalloon(
                "-ERR [AUTH] Authentication failed. PassWord Error") +
                "\n");
  EXPECT_TRUE(Contains(p.Section("CheckLog"),
                       "ERR_Message : 認証に失敗しました。設定内容(ﾕｰｻﾞｰｱｶｳﾝﾄ/ﾊﾟｽﾜｰﾄﾞ[alice])を確認して下さい。\n"))
      << p.out;
  EXPECT_TRUE(Contains(p.Summary(), "mode=manual accounts=1,2 failed=1 check_error=2 listed=0 "
                                    "hidden=0 balloon=shown"))
      << p.Summary();
  EXPECT_TRUE(SpamCopies(data_).empty()) << "nothing of alice's mailbox was touched";
}

// Needs no server: every case fails before any connection, with status 2 and nothing on standard
// output.
TEST(PelimocheckCommandLine, BadUsageAndUnreadableDataFoldersExitWithTwo) {
  const std::string work = WorkDir() + "-usage/";
  fs::remove_all(work);
  fs::create_directories(work + "empty");
  // Pelm.ini is made a directory, so the settings file exists by name but cannot be read.
  fs::create_directories(work + "folder-as-settings/Pelm.ini");
  // A plain file named as the data folder is reported the same way as a missing folder.
  std::ofstream(work + "file") << "x";
  struct Case {
    std::string args;
    std::string message;
  } cases[] = {
      {"", "pelimocheck: --data DIR is required\nusage: pelimocheck --data DIR"},
      {"--data", "pelimocheck: --data needs a value\n"},
      {"--data " + work + "empty --verbose", "pelimocheck: unknown argument: --verbose\n"},
      {"--data " + work + "missing", "pelimocheck: the data folder " + work + "missing does not exist"},
      {"--data " + work + "file", "pelimocheck: the data folder " + work + "file does not exist"},
      {"--data " + work + "empty", "pelimocheck: cannot read " + work + "empty/Pelm.ini: "},
      {"--data " + work + "folder-as-settings", "pelimocheck: cannot read " + work + "folder-as-settings/Pelm.ini: "},
  };
  // The 2> redirection in RunTool needs this folder to exist.
  fs::create_directories(WorkDir());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const Printed p = RunTool(c.args);
    EXPECT_EQ(p.status, 2);
    EXPECT_EQ(p.out, "") << "nothing on standard output";
    // rfind with position 0 is a prefix test, so messages followed by further text, such as the
    // reason after "cannot read ...: ", match on their start.
    EXPECT_EQ(p.err.rfind(c.message, 0), 0u) << p.err;
  }
  // Both folders are removed so later runs start from nothing.
  fs::remove_all(work);
  fs::remove_all(WorkDir());
}

}  // namespace
}  // namespace pelimo
