// Owners for Winsock's handles, in the manner of handles.h: a socket (closesocket) and a
// socket event (WSACloseEvent). Kept apart from handles.h because <winsock2.h> has to come
// before <windows.h>, and most of the program needs neither.
//
//   ScopedSocket        a socket from socket() (closesocket)
//   ScopedSocketEvent   an event from WSACreateEvent (WSACloseEvent)
#pragma once

#include <winsock2.h>

#include "platform/win32/handles.h"

namespace pelimo::win32 {

struct SocketTraits {
  static SOCKET None() { return INVALID_SOCKET; }
  static bool IsValid(SOCKET s) { return s != INVALID_SOCKET; }
  static void Close(SOCKET s) { ::closesocket(s); }
};
using ScopedSocket = UniqueHandle<SOCKET, SocketTraits>;

// WSAEVENT is a kernel event, but it is given back through Winsock, which may keep its own
// bookkeeping for it.
struct SocketEventTraits {
  static WSAEVENT None() { return WSA_INVALID_EVENT; }
  static bool IsValid(WSAEVENT e) { return e != WSA_INVALID_EVENT; }
  static void Close(WSAEVENT e) { ::WSACloseEvent(e); }
};
using ScopedSocketEvent = UniqueHandle<WSAEVENT, SocketEventTraits>;

}  // namespace pelimo::win32
