// TLS for POP3 (implicit TLS, as on port 995) with SChannel. The handshake and the records
// run over our own non-blocking socket, so every wait pumps messages like the plain one.
// Certificates are checked by hand (SCH_CRED_MANUAL_CRED_VALIDATION) so that the check can be
// switched off per account and its failure explained in the program's words.
#include "platform/win32/pop3_tls_schannel.h"

#include <windows.h>
#include <schannel.h>
#include <security.h>
#include <sspi.h>
#include <wincrypt.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "check/pop3/connect_errors.h"
#include "platform/os_error.h"
#include "platform/win32/wide.h"

namespace pelimo::platform::win32 {
namespace {

using pop3::IoResult;
using pop3::IoStatus;

// Time left until `deadline`, clamped so that a deadline already passed gives 0 ms rather than a
// negative span; e.g. a deadline 5 ms in the past yields 0, which is then passed on as the wait
// timeout.
std::chrono::milliseconds Left(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? left : std::chrono::milliseconds(0);
}

// Owns an SSPI credentials handle. `valid` says whether the handle must be freed, and a move hands
// that duty to the new object and clears it in the old one, so the handle is freed once.
struct Credentials {
  CredHandle handle{};
  bool valid = false;
  Credentials() = default;
  Credentials(Credentials&& other) noexcept : handle(other.handle), valid(other.valid) {
    other.valid = false;
  }
  Credentials(const Credentials&) = delete;
  ~Credentials() {
    if (valid) FreeCredentialsHandle(&handle);
  }
};

// Same ownership rule for the security context: only a context that InitializeSecurityContextW
// actually created is marked valid and later deleted.
struct Context {
  CtxtHandle handle{};
  bool valid = false;
  Context() = default;
  Context(Context&& other) noexcept : handle(other.handle), valid(other.valid) {
    other.valid = false;
  }
  Context(const Context&) = delete;
  ~Context() {
    if (valid) DeleteSecurityContext(&handle);
  }
};

// Output tokens that SChannel allocated (ISC_REQ_ALLOCATE_MEMORY).
struct TokenFree {
  // Null is allowed because the output buffer pointer stays null when SChannel produced nothing to
  // send.
  void operator()(void* p) const {
    if (p != nullptr) FreeContextBuffer(p);
  }
};
using Token = std::unique_ptr<void, TokenFree>;

struct CertFree {
  void operator()(const CERT_CONTEXT* c) const { CertFreeCertificateContext(c); }
};
struct ChainFree {
  void operator()(const CERT_CHAIN_CONTEXT* c) const { CertFreeCertificateChain(c); }
};

// Flags for every InitializeSecurityContextW call, both the handshake and the shutdown.
// ALLOCATE_MEMORY makes SChannel allocate output tokens, which Token frees. MANUAL_CRED_VALIDATION
// keeps SChannel from rejecting the server certificate itself, leaving that to
// VerifyServerCertificate. STREAM selects record framing with a header and a trailer.
constexpr DWORD kContextRequest = ISC_REQ_SEQUENCE_DETECT | ISC_REQ_REPLAY_DETECT |
                                  ISC_REQ_CONFIDENTIALITY | ISC_REQ_EXTENDED_ERROR |
                                  ISC_REQ_ALLOCATE_MEMORY | ISC_REQ_STREAM |
                                  ISC_REQ_MANUAL_CRED_VALIDATION;

std::string StatusText(SECURITY_STATUS status) {
  return OsErrorText(SystemError(status));
}

// Sorts an SSL policy error code into the category shown to the user; any code not listed, unknown
// ones included, falls to kOther.
pop3::CertificateProblem ProblemOf(DWORD error) {
  using P = pop3::CertificateProblem;
  switch (static_cast<HRESULT>(error)) {
    case CERT_E_CN_NO_MATCH: return P::kHostMismatch;
    case CERT_E_UNTRUSTEDROOT:
    case CERT_E_UNTRUSTEDTESTROOT:
    case CERT_E_CHAINING:
    case TRUST_E_CERT_SIGNATURE: return P::kUntrusted;
    case CERT_E_EXPIRED: return P::kExpired;
    case CRYPT_E_REVOKED: return P::kRevoked;
    default: return P::kOther;
  }
}

// Deleters so that unique_ptr closes the CA memory store and frees a custom chain engine on every
// return path.
struct StoreClose {
  void operator()(void* store) const { CertCloseStore(store, 0); }
};
using StorePtr = std::unique_ptr<void, StoreClose>;
struct EngineFree {
  void operator()(void* engine) const {
    CertFreeCertificateChainEngine(static_cast<HCERTCHAINENGINE>(engine));
  }
};

// Every certificate of a PEM file, in a memory store (the tests' own CA).
pop3::Result<StorePtr> LoadCaFile(const std::string& path) {
  // A file that cannot be opened leaves `pem` empty, so no block is found and the function ends
  // with the read error below, just as it does for a file without certificates.
  std::string pem;
  if (FILE* f = _wfopen(pelimo::win32::ToWide(path).c_str(), L"rb")) {
    char chunk[4096];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) pem.append(chunk, n);
    std::fclose(f);
  }
  StorePtr store(CertOpenStore(CERT_STORE_PROV_MEMORY, 0, 0, 0, nullptr));
  const std::string begin = "-----BEGIN CERTIFICATE-----";
  const std::string end = "-----END CERTIFICATE-----";
  int added = 0;
  // Each round takes one BEGIN..END block. The next search starts one past the current BEGIN. A
  // BEGIN without a matching END stops the loop, but the blocks before it still count.
  for (std::size_t at = pem.find(begin); store && at != std::string::npos;
       at = pem.find(begin, at + 1)) {
    std::size_t stop = pem.find(end, at);
    if (stop == std::string::npos) break;
    std::string block = pem.substr(at, stop + end.size() - at);
    DWORD size = 0;
    // The first call only asks for the decoded size. A block that does not decode is skipped
    // rather than failing the whole file.
    if (!CryptStringToBinaryA(block.c_str(), static_cast<DWORD>(block.size()),
                              CRYPT_STRING_BASE64HEADER, nullptr, &size, nullptr, nullptr)) {
      continue;
    }
    std::vector<BYTE> der(size);
    // ADD_ALWAYS adds without checking for duplicates; only blocks that were both decoded and
    // stored are counted.
    if (CryptStringToBinaryA(block.c_str(), static_cast<DWORD>(block.size()),
                             CRYPT_STRING_BASE64HEADER, der.data(), &size, nullptr, nullptr) &&
        CertAddEncodedCertificateToStore(store.get(), X509_ASN_ENCODING, der.data(), size,
                                         CERT_STORE_ADD_ALWAYS, nullptr)) {
      ++added;
    }
  }
  // Success needs at least one stored certificate; bad blocks among good ones are dropped without
  // notice.
  if (added == 0) return pop3::TlsError("証明書ファイルを読めません: " + path);
  return store;
}

// What the chain itself says, before any name is looked at. Checked here and not left to the
// SSL policy alone, which under Wine lets an incomplete chain pass.
pop3::Status ChainProblem(DWORD errors) {
  using P = pop3::CertificateProblem;
  // The bits are tested in a fixed order and the first match wins; e.g. a chain that is both
  // expired and has an untrusted root reports kUntrusted, because the untrusted test comes before
  // the time test.
  if (errors == CERT_TRUST_NO_ERROR) return {};
  if (errors & CERT_TRUST_IS_REVOKED) {
    return pop3::CertificateError(P::kRevoked, OsErrorText(SystemError(CRYPT_E_REVOKED)));
  }
  if (errors & CERT_TRUST_IS_PARTIAL_CHAIN) {
    return pop3::CertificateError(P::kUntrusted, OsErrorText(SystemError(CERT_E_CHAINING)));
  }
  if (errors & (CERT_TRUST_IS_UNTRUSTED_ROOT | CERT_TRUST_IS_NOT_SIGNATURE_VALID |
                CERT_TRUST_IS_CYCLIC)) {
    return pop3::CertificateError(P::kUntrusted, OsErrorText(SystemError(CERT_E_UNTRUSTEDROOT)));
  }
  if (errors & CERT_TRUST_IS_NOT_TIME_VALID) {
    return pop3::CertificateError(P::kExpired, OsErrorText(SystemError(CERT_E_EXPIRED)));
  }
  if (errors & CERT_TRUST_IS_NOT_VALID_FOR_USAGE) {
    return pop3::CertificateError(P::kOther, OsErrorText(SystemError(CERT_E_WRONG_USAGE)));
  }
  // Bits not named above are reported as their raw value, written as eight hex digits.
  char code[32];
  std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(errors));
  return pop3::CertificateError(P::kOther, code);
}

