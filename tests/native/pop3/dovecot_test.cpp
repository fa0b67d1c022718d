// The client against a real Dovecot on loopback: login, the mailbox commands, pipelined
// header fetch, and TLS with certificate checks.
#include <gtest/gtest.h>
#include <openssl/ssl.h>
#include <sys/socket.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "check/pop3/client.h"
#include "platform/socket_connector.h"
#include "servers.h"

namespace pelimo::pop3 {
namespace {

using testing::Dovecot;

std::string Crlf(const std::string& lf) {
  std::string out;
  for (char c : lf) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

class DovecotTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server_ = Dovecot::Start({"alice:alice-pass", "many:many-pass"}, why_).value_or(Dovecot{});
    started_ = !server_.dir.empty();
  }
  static void TearDownTestSuite() {
    if (started_) server_.Stop();
  }
  void SetUp() override {
    if (!started_) {
      // CI runs as root, so a missing server there is a failure, not a skip.
      if (::geteuid() == 0) FAIL() << why_;
      GTEST_SKIP() << why_;
    }
  }

  ConnectOptions Plain() const {
    ConnectOptions o;
    o.host = "127.0.0.1";
    o.port = server_.pop3;
    o.timeout = std::chrono::seconds(10);
    return o;
  }
  // A small OpenSSL server for what Dovecot will not do: `configure` adjusts its context, then
  // it completes the handshake, sends `greeting` and reads until the client's first command
  // (or its going).
  void ServeTlsGreeting(int fd, const std::string& greeting,
                        const std::function<void(SSL_CTX*)>& configure) const {
    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    configure(ctx);
    SSL_CTX_use_certificate_chain_file(ctx, (server_.dir + "/certs/server.pem").c_str());
    SSL_CTX_use_PrivateKey_file(ctx, (server_.dir + "/certs/server.key").c_str(),
                                SSL_FILETYPE_PEM);
    SSL* ssl = SSL_new(ctx);
    SSL_set_fd(ssl, fd);
    if (SSL_accept(ssl) == 1) {
      SSL_write(ssl, greeting.data(), static_cast<int>(greeting.size()));
      char buffer[256];
      SSL_read(ssl, buffer, sizeof buffer);
    }
    SSL_free(ssl);
    SSL_CTX_free(ctx);
  }

  ConnectOptions Tls(std::string host, int port) const {
    ConnectOptions o = Plain();
    o.host = std::move(host);
    o.port = port;
    o.tls = true;
    o.caFile = server_.caFile;
    return o;
  }

  void LoginAlice(Client& client, const ConnectOptions& options) {
    Status s = client.Connect(options);
    ASSERT_TRUE(s.ok()) << s.reason();
    s = client.Login("alice", "alice-pass");
    ASSERT_TRUE(s.ok()) << s.reason();
  }

  std::unique_ptr<Connector> connector_ = platform::MakeSocketConnector();
  static Dovecot server_;
  static bool started_;
  static std::string why_;
};

Dovecot DovecotTest::server_;
bool DovecotTest::started_ = false;
std::string DovecotTest::why_;

TEST_F(DovecotTest, Login) {
  struct Case {
    const char* user;
    const char* password;
    ErrorKind kind;
  };
  // Dovecot takes any USER and refuses at PASS, so an unknown user reads as a wrong password.
  const Case cases[] = {
      {"alice", "alice-pass", ErrorKind::kNone},
      {"alice", "wrong", ErrorKind::kPasswordRejected},
      {"nobody", "alice-pass", ErrorKind::kPasswordRejected},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.user) + "/" + c.password);
    Client client(*connector_);
    ASSERT_TRUE(client.Connect(Plain()).ok());
    EXPECT_EQ(ClassifyStatusLine(client.LastReply()), StatusKind::kOk);
    Status s = client.Login(c.user, c.password);
    EXPECT_EQ(s.kind(), c.kind) << s.reason();
    if (c.kind == ErrorKind::kPasswordRejected) {
      EXPECT_EQ(client.LoginErrorText(), client.LastReply() + "\r\nPassWord Error");
      EXPECT_EQ(ClassifyStatusLine(client.LastReply()), StatusKind::kErr);
    }
    EXPECT_TRUE(client.Quit().ok());
  }
}

