// Connecting and logging in, the one way every POP3 conversation of the program begins: the
// account session of a check and each operation of the mail list dialog.
//
//   connect            up to `connectAttempts` tries, kRetryPauseMs apart (abort between)
//   log in             USER, PASS and, when `listAfterLogin`, LIST (which gives the count),
//                      in one write with `ahead` when the server is known to pipeline;
//                      up to `loginAttempts` tries, each further try on a fresh connection
//                      after kRetryPauseMs. That reconnection is not judged on its own: a
//                      failure there is what the login try reports.
//
// An attempt that ended with kAborted is not repeated.
// Some servers refuse a login now and then and let the next one in, which is why the
// retries exist at all. Nothing is logged or shown here; the caller words the failure.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "check/cycle/ports.h"
#include "check/pop3/client.h"

namespace pelimo {

// Pause before another connection attempt or login.
inline constexpr int kRetryPauseMs = 1000;

struct OpenPolicy {
  int connectAttempts = 1;
  int loginAttempts = 1;
  bool listAfterLogin = false;
  // Commands the caller sends right after the login (and LIST). When the server is known to
  // pipeline (pop3::Client::CanPipeline) they go out with USER and PASS in one write, so the
  // login and the listing cost one round trip. Only commands that change nothing on the
  // server belong here: after a refused login the server answers them "-ERR", and they are
  // read and dropped.
  std::vector<std::string> ahead;
};

struct OpenedSession {
  enum class Stage { kConnect, kLogin, kOpen };
  // kOpen: logged in. kConnect: every connection attempt failed. kLogin: connected, but the
  // last login try failed (refused, or the connection broke).
  Stage stage = Stage::kConnect;
  pop3::Status status;
  // The server's greeting of the first successful connection, as received.
  std::string greeting;
  // Messages on the server, from LIST; 0 without listAfterLogin.
  int count = 0;
  // The LIST itself (number and size of each message); empty without listAfterLogin.
  std::vector<pop3::ListEntry> listing;

  bool open() const { return stage == Stage::kOpen; }
};

// `client` must be disconnected. On failure the client may still hold a connection; the
// caller aborts it when it is done reading LastReply().
OpenedSession OpenSession(pop3::Client& client, const pop3::ConnectOptions& options,
                          std::string_view user, std::string_view password,
                          const OpenPolicy& policy, PumpingWait& wait);

}  // namespace pelimo
