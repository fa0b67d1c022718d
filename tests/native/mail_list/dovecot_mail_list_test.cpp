// The mail list dialog against a real Dovecot on loopback, plain and TLS: listing, an empty
// mailbox, deletion after the mailbox changed under the list, marking read and viewing.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "check/pop3/client.h"
#include "platform/socket_connector.h"
#include "tests/portable/mail_list/dialog_world.h"
#include "tests/support/dovecot_fixture.h"

namespace pelimo::testing {
namespace {

// Builds a CRLF message numbered i with an ISO-2022-JP encoded sender name and Message-ID <list
// i@…>; extra headers go just before the blank line, so Mail(2, "x", "Status: RO\r\n") yields a
// message marked read.
std::string Mail(int i, const std::string& subject, const std::string& extra = "") {
  return "From: =?ISO-2022-JP?B?GyRCOzNFRBsoQg==?= <yamada" + std::to_string(i) +
         "@pelimo.test>\r\nTo: alice@pelimo.test\r\nSubject: " + subject +
         "\r\nMessage-ID: <list" + std::to_string(i) + "@pelimo.test>\r\n" + extra +
         "\r\nbody " + std::to_string(i) + "\r\n";
}

// Each test runs once plain and once over TLS; the parameter picks both the port and the TLS flag
// of the account.
class DovecotMailList : public ::testing::TestWithParam<bool> {
 protected:
  // One server for the suite, in a temp folder named after the process id, with alice as its only
  // user.
  static void SetUpTestSuite() {
    const std::string dir = std::filesystem::temp_directory_path() /
                            ("pelimo-maillist-" + std::to_string(::getpid()));
    server_ = DovecotFixture::Start(dir, {"alice:alice-pass"}, why_);
  }
  static void TearDownTestSuite() {
    if (server_) server_->Stop();
    server_.reset();
  }
  // Without a server the test fails when run as root and is skipped otherwise.
  void SetUp() override {
    if (!server_) {
      if (::geteuid() == 0) FAIL() << why_;
      GTEST_SKIP() << why_;
    }
    w_.account = {"127.0.0.1", "alice", "alice-pass",
                  std::to_string(GetParam() ? server_->pop3s : server_->pop3), GetParam(), 1,
                  true};
  }

  // Returns a dialog that has already run FormCreate, with the fixture's CA file and a ten-second
  // timeout; it reports through the prompts and view of w_.
  MailListDialog Make() {
    MailListOptions options;
    options.caFile = server_->caFile;
    options.timeout = std::chrono::seconds(10);
    MailListDialog dialog(w_.account, MailListPorts{*connector_, w_.wait, w_.prompts, w_.view},
                          options);
    dialog.FormCreate();
    return dialog;
  }

  // Drops a message into the maildir the way a delivery does, behind the list's back.
  // Maildir keeps LF line ends; the name carries both sizes, as the fixture writes them.
  void Deliver(const std::string& unique, const std::string& crlfText) {
    // Strips every CR: S= is the size with LF ends and W= adds one per line, so "a\nbc\n" gets
    // S=5,W=7.
    std::string text;
    for (char c : crlfText) {
      if (c != '\r') text += c;
    }
    const std::size_t lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    const std::string name = unique + ",S=" + std::to_string(text.size()) +
                             ",W=" + std::to_string(text.size() + lines);
    const std::filesystem::path path =
        std::filesystem::path(server_->dir) / "mail" / "alice" / "Maildir" / "new" / name;
    std::ofstream(path, std::ios::binary) << text;
    // Gives the new file the owner and group of the new/ folder, like the mail already there.
    struct stat st {};
    ASSERT_EQ(::stat(path.parent_path().c_str(), &st), 0);
    ASSERT_EQ(::chown(path.c_str(), st.st_uid, st.st_gid), 0);
  }