TEST_F(DovecotTest, MailboxCommands) {
  const std::vector<std::string> messages = {
      "From: Taro <taro@example.jp>\nSubject: first\n\nbody one\n",
      // A body line of a single dot, and lines that start with dots: all must survive.
      "Subject: dots\n\n.leading dot\n..two dots\n.\nend\n",
      "Subject: =?ISO-2022-JP?B?GyRCJUYlOSVIGyhC?=\nX-Long: " + std::string(3000, 'x') +
          "\n\n" + std::string(20000, 'y') + "\n",
  };
  ASSERT_TRUE(server_.Load("alice", messages));

  Client client(*connector_);
  LoginAlice(client, Plain());

  Result<StatReply> stat = client.Stat();
  ASSERT_TRUE(stat.ok()) << stat.status().reason();
  EXPECT_EQ(stat->count, 3);
  Result<std::vector<ListEntry>> list = client.List();
  ASSERT_TRUE(list.ok()) << list.status().reason();
  ASSERT_EQ(list->size(), 3u);
  std::uint64_t total = 0;
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ((*list)[i].number, static_cast<int>(i + 1));
    EXPECT_EQ((*list)[i].size, Crlf(messages[i]).size());
    total += (*list)[i].size;
  }
  EXPECT_EQ(stat->size, total);

  for (int n = 1; n <= 3; ++n) {
    SCOPED_TRACE(n);
    const std::string whole = Crlf(messages[n - 1]);
    Result<std::string> retr = client.Retr(n);
    ASSERT_TRUE(retr.ok()) << retr.status().reason();
    EXPECT_EQ(*retr, whole);
    Result<std::string> top = client.Top(n, 0);
    ASSERT_TRUE(top.ok()) << top.status().reason();
    EXPECT_EQ(*top, whole.substr(0, whole.find("\r\n\r\n") + 4));
  }

  EXPECT_EQ(client.Top(4, 0).status().kind(), ErrorKind::kServerError);
  ASSERT_TRUE(client.Dele(2).ok());
  EXPECT_EQ(client.Retr(2).status().kind(), ErrorKind::kServerError);  // marked, not there
  ASSERT_TRUE(client.Quit().ok());

  // QUIT made the deletion real; the numbers close up.
  Client again(*connector_);
  LoginAlice(again, Plain());
  Result<StatReply> after = again.Stat();
  ASSERT_TRUE(after.ok());
  EXPECT_EQ(after->count, 2);
  Result<std::string> second = again.Retr(2);
  ASSERT_TRUE(second.ok());
  EXPECT_EQ(*second, Crlf(messages[2]));
  EXPECT_TRUE(again.Quit().ok());
}

TEST_F(DovecotTest, PipelinedHeaderFetchEqualsOneByOne) {
  const int count = 2000;
  ASSERT_TRUE(server_.Generate("many", count));
  Client client(*connector_);
  ASSERT_TRUE(client.Connect(Plain()).ok());
  ASSERT_TRUE(client.Login("many", "many-pass").ok());

  std::vector<int> numbers;
  for (int n = 1; n <= count; ++n) numbers.push_back(n);
  // Beyond the end, so that a refusal sits in the middle of the pipeline.
  numbers.insert(numbers.begin() + count / 2, count + 1);

  std::vector<std::string> oneByOne;
  for (int n : numbers) {
    Result<std::string> top = client.Top(n, 0);
    oneByOne.push_back(top.ok() ? *top : top.status().reason());
  }
  std::vector<std::string> pipelined;
  std::vector<int> order;
  Status s = client.TopBatch(numbers, 0, [&](const FetchedMessage& m) {
    order.push_back(m.number);
    pipelined.push_back(m.status.ok() ? m.text : m.status.reason());
    return true;
  });
  ASSERT_TRUE(s.ok()) << s.reason();
  EXPECT_TRUE(client.pipelining());
  EXPECT_EQ(order, numbers);
  EXPECT_EQ(pipelined, oneByOne);
  EXPECT_NE(pipelined[6].find("Subject: Test message 7\r\n"), std::string::npos);
  EXPECT_TRUE(client.Quit().ok());
}