// The chain to a trusted root (the Windows store, or only `caStore` when given), then the
// SSL policy with the host name. No revocation check: fetching lists from the network would
// stall the check on slow links.
pop3::Status VerifyServerCertificate(CtxtHandle* context, const std::string& host,
                                     void* caStore) {
  // On success the returned certificate context belongs to the caller and is handed to
  // `certificate`, which frees it.
  PCCERT_CONTEXT raw = nullptr;
  if (QueryContextAttributesW(context, SECPKG_ATTR_REMOTE_CERT_CONTEXT, &raw) != SEC_E_OK ||
      raw == nullptr) {
    return pop3::CertificateError(pop3::CertificateProblem::kOther,
                                  "サーバーが証明書を送ってきませんでした");
  }
  std::unique_ptr<const CERT_CONTEXT, CertFree> certificate(raw);

  // With no CA store the engine stays null, so CertGetCertificateChain uses the default engine and
  // the Windows roots. With a store, hExclusiveRoot makes that store the only source of trusted
  // roots.
  std::unique_ptr<void, EngineFree> engine;
  if (caStore != nullptr) {
    CERT_CHAIN_ENGINE_CONFIG config{};
    config.cbSize = sizeof config;
    config.hExclusiveRoot = caStore;
    HCERTCHAINENGINE created = nullptr;
    if (!CertCreateCertificateChainEngine(&config, &created)) {
      return pop3::CertificateError(pop3::CertificateProblem::kOther,
                                    OsErrorText(SystemError(GetLastError())));
    }
    engine.reset(created);
  }

  // Usages combined with OR: the chain meets the usage test when it allows any one of these three,
  // and cUsageIdentifier must equal the array length.
  LPSTR usages[] = {const_cast<LPSTR>(szOID_PKIX_KP_SERVER_AUTH),
                    const_cast<LPSTR>(szOID_SERVER_GATED_CRYPTO),
                    const_cast<LPSTR>(szOID_SGC_NETSCAPE)};
  CERT_CHAIN_PARA chainPara{};
  chainPara.cbSize = sizeof chainPara;
  chainPara.RequestedUsage.dwType = USAGE_MATCH_TYPE_OR;
  chainPara.RequestedUsage.Usage.cUsageIdentifier = 3;
  chainPara.RequestedUsage.Usage.rgpszUsageIdentifier = usages;
  PCCERT_CHAIN_CONTEXT rawChain = nullptr;
  // The certificate's own store holds what the server sent, so intermediates missing locally can
  // still complete the chain. Flags 0 ask for no revocation checking.
  if (!CertGetCertificateChain(static_cast<HCERTCHAINENGINE>(engine.get()), certificate.get(),
                               nullptr, certificate->hCertStore, &chainPara, 0, nullptr,
                               &rawChain)) {
    return pop3::CertificateError(pop3::CertificateProblem::kOther,
                                  OsErrorText(SystemError(GetLastError())));
  }
  std::unique_ptr<const CERT_CHAIN_CONTEXT, ChainFree> chain(rawChain);
  // The chain is judged before the name, so an untrusted chain is never reported as a host
  // mismatch.
  if (pop3::Status s = ChainProblem(chain->TrustStatus.dwErrorStatus); !s.ok()) return s;

  // `name` must outlive the policy call, because `ssl` holds a pointer into it.
  std::wstring name = pelimo::win32::ToWide(host);
  SSL_EXTRA_CERT_CHAIN_POLICY_PARA ssl{};
  ssl.cbSize = sizeof ssl;
  ssl.dwAuthType = AUTHTYPE_SERVER;
  ssl.pwszServerName = name.data();
  CERT_CHAIN_POLICY_PARA policy{};
  policy.cbSize = sizeof policy;
  policy.pvExtraPolicyPara = &ssl;
  CERT_CHAIN_POLICY_STATUS status{};
  status.cbSize = sizeof status;
  // A false return means the policy check itself could not run; a verdict on the certificate comes
  // back in status.dwError instead.
  if (!CertVerifyCertificateChainPolicy(CERT_CHAIN_POLICY_SSL, chain.get(), &policy,
                                        &status)) {
    return pop3::CertificateError(pop3::CertificateProblem::kOther,
                                  OsErrorText(SystemError(GetLastError())));
  }
  if (status.dwError != 0) {
    return pop3::CertificateError(ProblemOf(status.dwError), OsErrorText(SystemError(status.dwError)));
  }
  return {};
}

