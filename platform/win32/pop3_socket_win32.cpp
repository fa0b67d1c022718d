/*
 * Provides non-blocking Winsock sockets whose waits go through an event object and, when a pump is
 * given, keep the UI message loop running. ConnectTcp resolves the host, looking up a name on a
 * detached helper thread. It then tries each address in turn until one connects or a shared
 * deadline runs out, and wraps that socket in a Socket. SendAll and ReceiveSome retry send/recv
 * after each WSAEWOULDBLOCK by waiting on the socket's event through Wait and WaitForEvent. Abort
 * and the abort check can end such a wait, and the waiting_ counter delays closing the handles
 * until no wait is on the stack.
 */
#include "platform/win32/pop3_socket_win32.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <thread>

#include "check/pop3/connect_errors.h"
#include "platform/os_error.h"

namespace pelimo::platform::win32 {
namespace {

using pop3::ConnectProblem;
using pop3::IoResult;
using pop3::IoStatus;

// Returns the time until `deadline` as a wait length in milliseconds. A past deadline gives 0,
// which turns the wait into a poll. The cap of 0x7FFFFFFF keeps the value below INFINITE
// (0xFFFFFFFF), so a far deadline never means waiting forever.
DWORD MillisecondsLeft(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  if (left.count() <= 0) return 0;
  return static_cast<DWORD>(std::min<long long>(left.count(), 0x7FFFFFFF));
}

// Sorts the last Winsock error of a failed connect into the categories the message distinguishes.
// Any code not listed here, a socket creation error included, is kOther.
ConnectProblem ProblemOf(int error) {
  switch (error) {
    case WSAECONNREFUSED: return ConnectProblem::kRefused;
    case WSAEHOSTUNREACH:
    case WSAENETUNREACH:
    case WSAENETDOWN:
    case WSAEHOSTDOWN: return ConnectProblem::kUnreachable;
    case WSAETIMEDOUT: return ConnectProblem::kNoAnswer;
    default: return ConnectProblem::kOther;
  }
}

// These errors mean the connection was cut. They are reported as kClosed, the same as the peer's
// orderly close.
bool IsCut(int error) {
  return error == WSAECONNRESET || error == WSAECONNABORTED || error == WSAESHUTDOWN ||
         error == WSAENETRESET;
}

struct AddrInfoFree {
  void operator()(addrinfo* list) const { freeaddrinfo(list); }
};
using AddrInfoPtr = std::unique_ptr<addrinfo, AddrInfoFree>;

// A name lookup that may outlive the wait for it: whoever lets go last frees it.
struct Lookup {
  std::string host;
  std::string service;
  AddrInfoPtr result;
  int rc = 0;
  // Manual-reset, so once the helper sets it, it stays set even for a wait that starts late. If
  // creation fails the owner is empty, and Resolve reports the system error instead of starting
  // the thread.
  pelimo::win32::ScopedHandle done{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
};

pop3::Status AbortedStatus() { return {pop3::ErrorKind::kAborted, "通信を中止しました"}; }

// A numeric address resolves at once; a name goes to a helper thread, because
// getaddrinfo() has no time-out and would freeze the window while DNS is slow.
pop3::Result<AddrInfoPtr> Resolve(const pop3::ConnectOptions& options,
                                  Clock::time_point deadline, const WaitPump& pump) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_protocol = IPPROTO_TCP;
  const std::string service = std::to_string(options.port);
  addrinfo* found = nullptr;
  hints.ai_flags = AI_NUMERICHOST;
  if (getaddrinfo(options.host.c_str(), service.c_str(), &hints, &found) == 0) {
    return AddrInfoPtr(found);
  }
  hints.ai_flags = 0;

