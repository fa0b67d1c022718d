// Windows connector: Winsock sockets whose waits run the UI message pump; TLS through
// SChannel (pop3_tls_schannel.cpp).
#include "platform/win32/pop3_socket_win32.h"
#include "platform/win32/pop3_tls_schannel.h"

#include "check/pop3/connect_errors.h"

namespace pelimo::platform {
namespace {

// Plain TCP transport: sends, receives and aborts go straight to the socket.
class TcpTransport final : public pop3::Transport {
 public:
  explicit TcpTransport(std::unique_ptr<win32::Socket> socket) : socket_(std::move(socket)) {
    // Clears the abort check the socket got from ConnectTcp, so its waits now end only through
    // this transport's Abort.
    socket_->SetAbortCheck({});
  }

  pop3::IoResult Send(std::string_view data, std::chrono::milliseconds timeout) override {
    return socket_->SendAll(data, timeout);
  }
  pop3::IoResult Receive(char* buffer, std::size_t capacity,
                         std::chrono::milliseconds timeout) override {
    return socket_->ReceiveSome(buffer, capacity, timeout);
  }
  void Abort() override { socket_->Abort(); }

 private:
  std::unique_ptr<win32::Socket> socket_;
};

// Keeps Winsock started for its whole life, so the sockets it creates stay usable until it is
// destroyed. `pump_` goes to each socket, so their waits keep the window responding.
class Win32Connector final : public pop3::Connector {
 public:
  explicit Win32Connector(WaitPump pump) : pump_(std::move(pump)) {}

  bool TlsAvailable() const override { return win32::SchannelAvailable(); }

  pop3::Result<std::unique_ptr<pop3::Transport>> Connect(
      const pop3::ConnectOptions& options) override {
    // If WSAStartup failed, no socket call could work, so this is reported before any lookup.
    if (!winsock_.ok()) {
      return pop3::ConnectError(options.host, options.port, pop3::ConnectProblem::kOther,
                                "Winsock を初期化できません");
    }
    pop3::Result<std::unique_ptr<win32::Socket>> socket = win32::ConnectTcp(options, pump_);
    if (!socket.ok()) return socket.status();
    if (!options.tls) {
      return std::unique_ptr<pop3::Transport>(
          std::make_unique<TcpTransport>(std::move(*socket)));
    }
    // With TLS, the connected socket passes to OpenTlsTransport, which builds the transport on top
    // of it.
    return win32::OpenTlsTransport(std::move(*socket), options);
  }

 private:
  win32::WinsockUser winsock_;
  WaitPump pump_;
};

}  // namespace

std::unique_ptr<pop3::Connector> MakeSocketConnector(WaitPump pump) {
  return std::make_unique<Win32Connector>(std::move(pump));
}

bool TlsBackendAvailable() { return win32::SchannelAvailable(); }

}  // namespace pelimo::platform