// Transport used after a finished handshake. Plaintext goes out as encrypted records through
// Socket. Incoming bytes are buffered and decrypted one record at a time, starting with any bytes
// left over from the handshake.
class SchannelTransport final : public pop3::Transport {
 public:
  SchannelTransport(std::unique_ptr<Socket> socket, Credentials credentials, Context context,
                    SecPkgContext_StreamSizes sizes, std::string incoming)
      : socket_(std::move(socket)),
        credentials_(std::move(credentials)),
        context_(std::move(context)),
        sizes_(sizes),
        incoming_(std::move(incoming)) {}

  // close_notify is sent only on an orderly end: not after an abort, and not once the server has
  // closed its side.
  ~SchannelTransport() override {
    if (!socket_->aborted() && !closed_) SendCloseNotify();
  }

  // The data is split into records of at most cbMaximumMessage; e.g. with a maximum of 16384,
  // 40000 bytes go out as 16384, 16384 and 7232. Each record's SendAll gets the full `timeout`.
  IoResult Send(std::string_view data, std::chrono::milliseconds timeout) override {
    if (socket_->aborted()) return {IoStatus::kAborted, 0, {}};
    std::size_t offset = 0;
    while (offset < data.size()) {
      const std::size_t length =
          std::min<std::size_t>(data.size() - offset, sizes_.cbMaximumMessage);
      // Room for header, payload and trailer, because EncryptMessage works in place inside this
      // string.
      std::string record(sizes_.cbHeader + length + sizes_.cbTrailer, '\0');
      std::memcpy(record.data() + sizes_.cbHeader, data.data() + offset, length);
      SecBuffer buffers[4] = {
          {sizes_.cbHeader, SECBUFFER_STREAM_HEADER, record.data()},
          {static_cast<unsigned long>(length), SECBUFFER_DATA, record.data() + sizes_.cbHeader},
          {sizes_.cbTrailer, SECBUFFER_STREAM_TRAILER,
           record.data() + sizes_.cbHeader + length},
          {0, SECBUFFER_EMPTY, nullptr},
      };
      SecBufferDesc description{SECBUFFER_VERSION, 4, buffers};
      SECURITY_STATUS status = EncryptMessage(&context_.handle, 0, &description, 0);
      if (status != SEC_E_OK) return {IoStatus::kFailed, 0, StatusText(status)};
      // The sizes are read again after EncryptMessage, because it may write fewer trailer bytes
      // than cbTrailer reserves.
      const std::size_t total = buffers[0].cbBuffer + buffers[1].cbBuffer + buffers[2].cbBuffer;
      IoResult sent = socket_->SendAll(std::string_view(record.data(), total), timeout);
      // On failure the socket's result is returned as it is; records already on the wire stay
      // sent.
      if (sent.status != IoStatus::kOk) return sent;
      offset += length;
    }
    // The whole input is reported as sent only once every record has gone out.
    return {IoStatus::kOk, data.size(), {}};
  }

