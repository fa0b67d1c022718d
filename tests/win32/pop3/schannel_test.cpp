// The Windows transports under Wine: Winsock and SChannel against the Dovecot that CTest
// started (extra.cmake), and the message pump running while the client waits.
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "check/pop3/client.h"
#include "platform/socket_connector.h"

namespace pelimo::pop3 {
namespace {

// The build folder as Wine sees it: the Linux root is drive Z:.
std::string HostPath(const std::string& linux_path) { return "Z:" + linux_path; }

// Holds the key=value lines of the fixture's ports file; Port turns a value into a number and
// gives 0 both for a missing key and for text atoi cannot read, so "pop3=abc" and no pop3 line at
// all look the same to SetUp.
struct DovecotPorts {
  std::map<std::string, std::string> facts;
  int Port(const std::string& key) const {
    auto it = facts.find(key);
    return it == facts.end() ? 0 : std::atoi(it->second.c_str());
  }
};

// Opens the file through the Z: mapping and splits each line at its first '=', so "ca_file=/a=b"
// keeps "/a=b" as the value; lines without '=' are skipped, a later duplicate key overwrites an
// earlier one, and a file that cannot be opened leaves the map empty.
DovecotPorts ReadPorts() {
  DovecotPorts ports;
  std::ifstream in(HostPath(std::string(PELIMO_BINARY_DIR) + "/tests/win32/pop3/dovecot/ports.txt"));
  for (std::string line; std::getline(in, line);) {
    std::size_t eq = line.find('=');
    if (eq != std::string::npos) ports.facts[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return ports;
}

class SchannelTest : public ::testing::Test {
 protected:
  // Runs once before any test of the suite, so every test shares one read of the file through the
  // static ports_.
  static void SetUpTestSuite() { ports_ = ReadPorts(); }
  void SetUp() override {
    // A fatal assertion here ends each test before it connects anywhere, since a missing file
    // would give port 0 to every case.
    ASSERT_NE(ports_.Port("pop3"), 0)
        << "no Dovecot ports file: run this test through ctest, which starts the fixture";
  }

  // Every session gets a 10 second timeout; facts.at throws when ca_file is missing, but that line
  // is only reached for TLS.
  ConnectOptions Options(std::string host, int port, bool tls) const {
    ConnectOptions o;
    o.host = std::move(host);
    o.port = port;
    o.tls = tls;
    o.timeout = std::chrono::seconds(10);
    // Wine's chain engine only trusts the host's roots as they were at start-up, so the
    // fixture's CA comes in through the connector's test-only CA file.
    if (tls) o.caFile = HostPath(ports_.facts.at("ca_file"));
    return o;
  }

  static DovecotPorts ports_;
};

DovecotPorts SchannelTest::ports_;

TEST_F(SchannelTest, TlsAvailable) {
  EXPECT_TRUE(platform::TlsBackendAvailable());
  EXPECT_TRUE(platform::MakeSocketConnector()->TlsAvailable());
}

TEST_F(SchannelTest, SessionsAndCertificateChecks) {
  struct Case {
    const char* name;
    std::string host;
    int port;
    bool tls;
    bool verify;
    ErrorKind kind;
    const char* reasonPart;
    // When true the CA file is cleared after Options, so only the system store can vouch for the
    // fixture's certificate and the check must fail unless verification is off.
    bool systemStore = false;
  };
  // operator[] gives an empty host when the file has no wrong_host_address line.
  const std::string wrong = ports_.facts["wrong_host_address"];
  // The name check is Windows' own; Wine matches host names, not addresses, so the cases
  // connect by name where the certificate must match.
  const Case cases[] = {
      {"plain", "127.0.0.1", ports_.Port("pop3"), false, true, ErrorKind::kNone, ""},
      {"TLS, trusted, by host name", "localhost", ports_.Port("pop3s"), true, true,
       ErrorKind::kNone, ""},
      {"TLS, certificate of another host", wrong, ports_.Port("pop3s_wrong_host"), true, true,
       ErrorKind::kCertificate, "サーバー証明書を検証できません: "},
      {"TLS, verification off, another host", wrong, ports_.Port("pop3s_wrong_host"), true,
       false, ErrorKind::kNone, ""},
      {"TLS, CA unknown to the system store", "localhost", ports_.Port("pop3s"), true, true,
       ErrorKind::kCertificate, "サーバー証明書を検証できません: 信頼された証明機関の証明書ではありません",
       true},
      {"TLS, verification off, CA unknown to the system store", "localhost",
       ports_.Port("pop3s"), true, false, ErrorKind::kNone, "", true},
      {"TLS to the plain port", "127.0.0.1", ports_.Port("pop3"), true, true, ErrorKind::kTls,
       "SSL/TLS の接続を確立できません: "},
  };
  // One connector serves all cases while each case builds its own Client, so every session starts
  // from a new client.
  auto connector = platform::MakeSocketConnector();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConnectOptions o = Options(c.host, c.port, c.tls);
    o.verifyCertificate = c.verify;
    if (c.systemStore) o.caFile.clear();
    Client client(*connector);
    Status s = client.Connect(o);
    // A wrong kind stops the loop; the reason is printed to show what the connector reported.
    ASSERT_EQ(s.kind(), c.kind) << s.reason();
    if (!s.ok()) {
      // rfind with position 0 only looks at the start, so this checks that the reason begins with
      // reasonPart; an empty part matches any reason.
      EXPECT_EQ(s.reason().rfind(c.reasonPart, 0), 0u) << s.reason();
      continue;
    }
    // The rejected password comes first, so the same session must still accept the right one
    // afterwards.
    EXPECT_EQ(client.Login("alice", "wrong").kind(), ErrorKind::kPasswordRejected);
    Status login = client.Login("alice", "alice-pass");
    ASSERT_TRUE(login.ok()) << login.reason();
    Result<StatReply> stat = client.Stat();
    EXPECT_TRUE(stat.ok()) << stat.status().reason();
    EXPECT_TRUE(client.Quit().ok());
  }
}

// Fetches every header of the 500-message mailbox twice, once TOP by TOP and once as a batch, over
// both plain and TLS, and requires the same texts in the same order.
TEST_F(SchannelTest, PipelinedHeaderFetchEqualsOneByOne) {
  for (bool tls : {false, true}) {
    SCOPED_TRACE(tls ? "TLS" : "plain");
    auto connector = platform::MakeSocketConnector();
    Client client(*connector);
    ASSERT_TRUE(client.Connect(Options(tls ? "localhost" : "127.0.0.1",
                                       ports_.Port(tls ? "pop3s" : "pop3"), tls))
                    .ok());
    ASSERT_TRUE(client.Login("many", "many-pass").ok());
    Result<StatReply> stat = client.Stat();
    ASSERT_TRUE(stat.ok());
    ASSERT_EQ(stat->count, 500);
    std::vector<int> numbers;
    for (int n = 1; n <= stat->count; ++n) numbers.push_back(n);
    std::vector<std::string> oneByOne;
    for (int n : numbers) {
      Result<std::string> top = client.Top(n, 0);
      ASSERT_TRUE(top.ok()) << top.status().reason();
      oneByOne.push_back(*top);
    }
    std::vector<std::string> pipelined;
    // Texts are appended in the order the callback receives them, and the comparison with oneByOne
    // needs that order to be 1 to 500.
    Status s = client.TopBatch(numbers, 0, [&](const FetchedMessage& m) {
      pipelined.push_back(m.text);
      return true;
    });
    ASSERT_TRUE(s.ok()) << s.reason();
    // The batch must have gone out pipelined, or the test would only compare two serial fetches.
    EXPECT_TRUE(client.pipelining());
    EXPECT_EQ(pipelined, oneByOne);
    EXPECT_TRUE(client.Quit().ok());
  }
}

// A server on this side of Wine that greets only after a pause, so that the client waits.
class SlowGreeter {
 public:
  // The address has port 0, so bind takes a free port, which getsockname reads back; a backlog of
  // 1 is enough for the one client each test makes.
  explicit SlowGreeter(std::chrono::milliseconds pause, bool greet = true) {
    WSADATA data;
    // Winsock counts start-ups, so each one here is matched by the WSACleanup in the destructor.
    WSAStartup(MAKEWORD(2, 2), &data);
    listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(listener_, 1);
    int length = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    if (!greet) return;  // listen only: the connection completes, nobody ever speaks
    // Serves one connection: waits the pause, sends the greeting without its terminating NUL
    // (sizeof minus 1), then blocks in recv until the client closes or writes.
    thread_ = std::thread([this, pause] {
      SOCKET s = accept(listener_, nullptr, nullptr);
      // accept fails once the destructor closes the listener, which ends the thread when no client
      // ever came.
      if (s == INVALID_SOCKET) return;
      std::this_thread::sleep_for(pause);
      const char greeting[] = "+OK slow\r\n";
      send(s, greeting, sizeof greeting - 1, 0);
      char buffer[64];
      recv(s, buffer, sizeof buffer, 0);  // until the client goes
      closesocket(s);
    });
  }
  ~SlowGreeter() {
    // The listener is closed before the join so that an accept still waiting returns and the join
    // cannot block on it.
    closesocket(listener_);
    if (thread_.joinable()) thread_.join();
    WSACleanup();
  }
  int port() const { return port_; }

 private:
  SOCKET listener_ = INVALID_SOCKET;
  int port_ = 0;
  std::thread thread_;
};

// Posts to this thread's own queue, so the next pump run finds a message.
void PostWake() { PostThreadMessageW(GetCurrentThreadId(), WM_APP, 0, 0); }

// Removes every pending message without dispatching it and returns how many there were.
int DrainMessages() {
  int drained = 0;
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ++drained;
  return drained;
}

// The callback re-posts until it has drained 5 messages: the first PostWake gives 1, each run that
// drains one posts another, so pumped reaches 5 only if the connector runs the pump at least 5
// times during the 300 ms wait.
TEST_F(SchannelTest, WaitsRunTheMessagePump) {
  SlowGreeter server(std::chrono::milliseconds(300));
  int pumped = 0;
  // Each pump run posts the next message, like a timer would, a few times over.
  auto connector = platform::MakeSocketConnector([&] {
    pumped += DrainMessages();
    if (pumped < 5) PostWake();
  });
  Client client(*connector);
  // Without this first message the callback would drain nothing and never post, leaving pumped at
  // 0.
  PostWake();
  Status s = client.Connect(Options("127.0.0.1", server.port(), false));
  ASSERT_TRUE(s.ok()) << s.reason();
  EXPECT_EQ(client.LastReply(), "+OK slow");
  EXPECT_GE(pumped, 5);
  client.Abort();
}

TEST_F(SchannelTest, AbortFromThePumpEndsTheWait) {
  SlowGreeter server(std::chrono::milliseconds(1000));
  // The callback reads target, so it must be set before Connect runs the pump.
  Client* target = nullptr;
  auto connector = platform::MakeSocketConnector([&] {
    DrainMessages();
    target->Abort();  // the user chose Exit while the server was silent
  });
  Client client(*connector);
  target = &client;
  PostWake();
  auto start = std::chrono::steady_clock::now();
  Status s = client.Connect(Options("127.0.0.1", server.port(), false));
  EXPECT_EQ(s.kind(), ErrorKind::kAborted) << s.reason();
  // 800 ms stays below the 1000 ms pause, so passing means the abort ended the wait, not the
  // greeting.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(800));
  EXPECT_EQ(client.state(), State::kDisconnected);
}

TEST_F(SchannelTest, SilentServerTimesOut) {
  // greet false: the listener completes the handshake through its backlog, but nothing is ever
  // read or written.
  SlowGreeter server(std::chrono::milliseconds(0), false);
  auto connector = platform::MakeSocketConnector();
  Client client(*connector);
  ConnectOptions o = Options("127.0.0.1", server.port(), false);
  o.timeout = std::chrono::milliseconds(300);
  auto start = std::chrono::steady_clock::now();
  Status s = client.Connect(o);
  EXPECT_EQ(s.kind(), ErrorKind::kTimeout) << s.reason();
  // 250 rather than 300 leaves room for timer granularity while still showing that the client
  // waited for its timeout.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(250));
}

}  // namespace
}  // namespace pelimo::pop3
