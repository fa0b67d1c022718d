// Faults of real sockets that the scripted transport can only imitate: a refused port, a
// server that accepts and says nothing, a connection cut or reset in the middle of a reply.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "check/pop3/client.h"
#include "platform/socket_connector.h"
#include "servers.h"

namespace pelimo::pop3 {
namespace {

using testing::LoopbackServer;
using testing::ReadLine;
using testing::SendAll;

ConnectOptions Local(int port, std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
  ConnectOptions o;
  o.host = "127.0.0.1";
  o.port = port;
  o.timeout = timeout;
  return o;
}

TEST(Socket, RefusedPort) {
  // A port that was free a moment ago and has no listener.
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);

  auto connector = platform::MakeSocketConnector();
  Client client(*connector);
  Status s = client.Connect(Local(ntohs(address.sin_port)));
  EXPECT_EQ(s.kind(), ErrorKind::kConnect);
  EXPECT_EQ(s.reason(), "サーバーに接続できません(127.0.0.1:" +
                            std::to_string(ntohs(address.sin_port)) + "): 接続を拒否されました");
  EXPECT_EQ(client.LastReply(), "");
}

TEST(Socket, SilentServerTimesOutAfterTimeOut) {
  // Listening but never accepting: the kernel completes the connection, nobody speaks.
  int port = 0;
  int fd = pelimo::testing::ListenOnLoopback(1, port);
  ASSERT_GE(fd, 0);

  auto connector = platform::MakeSocketConnector();
  Client client(*connector);
  auto start = std::chrono::steady_clock::now();
  Status s = client.Connect(Local(port, std::chrono::milliseconds(300)));
  auto waited = std::chrono::steady_clock::now() - start;
  ::close(fd);
  EXPECT_EQ(s.kind(), ErrorKind::kTimeout) << s.reason();
  EXPECT_GE(waited, std::chrono::milliseconds(290));
  EXPECT_LT(waited, std::chrono::seconds(3));
}

TEST(Socket, CutOrResetInTheMiddleOfAReply) {
  for (bool reset : {false, true}) {
    SCOPED_TRACE(reset ? "reset" : "close");
    LoopbackServer server([reset](int fd) {
      SendAll(fd, "+OK hello\r\n");
      ReadLine(fd);  // USER
      SendAll(fd, "+OK\r\n");
      ReadLine(fd);  // PASS
      SendAll(fd, "+OK\r\n");
      ReadLine(fd);  // RETR 1
      SendAll(fd, "+OK\r\nSubject: cut in the mid");
      if (reset) {
        linger hard{1, 0};  // close with RST instead of FIN
        ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
      }
    });
    auto connector = platform::MakeSocketConnector();
    Client client(*connector);
    ASSERT_TRUE(client.Connect(Local(server.port())).ok());
    ASSERT_TRUE(client.Login("u", "p").ok());
    Result<std::string> retr = client.Retr(1);
    EXPECT_EQ(retr.status().kind(), ErrorKind::kConnectionClosed) << retr.status().reason();
    EXPECT_EQ(client.state(), State::kDisconnected);
  }
}

TEST(Socket, TlsAvailableNatively) {
  EXPECT_TRUE(platform::TlsBackendAvailable());
  EXPECT_TRUE(platform::MakeSocketConnector()->TlsAvailable());
}

}  // namespace
}  // namespace pelimo::pop3