  IoResult Receive(char* buffer, std::size_t capacity,
                   std::chrono::milliseconds timeout) override {
    if (socket_->aborted()) return {IoStatus::kAborted, 0, {}};
    // One deadline for the whole call, so the several reads needed to assemble a record share
    // `timeout` instead of each getting the full amount.
    const Clock::time_point deadline = Clock::now() + timeout;
    for (;;) {
      // Decrypted bytes are handed out before anything else, so a close or new data never hides
      // them. The caller may get fewer than `capacity` bytes and must call again for the rest.
      if (plainPos_ < plain_.size()) {
        std::size_t n = std::min(capacity, plain_.size() - plainPos_);
        std::memcpy(buffer, plain_.data() + plainPos_, n);
        plainPos_ += n;
        return {IoStatus::kOk, n, {}};
      }
      if (closed_) return {IoStatus::kClosed, 0, {}};
      // needMore_ keeps an incomplete record from going back to DecryptMessage until more bytes
      // arrive. After a kOk decrypt the loop goes round to hand out plain_ or to read.
      if (!incoming_.empty() && !needMore_) {
        IoResult decrypted = Decrypt();
        if (decrypted.status != IoStatus::kOk) return decrypted;
        continue;
      }
      char chunk[16 * 1024];
      IoResult got = socket_->ReceiveSome(chunk, sizeof chunk, Left(deadline));
      if (got.status != IoStatus::kOk) return got;
      incoming_.append(chunk, got.bytes);
      // The new bytes may complete the record, so decryption is allowed again.
      needMore_ = false;
    }
  }

