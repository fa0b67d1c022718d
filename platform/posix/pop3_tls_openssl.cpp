// TLS for POP3 (implicit TLS, as on port 995) with OpenSSL on a non-blocking socket: every
// WANT_READ/WANT_WRITE becomes a poll() bounded by the caller's time-out.
#include "platform/posix/pop3_tls_openssl.h"

#include <arpa/inet.h>
#include <pthread.h>
#include <signal.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <cerrno>

#include "check/pop3/connect_errors.h"

namespace pelimo::platform::posix {
namespace {

using pop3::IoResult;
using pop3::IoStatus;
using Clock = std::chrono::steady_clock;

struct SslCtxFree {
  void operator()(SSL_CTX* ctx) const { SSL_CTX_free(ctx); }
};
struct SslFree {
  void operator()(SSL* ssl) const { SSL_free(ssl); }
};
using SslCtxPtr = std::unique_ptr<SSL_CTX, SslCtxFree>;
using SslPtr = std::unique_ptr<SSL, SslFree>;

std::chrono::milliseconds Left(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? left : std::chrono::milliseconds(0);
}

// The oldest queued OpenSSL error as text; the queue is emptied.
std::string OpenSslErrorText() {
  unsigned long first = ERR_get_error();
  ERR_clear_error();
  if (first == 0) return {};
  char buffer[256];
  ERR_error_string_n(first, buffer, sizeof buffer);
  return buffer;
}

// OpenSSL writes to the socket with write(), which raises SIGPIPE when the server has already
// gone; that signal would end the whole program instead of failing one account. Every OpenSSL
// call that may write runs inside this guard: SIGPIPE is blocked on the calling thread, and one
// raised inside is taken off the pending set before the old mask comes back (the write itself
// fails with EPIPE, which the caller reports).
class SigpipeGuard {
 public:
  SigpipeGuard() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    wasPending_ = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipe_, &old_);
  }
  ~SigpipeGuard() {
    const int callError = errno;  // the caller reads the failed call's errno afterwards
    sigset_t pending;
    sigpending(&pending);
    if (!wasPending_ && sigismember(&pending, SIGPIPE) == 1) {
      const timespec now{};
      while (sigtimedwait(&pipe_, nullptr, &now) == -1 && errno == EINTR) {
      }
    }
    pthread_sigmask(SIG_SETMASK, &old_, nullptr);
    errno = callError;
  }
  SigpipeGuard(const SigpipeGuard&) = delete;
  SigpipeGuard& operator=(const SigpipeGuard&) = delete;

 private:
  sigset_t pipe_;
  sigset_t old_;
  bool wasPending_ = false;
};

bool IsIpLiteral(const std::string& host) {
  unsigned char address[16];
  return inet_pton(AF_INET, host.c_str(), address) == 1 ||
         inet_pton(AF_INET6, host.c_str(), address) == 1;
}

pop3::CertificateProblem ProblemOf(long verifyResult) {
  using P = pop3::CertificateProblem;
  switch (verifyResult) {
    case X509_V_ERR_HOSTNAME_MISMATCH:
    case X509_V_ERR_IP_ADDRESS_MISMATCH: return P::kHostMismatch;
    case X509_V_ERR_CERT_HAS_EXPIRED: return P::kExpired;
    case X509_V_ERR_CERT_NOT_YET_VALID: return P::kNotYetValid;
    case X509_V_ERR_CERT_REVOKED: return P::kRevoked;
    case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
    case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
    case X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE:
    case X509_V_ERR_CERT_UNTRUSTED: return P::kUntrusted;
    default: return P::kOther;
  }
}

// What one OpenSSL call's failure means for the caller.
enum class Next { kWaitRead, kWaitWrite, kClosed, kFailed };

