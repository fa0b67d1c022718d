// The POP3 session of one account inside a check cycle: `CheckAccount`, the check cycle's
// AccountChecker.
//
// Plain session:  connect (up to three tries, a second apart), USER/PASS/LIST (a second try on
//                 a fresh connection), filtering when there is mail or the check is manual,
//                 QUIT.
// SSL session:    connect over TLS and log in, STAT (asked again on a fresh connection when it
//                 fails), filtering, QUIT.
//
// Expected failures are the account's result, never an exception: an unreachable server, a
// failed TLS handshake or certificate check, a connection lost midway, or a reply the program
// cannot read (a malformed listing, more messages than can be listed) set CheckError 1; a
// refused login sets CheckError 2. Each adds one AccountFailure (account, kind, plain reason)
// and its lines to CheckLog, and the cycle goes
// on with the next account. What escapes as an exception is what nobody expects: a MailPort
// that is no number (SettingValueError), a spam copy that cannot be written
// (SpamArchiveError).
#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "check/balloon/display_forms.h"
#include "check/cycle/ports.h"
#include "check/cycle_state.h"
#include "check/filter/header_memory.h"
#include "check/filter/spam_archive.h"
#include "check/pop3/client.h"
#include "check/session/open_session.h"
#include "core/settings/settings.h"

namespace pelimo {

// Connection attempts of a plain session.
inline constexpr int kPlainConnectAttempts = 3;
// Login tries of a plain session, the second on a fresh connection.
inline constexpr int kPlainLoginAttempts = 2;

// The check log's separator line (45 hyphens, without line end).
inline constexpr std::string_view kCheckLogSeparator =
    "---------------------------------------------";

// A setting whose value cannot be used for a session.
class SettingValueError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// MailPort as a port number: decimal digits, blanks around them allowed, 1 to 65535.
// Throws SettingValueError naming the account.
int ParseMailPort(std::string_view text, int account);

struct SessionPorts {
  pop3::Connector& connector;  // its TlsAvailable() is SslAvailable
  PumpingWait& wait;           // the pauses between tries and before spam copies
  WaitCursor& cursor;          // restored on failure paths
  const TextWidth& width;      // sender and subject shortening
  ArchiveClock& clock;         // spam copy names
};

struct SessionOptions {
  // Folder of the list files and of "SPAM", ending in a separator.
  std::string dataFolder;
  // WindowsGeneration: below 5 every SSL account uses the oldest protocol setting.
  int windowsGeneration = 5;
  // The user chose the exit command (possibly from inside a wait of an earlier account).
  std::function<bool()> exiting;
  // Tests only: trust exactly this CA file for TLS instead of the system store.
  std::string caFile;
  pop3::Limits limits;
  // Remember header values by the messages' unique ids for the life of this session object,
  // so a check fetches only the headers of mail it has not seen (servers with UIDL); and
  // remember what each account's server answered to CAPA, so that later sessions neither
  // ask again nor wait for each reply where the server pipelines.
  bool rememberHeaders = false;
};

class AccountSession : public AccountChecker, public SslSessionCloser {
 public:
  AccountSession(CycleState& state, const Settings& settings, SessionPorts ports,
                 SessionOptions options);

  // Account number 1..6; see the contract of AccountChecker.
  void CheckAccount(int account) override;

  // The error handler's way to end an SSL session that an error left open.
  void Disconnect() override;

  // The protocol setting (SSL_LV) the next SSL session starts from. An account whose SSL_LV
  // is neither 0 nor 1 keeps what the previous SSL account chose.
  int sslProtocol() const { return sslProtocol_; }

 private:
  struct Account;
  // What an account's server told an earlier session, for as long as its server settings
  // (`settingsKey`) stay the same.
  struct KnownServer {
    std::string settingsKey;
    std::optional<pop3::Capabilities> capabilities;
  };
  // The account's KnownServer, forgotten first when its server settings changed; nullptr when
  // nothing is remembered. Hands the capabilities to `client`.
  KnownServer* Recall(const Account& a, const std::string& settingsKey, pop3::Client& client);
  // When the session ends: keeps what the server answered to CAPA, or forgets it when a
  // pipelined exchange failed.
  struct Learning {
    KnownServer* known;
    const pop3::Client& client;
    ~Learning();
  };
  void PlainSession(const Account& a);
  void SslSession(const Account& a);
  void Examine(const Account& a, int count, pop3::Client& client, bool ssl,
               const KnownServer* known,
               const std::vector<pop3::ListEntry>* listing = nullptr);
  pop3::Status OpenTls(const Account& a, pop3::Client& client, const KnownServer* known);
  void AddFailure(const Account& a, AccountFailureKind kind, std::string_view reason);
  void ReportConnectFailure(const Account& a, std::string_view reason, std::string_view logText);
  void ReportLoginFailure(const Account& a, std::string_view reason, std::string_view logHead,
                          std::string_view loginErrorText);
  void ReportLostConnection(const Account& a, const pop3::Status& status);
  void ReportUnreadableReply(const Account& a, const pop3::Status& status);
  // A failure after the login: a reply we cannot read, or the connection lost.
  void ReportSessionFailure(const Account& a, const pop3::Status& status);

  CycleState& state_;
  const Settings& settings_;
  SessionPorts ports_;
  SessionOptions options_;
  HeaderMemory headerMemory_;
  ByAccount<KnownServer> knownServers_;
  int sslProtocol_ = 1;
  pop3::Client* sslClient_ = nullptr;
};

}  // namespace pelimo
