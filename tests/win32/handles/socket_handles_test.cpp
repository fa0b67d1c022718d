// The Winsock owners: a socket and a socket event are closed at the end of their scope and
// left alone once handed away; the failure values of socket() and WSACreateEvent() are not
// owned at all.
#include "platform/win32/socket_handles.h"

#include <gtest/gtest.h>

#include <utility>

namespace pelimo::win32 {
namespace {

bool IsOpenSocket(SOCKET s) {
  int type = 0;
  int size = sizeof type;
  return ::getsockopt(s, SOL_SOCKET, SO_TYPE, reinterpret_cast<char*>(&type), &size) == 0;
}

bool IsOpenKernelHandle(HANDLE handle) {
  DWORD flags = 0;
  return ::GetHandleInformation(handle, &flags) != FALSE;
}

class SocketHandles : public ::testing::Test {
 protected:
  void SetUp() override {
    WSADATA data;
    ASSERT_EQ(::WSAStartup(MAKEWORD(2, 2), &data), 0);
  }
  void TearDown() override { ::WSACleanup(); }

  static SOCKET NewSocket() { return ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP); }
};

TEST_F(SocketHandles, SocketsAreClosedUnlessReleased) {
  SOCKET dropped = INVALID_SOCKET;
  SOCKET kept = INVALID_SOCKET;
  {
    ScopedSocket owner(NewSocket());
    ASSERT_TRUE(owner);
    dropped = owner.get();
    ScopedSocket handed(NewSocket());
    kept = handed.release();
    EXPECT_FALSE(handed);

    // A move hands the socket over once; the emptied owner closes nothing.
    ScopedSocket moved(std::move(owner));
    EXPECT_FALSE(owner);
    EXPECT_TRUE(IsOpenSocket(dropped));
  }
  EXPECT_FALSE(IsOpenSocket(dropped));
  EXPECT_TRUE(IsOpenSocket(kept));
  ScopedSocket cleanup(kept);

  EXPECT_FALSE(ScopedSocket());
  EXPECT_FALSE(ScopedSocket(INVALID_SOCKET));
}

TEST_F(SocketHandles, SocketEventsAreClosedUnlessReleased) {
  WSAEVENT dropped = WSA_INVALID_EVENT;
  {
    ScopedSocketEvent event(::WSACreateEvent());
    ASSERT_TRUE(event);
    dropped = event.get();
    EXPECT_TRUE(IsOpenKernelHandle(dropped));

    // The pair the POP3 socket keeps: selecting events on the socket through its event.
    ScopedSocket socket(NewSocket());
    ASSERT_TRUE(socket);
    EXPECT_EQ(::WSAEventSelect(socket.get(), event.get(), FD_READ | FD_CLOSE), 0);
  }
  EXPECT_FALSE(IsOpenKernelHandle(dropped));

  ScopedSocketEvent handed(::WSACreateEvent());
  const WSAEVENT kept = handed.release();
  EXPECT_TRUE(IsOpenKernelHandle(kept));
  ScopedSocketEvent cleanup(kept);
  EXPECT_FALSE(ScopedSocketEvent());
}

}  // namespace
}  // namespace pelimo::win32