Next Classify(SSL* ssl, int rc) {
  switch (SSL_get_error(ssl, rc)) {
    case SSL_ERROR_WANT_READ: return Next::kWaitRead;
    case SSL_ERROR_WANT_WRITE: return Next::kWaitWrite;
    case SSL_ERROR_ZERO_RETURN: return Next::kClosed;
    case SSL_ERROR_SYSCALL:
      // EOF without close_notify, or a reset: the server went away.
      if (errno == 0 || errno == ECONNRESET || errno == EPIPE) return Next::kClosed;
      return Next::kFailed;
    case SSL_ERROR_SSL:
      if (ERR_GET_REASON(ERR_peek_error()) == SSL_R_UNEXPECTED_EOF_WHILE_READING) {
        ERR_clear_error();
        return Next::kClosed;
      }
      return Next::kFailed;
    default: return Next::kFailed;
  }
}

class OpenSslTransport final : public pop3::Transport {
 public:
  OpenSslTransport(Socket socket, SslCtxPtr ctx, SslPtr ssl)
      : socket_(std::move(socket)), ctx_(std::move(ctx)), ssl_(std::move(ssl)) {}

  ~OpenSslTransport() override {
    // A polite close_notify if the socket takes it now; no waiting on the way out.
    if (!aborted_ && ssl_) {
      const SigpipeGuard guard;
      SSL_shutdown(ssl_.get());
    }
    ERR_clear_error();
  }

  IoResult Send(std::string_view data, std::chrono::milliseconds timeout) override {
    if (aborted_) return {IoStatus::kAborted, 0, {}};
    std::size_t sent = 0;
    Clock::time_point deadline = Clock::now() + timeout;
    while (sent < data.size()) {
      ERR_clear_error();
      errno = 0;
      std::size_t written = 0;
      int rc = 0;
      {
        const SigpipeGuard guard;
        rc = SSL_write_ex(ssl_.get(), data.data() + sent, data.size() - sent, &written);
      }
      if (rc == 1) {
        sent += written;
        deadline = Clock::now() + timeout;
        continue;
      }
      IoResult r = Handle(Classify(ssl_.get(), rc), deadline);
      if (r.status != IoStatus::kOk) return r;
    }
    return {IoStatus::kOk, sent, {}};
  }

  IoResult Receive(char* buffer, std::size_t capacity,
                   std::chrono::milliseconds timeout) override {
    if (aborted_) return {IoStatus::kAborted, 0, {}};
    const Clock::time_point deadline = Clock::now() + timeout;
    for (;;) {
      ERR_clear_error();
      errno = 0;
      std::size_t read = 0;
      int rc = 0;
      {
        const SigpipeGuard guard;  // a read may answer a key update with a write
        rc = SSL_read_ex(ssl_.get(), buffer, capacity, &read);
      }
      if (rc == 1) return {IoStatus::kOk, read, {}};
      IoResult r = Handle(Classify(ssl_.get(), rc), deadline);
      if (r.status != IoStatus::kOk) return r;
    }
  }

  void Abort() override {
    aborted_ = true;
    socket_.Close();
  }

 private:
  // kOk: try the call again.
  IoResult Handle(Next next, Clock::time_point deadline) {
    switch (next) {
      case Next::kWaitRead:
      case Next::kWaitWrite:
        switch (WaitForSocket(socket_.fd(), next == Next::kWaitWrite, Left(deadline))) {
          case WaitResult::kReady: return {IoStatus::kOk, 0, {}};
          case WaitResult::kTimedOut: return {IoStatus::kTimedOut, 0, {}};
          case WaitResult::kFailed: return {IoStatus::kFailed, 0, ErrnoText(errno)};
        }
        break;
      case Next::kClosed: return {IoStatus::kClosed, 0, {}};
      case Next::kFailed: break;
    }
    std::string text = OpenSslErrorText();
    if (text.empty()) text = ErrnoText(errno);
    return {IoStatus::kFailed, 0, text};
  }

  Socket socket_;
  SslCtxPtr ctx_;
  SslPtr ssl_;
  bool aborted_ = false;
};

}  // namespace