  void Abort() override { socket_->Abort(); }

 private:
  // Decrypts the records in incoming_ into plain_; kOk also when more bytes are needed.
  IoResult Decrypt() {
    // Decryption happens in place. The data buffer covers all of incoming_, and the three empty
    // buffers come back describing the header, the plaintext and any extra bytes.
    SecBuffer buffers[4] = {
        {static_cast<unsigned long>(incoming_.size()), SECBUFFER_DATA, incoming_.data()},
        {0, SECBUFFER_EMPTY, nullptr},
        {0, SECBUFFER_EMPTY, nullptr},
        {0, SECBUFFER_EMPTY, nullptr},
    };
    SecBufferDesc description{SECBUFFER_VERSION, 4, buffers};
    SECURITY_STATUS status = DecryptMessage(&context_.handle, &description, 0, nullptr);
    // incoming_ is kept unchanged so that the next read appends to the partial record.
    if (status == SEC_E_INCOMPLETE_MESSAGE) {
      needMore_ = true;
      return {IoStatus::kOk, 0, {}};
    }
    if (status == SEC_I_CONTEXT_EXPIRED) {  // the server's close_notify
      closed_ = true;
      return {IoStatus::kClosed, 0, {}};
    }
    if (status == SEC_I_RENEGOTIATE) {
      return {IoStatus::kFailed, 0, "サーバーが再ネゴシエーションを求めました(未対応)"};
    }
    if (status != SEC_E_OK) return {IoStatus::kFailed, 0, StatusText(status)};
    // Both point into incoming_, which is about to be replaced: copy first.
    std::string extra;
    // Replacing plain_ loses nothing, because Receive calls Decrypt only after plainPos_ has
    // reached the end of plain_.
    plain_.clear();
    plainPos_ = 0;
    for (int i = 1; i < 4; ++i) {
      const char* bytes = static_cast<const char*>(buffers[i].pvBuffer);
      // A record without payload leaves plain_ empty; Receive then goes on decrypting or reading.
      if (buffers[i].BufferType == SECBUFFER_DATA) plain_.assign(bytes, buffers[i].cbBuffer);
      if (buffers[i].BufferType == SECBUFFER_EXTRA) extra.assign(bytes, buffers[i].cbBuffer);
    }
    // The extra bytes are the start of the next record and become the new input. With none,
    // incoming_ ends up empty and the next Receive reads from the socket.
    incoming_ = std::move(extra);
    return {IoStatus::kOk, 0, {}};
  }

