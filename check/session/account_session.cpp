/*
 * Runs one account's POP3 check inside a check cycle. CheckAccount builds connection options from
 * the account settings and hands them to PlainSession or SslSession. Each session logs in through
 * OpenSession, appends server replies to state_.CheckLog and passes the message count to Examine.
 * Examine runs the filter and records the account's block in the shared CycleState. Every failure
 * path goes through a Report function, which sets CheckError, adds one AccountFailure, writes log
 * lines and restores the wait cursor. When rememberHeaders is set, knownServers_ and headerMemory_
 * outlive single checks, and sslClient_ exposes the live SSL client to Disconnect only while
 * SslSession runs.
 */
#include "check/session/account_session.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "check/balloon/markup.h"
#include "check/filter/message_filter.h"
#include "check/pop3/reply.h"

namespace pelimo {

namespace {

using pop3::ErrorKind;
using pop3::Status;

// The POP3 line ending, used both to split server text and to end check-log lines.
constexpr std::string_view kCrLf = "\r\n";

// Any byte up to space counts as blank, control bytes included. Bytes of 0x80 and above are kept,
// so "  995\t" gives "995".
std::string Trimmed(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && static_cast<unsigned char>(text[begin]) <= ' ') ++begin;
  while (end > begin && static_cast<unsigned char>(text[end - 1]) <= ' ') --end;
  return std::string(text.substr(begin, end - begin));
}

// Server text is outside input: made printable line by line, joined with `joint`.
std::string PrintableLines(std::string_view text, std::string_view joint) {
  // When no CRLF remains, `end` is npos and substr takes the rest of the text. With joint " ",
  // "a\r\nb" gives "a b". Each line is cut to PrintableExcerpt's default length on its own, and
  // empty text gives an empty string.
  std::string out;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(kCrLf, start);
    out += pop3::PrintableExcerpt(text.substr(start, end - start));
    if (end == std::string_view::npos) break;
    out += joint;
    start = end + kCrLf.size();
  }
  return out;
}

// Replies that arrived but say nothing the program can use: the server is reachable and the
// login may well be right, so these are no login failure.
bool IsUnreadableReply(const Status& status) {
  switch (status.kind()) {
    case ErrorKind::kProtocol:
    case ErrorKind::kReplyCut:
    case ErrorKind::kLineTooLong:
    case ErrorKind::kReplyTooLarge:
      return true;
    default:
      return false;
  }
}

// QUIT was answered (well or not), so LastReply() is its answer.
bool QuitAnswered(const Status& status) {
  // Only these kinds mean a reply line came back. After a time-out or a closed connection the
  // reason is logged instead of LastReply().
  return status.ok() || status.kind() == ErrorKind::kServerError ||
         status.kind() == ErrorKind::kProtocol;
}

// Used only by the SSL session. The plain session sends every unsuccessful, readable open to
// ReportLoginFailure, whatever its kind.
bool IsLoginRefusal(const Status& status) {
  return status.kind() == ErrorKind::kUserRejected ||
         status.kind() == ErrorKind::kPasswordRejected;
}

// Stops at the first CR or LF. Text with neither is returned whole.
std::string FirstLine(std::string_view text) {
  const std::size_t end = text.find_first_of("\r\n");
  return std::string(text.substr(0, end));
}

// The account's block of the last check goes, buffer and all: cleared only, it would stay
// allocated beside the new block while that is composed.
void ReleaseBlock(std::string& block) { std::string().swap(block); }

// What the remembered headers and capabilities belong to: another server, user, port or kind
// of session is another mailbox.
std::string SettingsKey(const pop3::ConnectOptions& options, std::string_view user, bool ssl) {
  // The '\n' separators keep fields from running into each other. Host "h", user "u", port 995
  // over SSL give "h\nu\n995\nSSL".
  return options.host + '\n' + std::string(user) + '\n' + std::to_string(options.port) + '\n' +
         (ssl ? "SSL" : "plain");
}

}  // namespace