pop3::Result<std::unique_ptr<pop3::Transport>> OpenTlsTransport(
    Socket socket, const pop3::ConnectOptions& options) {
  ERR_clear_error();
  SslCtxPtr ctx(SSL_CTX_new(TLS_client_method()));
  if (!ctx) return pop3::TlsError(OpenSslErrorText());

  // SSL_LV 0 is for old servers: TLS 1.0/1.1 need security level 0 in OpenSSL 3 (their
  // handshakes use SHA-1/MD5). SSL 2 and 3 stay impossible either way.
  if (options.sslLv == 0) {
    SSL_CTX_set_min_proto_version(ctx.get(), TLS1_VERSION);
    SSL_CTX_set_security_level(ctx.get(), 0);
  } else {
    SSL_CTX_set_min_proto_version(ctx.get(), TLS1_2_VERSION);
  }

  if (options.verifyCertificate) {
    int loaded = options.caFile.empty()
                     ? SSL_CTX_set_default_verify_paths(ctx.get())
                     : SSL_CTX_load_verify_locations(ctx.get(), options.caFile.c_str(), nullptr);
    if (loaded != 1) return pop3::TlsError("証明書ストアを読めません: " + OpenSslErrorText());
    SSL_CTX_set_verify(ctx.get(), SSL_VERIFY_PEER, nullptr);
  } else {
    SSL_CTX_set_verify(ctx.get(), SSL_VERIFY_NONE, nullptr);
  }

  SslPtr ssl(SSL_new(ctx.get()));
  if (!ssl || SSL_set_fd(ssl.get(), socket.fd()) != 1) return pop3::TlsError(OpenSslErrorText());
  const bool ip = IsIpLiteral(options.host);
  if (!ip) SSL_set_tlsext_host_name(ssl.get(), options.host.c_str());
  if (options.verifyCertificate) {
    X509_VERIFY_PARAM* param = SSL_get0_param(ssl.get());
    X509_VERIFY_PARAM_set_hostflags(param, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
    int set = ip ? X509_VERIFY_PARAM_set1_ip_asc(param, options.host.c_str())
                 : X509_VERIFY_PARAM_set1_host(param, options.host.c_str(), 0);
    if (set != 1) return pop3::TlsError(OpenSslErrorText());
  }
  SSL_set_connect_state(ssl.get());

  const Clock::time_point deadline = Clock::now() + options.timeout;
  for (;;) {
    ERR_clear_error();
    errno = 0;
    int rc = 0;
    {
      const SigpipeGuard guard;
      rc = SSL_do_handshake(ssl.get());
    }
    if (rc == 1) break;
    Next next = Classify(ssl.get(), rc);
    if (next == Next::kWaitRead || next == Next::kWaitWrite) {
      WaitResult w = WaitForSocket(socket.fd(), next == Next::kWaitWrite, Left(deadline));
      if (w == WaitResult::kReady) continue;
      if (w == WaitResult::kTimedOut) {
        return pop3::Status(pop3::ErrorKind::kTimeout,
                            "SSL/TLS の接続を確立できません: サーバーから応答がありません");
      }
      return pop3::TlsError(ErrnoText(errno));
    }
    long verify = SSL_get_verify_result(ssl.get());
    if (options.verifyCertificate && verify != X509_V_OK) {
      ERR_clear_error();
      return pop3::CertificateError(ProblemOf(verify), X509_verify_cert_error_string(verify));
    }
    if (next == Next::kClosed) return pop3::TlsError("サーバーが接続を切りました");
    std::string text = OpenSslErrorText();
    return pop3::TlsError(text.empty() ? ErrnoText(errno) : text);
  }
  return std::unique_ptr<pop3::Transport>(
      std::make_unique<OpenSslTransport>(std::move(socket), std::move(ctx), std::move(ssl)));
}

}  // namespace pelimo::platform::posix