  // Shutdown takes two steps: ApplyControlToken marks the context for shutdown, then one more
  // InitializeSecurityContextW produces the close_notify alert as an output token. Any failure
  // just skips sending.
  void SendCloseNotify() {
    DWORD type = SCHANNEL_SHUTDOWN;
    SecBuffer in{sizeof type, SECBUFFER_TOKEN, &type};
    SecBufferDesc inDescription{SECBUFFER_VERSION, 1, &in};
    if (ApplyControlToken(&context_.handle, &inDescription) != SEC_E_OK) return;
    SecBuffer out{0, SECBUFFER_TOKEN, nullptr};
    SecBufferDesc outDescription{SECBUFFER_VERSION, 1, &out};
    DWORD got = 0;
    InitializeSecurityContextW(&credentials_.handle, &context_.handle, nullptr, kContextRequest,
                               0, 0, nullptr, 0, nullptr, &outDescription, &got, nullptr);
    Token token(out.pvBuffer);
    if (out.cbBuffer > 0 && token) {
      // Sent without waiting, so destruction never blocks on a slow peer.
      socket_->SendWithoutWaiting(std::string_view(static_cast<char*>(out.pvBuffer), out.cbBuffer));
    }
  }

  std::unique_ptr<Socket> socket_;
  Credentials credentials_;
  Context context_;
  // Header, trailer and maximum payload per record, read once after the handshake and used for
  // every Send.
  SecPkgContext_StreamSizes sizes_;
  std::string incoming_;  // encrypted bytes not decrypted yet
  std::string plain_;     // decrypted bytes not handed out yet
  // Read position in plain_; it equals plain_.size() when everything has been handed out.
  std::size_t plainPos_ = 0;
  // Set when DecryptMessage reported an incomplete record; cleared once more bytes arrive.
  bool needMore_ = false;
  // Set when the server's close_notify was decrypted. From then on Receive reports kClosed and the
  // destructor sends nothing.
  bool closed_ = false;
};

// Turns a failed read or send during the handshake into a status. kFailed keeps the socket's
// reason as a TLS error; kOk would give the same, but both callers pass only failures.
pop3::Status ReceiveFailure(const IoResult& r) {
  switch (r.status) {
    case IoStatus::kTimedOut:
      return {pop3::ErrorKind::kTimeout,
              "SSL/TLS の接続を確立できません: サーバーから応答がありません"};
    case IoStatus::kAborted: return {pop3::ErrorKind::kAborted, "通信を中止しました"};
    case IoStatus::kClosed: return pop3::TlsError("サーバーが接続を切りました");
    case IoStatus::kOk:
    case IoStatus::kFailed: break;
  }
  return pop3::TlsError(r.reason);
}

// SSL_LV 0 is for old servers: TLS 1.0 and 1.1 too, and no strong-crypto-only filter.
SCHANNEL_CRED OlderCredentialsFor(int sslLv) {
  SCHANNEL_CRED c{};
  c.dwVersion = SCHANNEL_CRED_VERSION;
  if (sslLv == 0) {
    c.grbitEnabledProtocols = SP_PROT_TLS1_0_CLIENT | SP_PROT_TLS1_1_CLIENT | SP_PROT_TLS1_2_CLIENT;
    c.dwFlags = SCH_CRED_MANUAL_CRED_VALIDATION | SCH_CRED_NO_DEFAULT_CREDS;
  } else {
    c.grbitEnabledProtocols = SP_PROT_TLS1_2_CLIENT;
    c.dwFlags = SCH_CRED_MANUAL_CRED_VALIDATION | SCH_CRED_NO_DEFAULT_CREDS |
                SCH_USE_STRONG_CRYPTO;
  }
  return c;
}

// The newer structure names what must not be used; everything else the system has (TLS 1.3
// where it exists) may be negotiated.
DWORD DisabledProtocolsFor(int sslLv) {
  DWORD disabled = SP_PROT_SSL2_CLIENT | SP_PROT_SSL3_CLIENT;
  if (sslLv != 0) disabled |= SP_PROT_TLS1_0_CLIENT | SP_PROT_TLS1_1_CLIENT;
  return disabled;
}

}  // namespace