// Trimming allows blanks around the digits. Signs and inner spaces fail. The five-digit cap keeps
// `value` small before the range check, so "99999" and "0" are both refused. The error message
// quotes the untrimmed text.
int ParseMailPort(std::string_view text, int account) {
  const std::string digits = Trimmed(text);
  long value = 0;
  bool ok = !digits.empty() && digits.size() <= 5;
  for (char c : digits) {
    if (c < '0' || c > '9') {
      ok = false;
      break;
    }
    value = value * 10 + (c - '0');
  }
  if (!ok || value < 1 || value > 65535) {
    throw SettingValueError("アカウント" + std::to_string(account) + " のポート番号「" +
                            std::string(text) + "」は正しい数値ではありません");
  }
  return static_cast<int>(value);
}

struct AccountSession::Account {
  int number = 0;
  // A reference, so SslSession's copy of an Account still points at the same settings.
  const AccountSettings& settings;
  pop3::ConnectOptions options;
};

AccountSession::AccountSession(CycleState& state, const Settings& settings, SessionPorts ports,
                               SessionOptions options)
    : state_(state), settings_(settings), ports_(ports), options_(std::move(options)) {}

// Only aborts. sslClient_ is cleared by SslSession's Registration, not here.
void AccountSession::Disconnect() {
  if (sslClient_ != nullptr) sslClient_->Abort();
}

// The exit request is checked before any setting is read. ParseMailPort may throw before anything
// is logged. An account with SSL 1 on a connector without TLS gets a plain session on the same
// port.
void AccountSession::CheckAccount(int account) {
  if (options_.exiting && options_.exiting()) return;
  const AccountSettings& s = settings_.Account(account);
  Account a{account, s, {}};
  a.options.host = s.Host;
  a.options.port = ParseMailPort(s.MailPort, account);
  // Every wait needs a bound; a TimeOut of 0 or less would make none.
  a.options.timeout = std::chrono::seconds(std::max(1, settings_.app.TimeOut));
  a.options.caFile = options_.caFile;
  a.options.abortRequested = options_.exiting;
  if (s.SSL == 1 && ports_.connector.TlsAvailable()) {
    SslSession(a);
  } else {
    PlainSession(a);
  }
}

void AccountSession::AddFailure(const Account& a, AccountFailureKind kind,
                                std::string_view reason) {
  state_.accountFailures.push_back({a.number, a.settings.ID, kind, std::string(reason)});
}

// `reason` goes to the failure list and `logText` to the log, so the two may differ.
void AccountSession::ReportConnectFailure(const Account& a, std::string_view reason,
                                          std::string_view logText) {
  state_.CheckError = kCheckErrorUnreachable;
  AddFailure(a, AccountFailureKind::kUnreachable, reason);
  state_.CheckLog += "ERR_Message : 接続に失敗しました。設定内容(ﾒｰﾙｻｰﾊﾞｰPOP3[" +
                     a.settings.Host + "])を確認して下さい。\r\n";
  state_.CheckLog += logText;
  state_.CheckLog += kCrLf;
  ports_.cursor.Restore();
}

void AccountSession::ReportLoginFailure(const Account& a, std::string_view reason,
                                        std::string_view logHead,
                                        std::string_view loginErrorText) {
  state_.CheckError = kCheckErrorLogin;
  AddFailure(a, AccountFailureKind::kLogin, reason);
  state_.CheckLog += logHead;
  state_.CheckLog += kCrLf;
  state_.CheckLog += loginErrorText;
  state_.CheckLog += kCrLf;
  ports_.cursor.Restore();
}