  // Shared between this call and the helper thread. After a time-out or abort the thread still
  // holds a reference, so its writes land in live memory, and whichever side lets go last frees
  // the Lookup and its address list.
  auto lookup = std::make_shared<Lookup>();
  lookup->host = options.host;
  lookup->service = service;
  if (!lookup->done) return pop3::ResolveError(options.host, OsErrorText(SystemError(GetLastError())));
  // `hints` is copied into the thread, because this stack frame may be gone by the time the lookup
  // finishes. Nothing joins the thread; a lookup that outlasts the deadline finishes unobserved.
  std::thread([lookup, hints] {
    addrinfo* found = nullptr;
    lookup->rc = getaddrinfo(lookup->host.c_str(), lookup->service.c_str(), &hints, &found);
    lookup->result.reset(found);
    SetEvent(lookup->done.get());
  }).detach();
  switch (WaitForEvent(lookup->done.get(), deadline, pump, options.abortRequested)) {
    case WaitResult::kReady: break;
    case WaitResult::kTimedOut:
      return pop3::ConnectError(options.host, options.port, ConnectProblem::kNoAnswer);
    case WaitResult::kAborted: return AbortedStatus();
    case WaitResult::kFailed:
      return pop3::ResolveError(options.host, OsErrorText(SystemError(GetLastError())));
  }
  if (lookup->rc != 0) {
    // getaddrinfo's nonzero result is a Winsock error code, turned into text like any other system
    // error.
    return pop3::ResolveError(options.host, OsErrorText(SystemError(lookup->rc)));
  }
  return std::move(lookup->result);
}

}  // namespace

WinsockUser::WinsockUser() {
  WSADATA data;
  // Asks for Winsock 2.2; ok_ makes the destructor call WSACleanup only for a start that worked.
  ok_ = WSAStartup(MAKEWORD(2, 2), &data) == 0;
}

WinsockUser::~WinsockUser() {
  if (ok_) WSACleanup();
}

// Checks `aborted` before each wait. With a pump, MsgWaitForMultipleObjectsEx also wakes when
// messages arrive, including input already in the queue (MWMO_INPUTAVAILABLE). The pump then runs
// and the wait resumes with whatever time is left.
WaitResult WaitForEvent(HANDLE event, Clock::time_point deadline, const WaitPump& pump,
                        const std::function<bool()>& aborted) {
  for (;;) {
    if (aborted && aborted()) return WaitResult::kAborted;
    DWORD ms = MillisecondsLeft(deadline);
    DWORD r = pump ? MsgWaitForMultipleObjectsEx(1, &event, ms, QS_ALLINPUT,
                                                 MWMO_INPUTAVAILABLE)
                   : WaitForSingleObject(event, ms);
    if (r == WAIT_OBJECT_0) return WaitResult::kReady;
    if (pump && r == WAIT_OBJECT_0 + 1) {
      // The pump must take the waiting messages off the queue, or this comes straight back.
      pump();
      continue;
    }
    if (r == WAIT_TIMEOUT) return WaitResult::kTimedOut;
    // kFailed leaves its cause in GetLastError for the caller to read.
    return WaitResult::kFailed;
  }
}

Socket::Socket(pelimo::win32::ScopedSocket socket, pelimo::win32::ScopedSocketEvent event, WaitPump pump)
    : socket_(std::move(socket)), event_(std::move(event)), pump_(std::move(pump)) {}

Socket::~Socket() { Close(); }

void Socket::Close() {
  socket_.reset();
  event_.reset();
}

// Abort can arrive while a wait is on the stack, e.g. from a message the pump dispatches, hence
// the check of waiting_.
void Socket::Abort() {
  aborted_ = true;
  // Inside a wait the socket and event are still in use; the wait closes them on its way out.
  if (waiting_ == 0) Close();
}

// The count in waiting_ tells Abort and nested waits, which the pump can start, that the handles
// are in use. After an abort, the last wait to leave closes them. kReady only means some network
// event happened; the caller retries its send or receive to learn the outcome.
IoResult Socket::Wait(Clock::time_point deadline) {
  ++waiting_;
  WaitResult w = WaitForEvent(event_.get(), deadline, pump_, [this] {
    return aborted_ || (abortCheck_ && abortCheck_());
  });
  --waiting_;
  // Tested before the switch, so an Abort made during the wait wins over any other result.
  if (aborted_) {
    if (waiting_ == 0) Close();
    return {IoStatus::kAborted, 0, {}};
  }
  switch (w) {
    case WaitResult::kReady: {
      WSANETWORKEVENTS happened;
      WSAEnumNetworkEvents(socket_.get(), event_.get(), &happened);  // also resets the event
      return {IoStatus::kOk, 0, {}};
    }
    case WaitResult::kTimedOut: return {IoStatus::kTimedOut, 0, {}};
    case WaitResult::kAborted: return {IoStatus::kAborted, 0, {}};
    case WaitResult::kFailed: break;
  }
  return {IoStatus::kFailed, 0, OsErrorText(SystemError(GetLastError()))};
}

// The time-out applies to each stretch without progress, not to the whole send: every accepted
// chunk moves the deadline on. With a 30 s time-out, a large send that keeps moving never times
// out. Success reports data.size() bytes; any failure reports 0, even if part of the data went
// out.
IoResult Socket::SendAll(std::string_view data, std::chrono::milliseconds timeout) {
  if (aborted_) return {IoStatus::kAborted, 0, {}};
  std::size_t sent = 0;
  Clock::time_point deadline = Clock::now() + timeout;
  while (sent < data.size()) {
    // send takes an int length, so larger buffers go in pieces of at most INT_MAX bytes.
    int chunk = static_cast<int>(std::min<std::size_t>(data.size() - sent, INT_MAX));
    int n = send(socket_.get(), data.data() + sent, chunk, 0);
    if (n > 0) {
      sent += static_cast<std::size_t>(n);
      deadline = Clock::now() + timeout;
      continue;
    }
    int error = WSAGetLastError();
    if (error == WSAEWOULDBLOCK) {
      IoResult waited = Wait(deadline);
      if (waited.status != IoStatus::kOk) return waited;
      continue;
    }
    if (IsCut(error)) return {IoStatus::kClosed, 0, {}};
    return {IoStatus::kFailed, 0, OsErrorText(SystemError(error))};
  }
  return {IoStatus::kOk, sent, {}};
}

// Returns what a single successful recv gives, at most `capacity` bytes. Unlike SendAll, the
// deadline is fixed once at the start. recv returning 0 is the peer's orderly close.
IoResult Socket::ReceiveSome(char* buffer, std::size_t capacity,
                             std::chrono::milliseconds timeout) {
  if (aborted_) return {IoStatus::kAborted, 0, {}};
  const Clock::time_point deadline = Clock::now() + timeout;
  for (;;) {
    int n = recv(socket_.get(), buffer, static_cast<int>(std::min<std::size_t>(capacity, INT_MAX)), 0);
    if (n > 0) return {IoStatus::kOk, static_cast<std::size_t>(n), {}};
    if (n == 0) return {IoStatus::kClosed, 0, {}};
    int error = WSAGetLastError();
    if (error == WSAEWOULDBLOCK) {
      IoResult waited = Wait(deadline);
      if (waited.status != IoStatus::kOk) return waited;
      continue;
    }
    if (IsCut(error)) return {IoStatus::kClosed, 0, {}};
    return {IoStatus::kFailed, 0, OsErrorText(SystemError(error))};
  }
}

// Makes one send attempt without checking the result; nothing waits, so data the socket cannot
// take at once is not retried.
void Socket::SendWithoutWaiting(std::string_view data) {
  if (aborted_ || !socket_) return;
  send(socket_.get(), data.data(), static_cast<int>(std::min<std::size_t>(data.size(), INT_MAX)), 0);
}

pop3::Result<std::unique_ptr<Socket>> ConnectTcp(const pop3::ConnectOptions& options,
                                                 const WaitPump& pump) {
  // One deadline covers the name lookup and every connect attempt together.
  const Clock::time_point deadline = Clock::now() + options.timeout;
  if (options.port < 1 || options.port > 65535) {
    return pop3::ConnectError(options.host, options.port, ConnectProblem::kOther,
                              "ポート番号が範囲外です");
  }
  pop3::Result<AddrInfoPtr> list = Resolve(options, deadline, pump);
  if (!list.ok()) return list.status();

  // Starts as a time-out, so running out of time before any address was tried reports that the
  // server did not answer.
  int lastError = WSAETIMEDOUT;
  // Tries the addresses in getaddrinfo's order; AF_UNSPEC lets both IPv4 and IPv6 appear. At each
  // `continue`, the failed candidate's socket and event are closed by their owners.
  for (addrinfo* a = list->get(); a != nullptr; a = a->ai_next) {
    if (MillisecondsLeft(deadline) == 0) break;
    pelimo::win32::ScopedSocket pending(socket(a->ai_family, a->ai_socktype, a->ai_protocol));
    if (!pending) {
      lastError = WSAGetLastError();
      continue;
    }
    // Keeps the socket from being inherited by child processes the program starts.
    SetHandleInformation(reinterpret_cast<HANDLE>(pending.get()), HANDLE_FLAG_INHERIT, 0);
    pelimo::win32::ScopedSocketEvent event(WSACreateEvent());
    // WSAEventSelect also makes the socket non-blocking.
    if (!event ||
        WSAEventSelect(pending.get(), event.get(), FD_CONNECT | FD_READ | FD_WRITE | FD_CLOSE) != 0) {
      lastError = WSAGetLastError();
      continue;
    }
    int error = 0;
    // On a non-blocking socket, connect normally fails with WSAEWOULDBLOCK and completes later.
    // FD_CONNECT then carries the real result in iErrorCode[FD_CONNECT_BIT], where 0 means
    // connected. Any other event leaves error at WSAEWOULDBLOCK, and the loop waits again.
    if (connect(pending.get(), a->ai_addr, static_cast<int>(a->ai_addrlen)) != 0) {
      error = WSAGetLastError();
      while (error == WSAEWOULDBLOCK) {
        WaitResult w = WaitForEvent(event.get(), deadline, pump, options.abortRequested);
        if (w == WaitResult::kAborted) return AbortedStatus();
        if (w == WaitResult::kTimedOut) {
          error = WSAETIMEDOUT;
          break;
        }
        if (w == WaitResult::kFailed) {
          error = static_cast<int>(GetLastError());
          break;
        }
        WSANETWORKEVENTS happened;
        if (WSAEnumNetworkEvents(pending.get(), event.get(), &happened) != 0) {
          error = WSAGetLastError();
          break;
        }
        if (happened.lNetworkEvents & FD_CONNECT) error = happened.iErrorCode[FD_CONNECT_BIT];
      }
    }
    if (error != 0) {
      lastError = error;
      continue;
    }
    // Commands are tiny and each waits for its reply; do not let Nagle hold them back.
    BOOL one = TRUE;
    setsockopt(pending.get(), IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&one),
               sizeof one);
    auto connected = std::make_unique<Socket>(std::move(pending), std::move(event), pump);
    // The caller's abort flag now ends this socket's own waits as well.
    connected->SetAbortCheck(options.abortRequested);
    return connected;
  }
  // Reports the failure of the last address tried. For example, if every address refused,
  // lastError is WSAECONNREFUSED and the problem is kRefused.
  return pop3::ConnectError(options.host, options.port, ProblemOf(lastError),
                            OsErrorText(SystemError(lastError)));
}

}  // namespace pelimo::platform::win32