  static std::optional<DovecotFixture> server_;
  static std::string why_;
  std::unique_ptr<pop3::Connector> connector_ = platform::MakeSocketConnector();
  DialogWorld w_;
};

std::optional<DovecotFixture> DovecotMailList::server_;
std::string DovecotMailList::why_;

// Row 0 must come out decoded; row 1, HTML and marked read through Status: RO, gets icon 1 and the
// read mark.
TEST_P(DovecotMailList, ListsAndShowsJapaneseMail) {
  ASSERT_TRUE(server_->Load(
      "alice", {Mail(1, "=?ISO-2022-JP?B?GyRCJDMkcyRLJEEkTxsoQg==?="),
                Mail(2, "html", "Content-Type: text/html; charset=utf-8\r\nStatus: RO\r\n")}));
  MailListDialog dialog = Make();
  dialog.btnNewMailClick();
  ASSERT_TRUE(w_.prompts.shown.empty()) << w_.prompts.shown.front();
  ASSERT_EQ(w_.view.rows.size(), 2u);
  EXPECT_EQ(w_.view.rows[0].subject, "こんにちは");
  EXPECT_EQ(w_.view.rows[0].sender, "山田 <yamada1@pelimo.test>");
  EXPECT_EQ(w_.view.rows[0].messageId, "<list1@pelimo.test>");
  EXPECT_FALSE(w_.view.rows[0].uid.empty());
  EXPECT_EQ(w_.view.rows[1].icon, 1);
  EXPECT_EQ(w_.view.rows[1].readState, "既読");
  EXPECT_TRUE(w_.view.deleteEnabled);

  w_.view.selected = 0;
  // Shows only the body of the selected message, CRLF kept.
  dialog.POPUP_SHOWClick();
  EXPECT_EQ(w_.view.shownTexts, std::vector<std::string>{"body 1\r\n"});

  // Emptying the mailbox and listing again gives the no-mail box and turns deletion off.
  ASSERT_TRUE(server_->Load("alice", {}));
  dialog.btnNewMailClick();
  EXPECT_EQ(w_.prompts.shown, std::vector<std::string>{"information: メールはありません。"});
  EXPECT_FALSE(w_.view.deleteEnabled);
}

TEST_P(DovecotMailList, DeletesOnlyWhatStillStandsWhereItWasListed) {
  ASSERT_TRUE(server_->Load("alice", {Mail(1, "one"), Mail(2, "two"), Mail(3, "three")}));
  MailListDialog dialog = Make();
  dialog.btnNewMailClick();
  ASSERT_EQ(w_.view.rows.size(), 3u);

  // Another program deletes "two"; new mail arrives. Position 2 now holds "three".
  pop3::Client other(*connector_);
  pop3::ConnectOptions o;
  o.host = "127.0.0.1";
  o.port = server_->pop3;
  ASSERT_TRUE(other.Connect(o).ok());
  ASSERT_TRUE(other.Login("alice", "alice-pass").ok());
  // Deletes message 2 in a separate session; QUIT commits it, so the list's positions no longer
  // match the server.
  ASSERT_TRUE(other.Dele(2).ok());
  ASSERT_TRUE(other.Quit().ok());
  Deliver("1800000000.M1P1.delivered", Mail(4, "four"));

  // Ticks "one" and "two"; the single yes answers the delete question, the first prompt shown.
  w_.view.ticked = {0, 1};
  w_.prompts.answers = {true};
  dialog.btnDeleteClick();
  ASSERT_EQ(w_.prompts.shown.size(), 2u);
  // "one" is still found and deleted; "two" is gone and is named in the not-deleted notice.
  EXPECT_EQ(w_.prompts.shown[1], "information: " + std::string(kNotDeletedChangedText) +
                                     "\r・two");
  // The list is read again afterwards: "three" and the new "four" remain.
  ASSERT_EQ(w_.view.rows.size(), 2u);
  EXPECT_EQ(w_.view.rows[0].subject, "three");
  EXPECT_EQ(w_.view.rows[1].subject, "four");
}

TEST_P(DovecotMailList, MarkReadRetrievesTheMessage) {
  ASSERT_TRUE(server_->Load("alice", {Mail(1, "one")}));
  MailListDialog dialog = Make();
  dialog.btnNewMailClick();
  ASSERT_EQ(w_.view.rows.size(), 1u);
  EXPECT_EQ(w_.view.rows[0].readState, "");
  w_.view.selected = 0;
  w_.prompts.answers = {true};
  // Answering yes to the question makes the dialog retrieve the message.
  dialog.POPUP_READClick();
  ASSERT_EQ(w_.prompts.shown.size(), 1u);
  EXPECT_EQ(w_.prompts.shown[0], "question: " + std::string(kMarkReadQuestion));
  // Dovecot writes no Status header; the message is still there, listed again.
  ASSERT_EQ(w_.view.rows.size(), 1u);
  EXPECT_EQ(w_.view.rows[0].subject, "one");
}

// Names the instances Plain and Tls instead of 0 and 1.
INSTANTIATE_TEST_SUITE_P(PlainAndTls, DovecotMailList, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Tls" : "Plain"; });

}  // namespace
}  // namespace pelimo::testing