void AccountSession::ReportLostConnection(const Account& a, const Status& status) {
  state_.CheckError = kCheckErrorUnreachable;
  AddFailure(a, AccountFailureKind::kConnectionLost, status.reason());
  state_.CheckLog += "ERR_Message : メールの確認中にサーバーとの通信ができなくなりました。\r\n";
  state_.CheckLog += status.reason();
  state_.CheckLog += kCrLf;
  ports_.cursor.Restore();
}

void AccountSession::ReportUnreadableReply(const Account& a, const Status& status) {
  state_.CheckError = kCheckErrorUnreachable;
  AddFailure(a, AccountFailureKind::kUnreadableReply, status.reason());
  state_.CheckLog += "ERR_Message : サーバーの応答を読み取れません。\r\n";
  state_.CheckLog += status.reason();
  state_.CheckLog += kCrLf;
  ports_.cursor.Restore();
}

void AccountSession::ReportSessionFailure(const Account& a, const Status& status) {
  if (IsUnreadableReply(status)) {
    ReportUnreadableReply(a, status);
  } else {
    ReportLostConnection(a, status);
  }
}

// Entries are kept per account number. A changed settings key resets the entry and drops its
// capabilities. The pointer returned points into the member knownServers_. Returning nullptr when
// rememberHeaders is off also keeps header memory out of Examine.
AccountSession::KnownServer* AccountSession::Recall(const Account& a,
                                                   const std::string& settingsKey,
                                                   pop3::Client& client) {
  if (!options_.rememberHeaders) return nullptr;
  KnownServer& known = knownServers_[a.number];
  if (known.settingsKey != settingsKey) known = KnownServer{settingsKey, std::nullopt};
  if (known.capabilities) client.AssumeCapabilities(*known.capabilities);
  return &known;
}

// A failed pipeline wins over newly told capabilities. If neither happened, what was remembered
// before stays.
AccountSession::Learning::~Learning() {
  if (known == nullptr) return;
  if (client.PipelineFailed()) {
    known->capabilities.reset();
  } else if (client.ToldCapabilities()) {
    known->capabilities = client.ToldCapabilities();
  }
}

void AccountSession::Examine(const Account& a, int count, pop3::Client& client, bool ssl,
                             const KnownServer* known,
                             const std::vector<pop3::ListEntry>* listing) {
  // Header memory, settings key and listing are filled in only when something is remembered for
  // this server.
  FilterContext context{.state = state_,
                        .settings = settings_,
                        .dataFolder = options_.dataFolder,
                        .width = ports_.width,
                        .clock = ports_.clock,
                        .wait = ports_.wait,
                        .memory = nullptr,
                        .settingsKey = {},
                        .listing = nullptr};
  if (known != nullptr) {
    context.memory = &headerMemory_;
    context.settingsKey = known->settingsKey;
    context.listing = listing;
  }
  FilterResult result = ssl ? Gmail_showCurrentMsg(context, a.number, count, client)
                            : showCurrentMsg(context, a.number, count, client);
  // Nothing is recorded when the filter reports no change. A failure here means the connection is
  // gone, as PlainSession's QUIT step assumes.
  if (result.failure) {
    ReportSessionFailure(a, *result.failure);
  } else if (result.changed) {
    RecordAccountResult(state_, a.number, result.listedCount, result.hiddenCount,
                        std::move(result.block));
  }
}