AcquireSchannelCredentials SystemAcquire() {
  return [](void* authData, CredHandle* out) {
    // The call requires an expiry output, but its value is not used.
    TimeStamp expiry;
    return AcquireCredentialsHandleW(nullptr, const_cast<SEC_WCHAR*>(UNISP_NAME_W),
                                     SECPKG_CRED_OUTBOUND, nullptr, authData, nullptr, nullptr,
                                     out, &expiry);
  };
}

AcquiredCredentials AcquireClientCredentials(int sslLv, const AcquireSchannelCredentials& acquire,
                                             CredHandle* out) {
  // `parameters` and `newer` stay alive until acquire returns, which covers the time the call
  // reads the pointer in pTlsParameters.
  TLS_PARAMETERS parameters{};
  parameters.grbitDisabledProtocols = DisabledProtocolsFor(sslLv);
  SCH_CREDENTIALS newer{};
  newer.dwVersion = SCH_CREDENTIALS_VERSION;
  newer.dwFlags = SCH_CRED_MANUAL_CRED_VALIDATION | SCH_CRED_NO_DEFAULT_CREDS;
  if (sslLv != 0) newer.dwFlags |= SCH_USE_STRONG_CRYPTO;
  newer.cTlsParameters = 1;
  newer.pTlsParameters = &parameters;
  AcquiredCredentials result;
  // `kind` records which structure the last attempt used. When both attempts fail, `status` holds
  // the older structure's error and `kind` is kSchannelCred.
  result.status = acquire(&newer, out);
  result.kind = CredentialsKind::kSchCredentials;
  if (result.status == SEC_E_OK) return result;

  // Refused (an unknown structure version reads as unknown credentials or a bad argument):
  // the older structure, as before TLS 1.3 existed.
  SCHANNEL_CRED older = OlderCredentialsFor(sslLv);
  // The fallback runs on any status other than SEC_E_OK, not only the two refusals named above.
  result.status = acquire(&older, out);
  result.kind = CredentialsKind::kSchannelCred;
  return result;
}

bool SchannelAvailable() {
  // Computed once per process at the first call, with level 1. The probe handle is freed by
  // Credentials' destructor as the lambda returns.
  static const bool available = [] {
    Credentials credentials;
    credentials.valid =
        AcquireClientCredentials(1, SystemAcquire(), &credentials.handle).status == SEC_E_OK;
    return credentials.valid;
  }();
  return available;
}