TEST_F(DovecotTest, TlsAndCertificateChecks) {
  struct Case {
    const char* name;
    std::string host;
    int port;
    bool verify;
    bool testCa;
    ErrorKind kind;
    const char* reasonPart;
  };
  const std::string wrong = server_.wrongHostAddress;
  const Case cases[] = {
      {"trusted, by host name", "localhost", server_.pop3s, true, true, ErrorKind::kNone, ""},
      {"trusted, by address", "127.0.0.1", server_.pop3s, true, true, ErrorKind::kNone, ""},
      {"certificate of another host", wrong, server_.pop3sWrongHost, true, true,
       ErrorKind::kCertificate, "証明書のサーバー名が接続先と一致しません"},
      {"CA unknown to the system store", "localhost", server_.pop3s, true, false,
       ErrorKind::kCertificate, "信頼された証明機関の証明書ではありません"},
      {"verification off, another host", wrong, server_.pop3sWrongHost, false, true,
       ErrorKind::kNone, ""},
      {"verification off, unknown CA", "localhost", server_.pop3s, false, false,
       ErrorKind::kNone, ""},
      {"TLS to the plain port", "127.0.0.1", server_.pop3, true, true, ErrorKind::kTls,
       "SSL/TLS の接続を確立できません"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConnectOptions o = Tls(c.host, c.port);
    o.verifyCertificate = c.verify;
    if (!c.testCa) o.caFile.clear();
    Client client(*connector_);
    Status s = client.Connect(o);
    ASSERT_EQ(s.kind(), c.kind) << s.reason();
    if (!s.ok()) {
      if (c.kind == ErrorKind::kCertificate) {
        EXPECT_EQ(s.reason().rfind("サーバー証明書を検証できません: ", 0), 0u) << s.reason();
      }
      EXPECT_NE(s.reason().find(c.reasonPart), std::string::npos) << s.reason();
      continue;
    }
    ASSERT_TRUE(client.Login("alice", "alice-pass").ok());
    EXPECT_TRUE(client.Stat().ok());
    EXPECT_TRUE(client.Quit().ok());
  }
}

TEST_F(DovecotTest, PlainClientOnTheTlsPortTimesOut) {
  ConnectOptions o = Plain();
  o.port = server_.pop3s;
  o.timeout = std::chrono::milliseconds(300);
  Client client(*connector_);
  Status s = client.Connect(o);
  EXPECT_EQ(s.kind(), ErrorKind::kTimeout) << s.reason();
}

// SSL_LV decides the oldest protocol: an old server that stops at TLS 1.1 is refused at 1,
// reached at 0. Dovecot here refuses old protocols itself, so a small OpenSSL server plays it.
TEST_F(DovecotTest, SslLevelSetsTheOldestProtocol) {
  testing::LoopbackServer oldServer(
      [&](int fd) {
        ServeTlsGreeting(fd, "+OK old server\r\n", [](SSL_CTX* ctx) {
          SSL_CTX_set_security_level(ctx, 0);
          SSL_CTX_set_min_proto_version(ctx, TLS1_VERSION);
          SSL_CTX_set_max_proto_version(ctx, TLS1_1_VERSION);
          SSL_CTX_set_cipher_list(ctx, "DEFAULT:@SECLEVEL=0");
        });
      },
      2);
  struct Case {
    int sslLv;
    ErrorKind kind;
  };
  for (Case c : {Case{1, ErrorKind::kTls}, Case{0, ErrorKind::kNone}}) {
    SCOPED_TRACE(c.sslLv);
    ConnectOptions o = Tls("localhost", oldServer.port());
    o.sslLv = c.sslLv;
    Client client(*connector_);
    Status s = client.Connect(o);
    EXPECT_EQ(s.kind(), c.kind) << s.reason();
    if (s.ok()) {
      EXPECT_EQ(client.LastReply(), "+OK old server");
    }
    client.Abort();
  }
}

// A TLS server that resets the connection after the client's first command: the client's next
// writes fail with EPIPE, which must fail the session, not raise SIGPIPE and end the program.
TEST_F(DovecotTest, ServerGoneAfterTlsGreetingFailsTheSessionWithoutSigpipe) {
  testing::LoopbackServer resetting([&](int fd) {
    ServeTlsGreeting(fd, "+OK going\r\n", [](SSL_CTX*) {});
    const linger reset{1, 0};  // close with RST instead of FIN
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
  });
  ConnectOptions o = Tls("localhost", resetting.port());
  {
    Client client(*connector_);
    ASSERT_TRUE(client.Connect(o).ok());
    for (int i = 0; i < 3; ++i) {
      EXPECT_FALSE(client.Login("user", "secret").ok());
    }
  }  // the transport's close_notify also meets the reset
}

}  // namespace
}  // namespace pelimo::pop3