void AccountSession::PlainSession(const Account& a) {
  const AccountSettings& s = a.settings;
  // Released before the blank-settings check, so an account with no host, user or password ends
  // with an empty block and no log lines.
  ReleaseBlock(state_.AccountBlock[a.number]);
  if (IsBlank(s.Host) || IsBlank(s.UserID) || IsBlank(s.PassWord)) return;
  state_.CheckLog += "Account : " + s.ID + "\r\n";

  pop3::Client client(ports_.connector, options_.limits);
  // Declared after `client`, so the destructor reads the client before the client is destroyed.
  const Learning learning{Recall(a, SettingsKey(a.options, s.UserID, false), client), client};
  const KnownServer* const known = learning.known;
  // Logging in means USER, PASS and LIST; LIST gives the number of messages. The unique ids
  // the examination asks for next can come with them.
  OpenPolicy policy{kPlainConnectAttempts, kPlainLoginAttempts, true, {}};
  if (known != nullptr) policy.ahead = {"UIDL"};
  const OpenedSession opened = OpenSession(client, a.options, s.UserID, s.PassWord, policy,
                                           ports_.wait);
  // A failed connection may still have left a reply. With none, the reason blames the host setting
  // and the log line stays empty.
  if (opened.stage == OpenedSession::Stage::kConnect) {
    const std::string lastResponse = PrintableLines(client.LastReply(), "\r\n");
    ReportConnectFailure(
        a, lastResponse.empty() ? "ﾒｰﾙｻｰﾊﾞｰPOP3[" + s.Host + "]が間違っているカモ" : lastResponse,
        lastResponse);
    state_.CheckLog += std::string(kCheckLogSeparator) + "\r\n";
    client.Abort();
    return;
  }
  // The greeting is logged even when the login then fails.
  state_.CheckLog += PrintableLines(opened.greeting, "\r\n") + "\r\n";
  // Tested before the login failure, so a malformed reply is reported as unreadable, not as a
  // wrong password.
  if (!opened.open() && IsUnreadableReply(opened.status)) {
    ReportUnreadableReply(a, opened.status);
    state_.CheckLog += std::string(kCheckLogSeparator) + "\r\n";
    client.Abort();
    return;
  }
  if (!opened.open()) {
    // The failure list gets the reply on one line, joined with spaces. The log keeps its lines.
    ReportLoginFailure(a, PrintableLines(opened.status.reason(), " "),
                       "ERR_Message : 認証に失敗しました。設定内容(ﾕｰｻﾞｰｱｶｳﾝﾄ/ﾊﾟｽﾜｰﾄﾞ[" +
                           s.UserID + "])を確認して下さい。",
                       PrintableLines(opened.status.reason(), "\r\n"));
    state_.CheckLog += std::string(kCheckLogSeparator) + "\r\n";
    client.Abort();
    return;
  }
  const int count = opened.count;
  state_.CheckLog += PrintableLines(client.LastReply(), "\r\n") + "\r\n";

  // Only the plain session passes LIST's listing to Examine.
  if (count > 0 || state_.ManualCheck) Examine(a, count, client, false, known, &opened.listing);

  // After a failed examination the connection is gone and its failure is logged already;
  // the reply of an earlier command must not stand in the log as QUIT's.
  if (client.connected()) {
    const Status quit = client.Quit();
    // A refused or failed QUIT still ends the transport and restores the cursor.
    if (!quit.ok()) client.Abort();
    state_.CheckLog += QuitAnswered(quit) ? PrintableLines(client.LastReply(), "\r\n")
                                          : quit.reason();
    state_.CheckLog += kCrLf;
    if (!quit.ok()) ports_.cursor.Restore();
  }
  state_.CheckLog += std::string(kCheckLogSeparator) + "\r\n";
}

// The greeting is dropped. SslSession judges the login by LastReplyText() instead.
Status AccountSession::OpenTls(const Account& a, pop3::Client& client,
                               const KnownServer* known) {
  // After the login come STAT, STAT again and, for the examination, UIDL and LIST: sent with
  // the login when the server pipelines.
  OpenPolicy policy;
  if (known != nullptr) policy.ahead = {"STAT", "STAT", "UIDL", "LIST"};
  return OpenSession(client, a.options, a.settings.UserID, a.settings.PassWord, policy,
                     ports_.wait)
      .status;
}