pop3::Result<std::unique_ptr<pop3::Transport>> OpenTlsTransport(
    std::unique_ptr<Socket> socket, const pop3::ConnectOptions& options) {
  // The CA file is read only when verification is on and a file is set; otherwise caStore stays
  // null and the Windows roots apply.
  StorePtr caStore;
  if (options.verifyCertificate && !options.caFile.empty()) {
    pop3::Result<StorePtr> loaded = LoadCaFile(options.caFile);
    if (!loaded.ok()) return loaded.status();
    caStore = std::move(*loaded);
  }
  Credentials credentials;
  SECURITY_STATUS status =
      AcquireClientCredentials(options.sslLv, SystemAcquire(), &credentials.handle).status;
  if (status != SEC_E_OK) return pop3::TlsError(StatusText(status));
  // The handle is marked valid only after success, so a failed acquire frees nothing.
  credentials.valid = true;

  std::wstring target = pelimo::win32::ToWide(options.host);
  // One deadline covers the whole handshake, across every read and send in the loop.
  const Clock::time_point deadline = Clock::now() + options.timeout;
  Context context;
  std::string incoming;
  bool needRead = false;
  // In the first round there is no context and no input yet; the call creates the context in
  // context.handle and produces the ClientHello.
  bool first = true;
  for (;;) {
    if (needRead) {
      char chunk[16 * 1024];
      IoResult got = socket->ReceiveSome(chunk, sizeof chunk, Left(deadline));
      if (got.status != IoStatus::kOk) return ReceiveFailure(got);
      incoming.append(chunk, got.bytes);
    }
    SecBuffer in[2] = {
        {static_cast<unsigned long>(incoming.size()), SECBUFFER_TOKEN, incoming.data()},
        {0, SECBUFFER_EMPTY, nullptr},
    };
    SecBufferDesc inDescription{SECBUFFER_VERSION, 2, in};
    SecBuffer out[1] = {{0, SECBUFFER_TOKEN, nullptr}};
    SecBufferDesc outDescription{SECBUFFER_VERSION, 1, out};
    DWORD gotFlags = 0;
    status = InitializeSecurityContextW(
        &credentials.handle, first ? nullptr : &context.handle,
        const_cast<SEC_WCHAR*>(target.c_str()), kContextRequest, 0, 0,
        first ? nullptr : &inDescription, 0, first ? &context.handle : nullptr,
        &outDescription, &gotFlags, nullptr);
    // Only the first call creates the context, so `valid` is set there alone; after a failed first
    // call nothing is deleted.
    if (first && (status == SEC_E_OK || status == SEC_I_CONTINUE_NEEDED)) context.valid = true;
    first = false;
    Token token(out[0].pvBuffer);
    // Partial server message: all of `incoming` is kept, more is read, and the call is repeated
    // with the longer buffer. Token has already taken any output buffer, so it is still freed.
    if (status == SEC_E_INCOMPLETE_MESSAGE) {
      needRead = true;
      continue;
    }
    // Send what SChannel produced, an alert included, before looking at the status.
    if (out[0].cbBuffer > 0 && token) {
      IoResult sent = socket->SendAll(
          std::string_view(static_cast<char*>(out[0].pvBuffer), out[0].cbBuffer),
          Left(deadline));
      // When SChannel reported an error and its alert could not be sent, the SChannel error is
      // returned rather than the socket's.
      if (sent.status != IoStatus::kOk && status != SEC_E_OK &&
          status != SEC_I_CONTINUE_NEEDED) {
        return pop3::TlsError(StatusText(status));
      }
      if (sent.status != IoStatus::kOk) return ReceiveFailure(sent);
    }
    // SECBUFFER_EXTRA gives the unused bytes at the end of the input, and only those are kept;
    // e.g. 100 bytes passed in with 30 extra erases the first 70.
    if (in[1].BufferType == SECBUFFER_EXTRA && in[1].cbBuffer > 0) {
      incoming.erase(0, incoming.size() - in[1].cbBuffer);
    } else {
      incoming.clear();
    }
    if (status == SEC_E_OK) break;
    if (status == SEC_I_CONTINUE_NEEDED) {
      // Leftover bytes may already hold the next server message, so they go to the next call
      // before any further read.
      needRead = incoming.empty();
      continue;
    }
    if (status == SEC_I_INCOMPLETE_CREDENTIALS) {
      // The server asks for a client certificate; we have none to give and go on without.
      needRead = false;
      // The call is repeated with the leftover input and no new read.
      continue;
    }
    // Any other status ends the handshake as a TLS error.
    return pop3::TlsError(StatusText(status));
  }

  // Checked only after the handshake, when the remote certificate can be queried. With
  // verification off, any certificate is accepted.
  if (options.verifyCertificate) {
    pop3::Status verified = VerifyServerCertificate(&context.handle, options.host, caStore.get());
    if (!verified.ok()) return verified;
  }
  SecPkgContext_StreamSizes sizes{};
  status = QueryContextAttributesW(&context.handle, SECPKG_ATTR_STREAM_SIZES, &sizes);
  if (status != SEC_E_OK) return pop3::TlsError(StatusText(status));
  // Clears the check set while connecting, so from here on waits end early only through Abort().
  socket->SetAbortCheck({});
  // Bytes after the handshake (the greeting may come with the last flight) stay queued.
  return std::unique_ptr<pop3::Transport>(std::make_unique<SchannelTransport>(
      std::move(socket), std::move(credentials), std::move(context), sizes,
      std::move(incoming)));
}

}  // namespace pelimo::platform::win32