void AccountSession::SslSession(const Account& plainAccount) {
  // Copied so the TLS options below stay local to this session.
  Account a = plainAccount;
  const AccountSettings& s = a.settings;
  // sslProtocol_ persists across accounts. If account 1 has SSL_LV 0 and account 2 has SSL_LV 5,
  // account 2 also uses 0. A windowsGeneration below 5 overrides both.
  if (s.SSL_LV == 0 || s.SSL_LV == 1) sslProtocol_ = s.SSL_LV;
  if (options_.windowsGeneration < 5) sslProtocol_ = 0;
  a.options.tls = true;
  a.options.sslLv = sslProtocol_;
  a.options.verifyCertificate = s.SSLVerify != 0;

  ReleaseBlock(state_.AccountBlock[a.number]);
  if (IsBlank(s.Host) || IsBlank(s.UserID) || IsBlank(s.PassWord)) return;
  state_.CheckLog += "Account : " + s.ID + "\r\n";

  pop3::Client client(ports_.connector, options_.limits);
  const Learning learning{Recall(a, SettingsKey(a.options, s.UserID, true), client), client};
  const KnownServer* const known = learning.known;
  // Until the session is closed the error handler can reach it; an error that leaves this
  // function takes the client with it, so the handler must not see it afterwards.
  struct Registration {
    AccountSession& self;
    ~Registration() { self.sslClient_ = nullptr; }
  } registration{*this};
  sslClient_ = &client;
  state_.SessionActive = true;

  // Every open failure other than a refused USER or PASS, time-outs and unreadable replies
  // included, is reported as an unreachable server.
  auto reportOpenFailure = [&](const Status& failure) {
    if (IsLoginRefusal(failure)) {
      const std::string reply = PrintableLines(FirstLine(failure.reason()), " ");
      ReportLoginFailure(a,
                         failure.kind() == ErrorKind::kUserRejected
                             ? "ﾕｰｻﾞｰｱｶｳﾝﾄ[" + s.UserID + "]が受け付けられませんでした: " + reply
                             : "ﾊﾟｽﾜｰﾄﾞが受け付けられませんでした: " + reply,
                         "ERR_Message : 認証に失敗しました[SSL]。",
                         PrintableLines(failure.reason(), "\r\n"));
    } else {
      ReportConnectFailure(a, failure.reason(), failure.reason());
    }
  };

  const Status opened = OpenTls(a, client, known);
  if (!opened.ok()) {
    reportOpenFailure(opened);
  } else if (const std::string line = FirstLine(client.LastReplyText()); !line.empty()) {
    state_.CheckLog += pop3::PrintableExcerpt(line) + "\r\n";
    pop3::Result<pop3::StatReply> stat = client.Stat();
    Status reopened;
    // The same client object is reused: it quits if still connected, aborts, pauses kRetryPauseMs
    // and logs in again. When the first STAT succeeds, `reopened` stays default-constructed.
    if (!stat.ok()) {
      if (client.connected()) client.Quit();
      client.Abort();
      ports_.wait.Wait(kRetryPauseMs);
      reopened = OpenTls(a, client, known);
    }
    // Asked a second time in any case: the count is taken from this answer.
    if (!reopened.ok()) {
      reportOpenFailure(reopened);
    } else if (stat = client.Stat(); !stat.ok()) {
      ReportSessionFailure(a, stat.status());
    } else if (stat->count > 0 || state_.ManualCheck) {
      Examine(a, stat->count, client, true, known);
    }
  } else {
    // Logged in, but the server said nothing about it: taken as a refused login.
    state_.CheckError = kCheckErrorLogin;
    AddFailure(a, AccountFailureKind::kLogin, "");
    state_.CheckLog += "ERR_Message : 認証に失敗しました[SSL]。\r\n";
    ports_.cursor.Restore();
  }

  // Runs on every path. Abort follows Quit so the transport ends even after a clean QUIT, and
  // SessionActive is cleared before the separator is logged.
  if (client.connected()) client.Quit();
  client.Abort();
  state_.SessionActive = false;
  state_.CheckLog += std::string(kCheckLogSeparator) + "\r\n";
}

}  // namespace pelimo
