/*
 * Opens a POP3 session in two stages, connect and then log in. Each stage is retried up to its
 * policy count, with an abort and a kRetryPauseMs wait before every further try, and a kAborted
 * status ends the retries. The returned stage shows how far it got, and the login lambda writes
 * count and listing from LIST into that same result.
 */
#include "check/session/open_session.h"

namespace pelimo {

OpenedSession OpenSession(pop3::Client& client, const pop3::ConnectOptions& options,
                          std::string_view user, std::string_view password,
                          const OpenPolicy& policy, PumpingWait& wait) {
  OpenedSession opened;
  opened.status = client.Connect(options);
  // An attempt that was aborted (the program is closing) is not tried again.
  auto retry = [&] {
    return !opened.status.ok() && opened.status.kind() != pop3::ErrorKind::kAborted;
  };
  // attempt starts at 2 because the first try has already run: connectAttempts 3 allows two more
  // tries, and 1 allows none.
  for (int attempt = 2; retry() && attempt <= policy.connectAttempts; ++attempt) {
    client.Abort();
    wait.Wait(kRetryPauseMs);
    opened.status = client.Connect(options);
  }
  if (!opened.status.ok()) return opened;
  opened.greeting = client.LastReply();
  opened.stage = OpenedSession::Stage::kLogin;

  auto logIn = [&]() -> pop3::Status {
    if (client.CanPipeline()) {
      std::vector<std::string> batch{"USER " + std::string(user), "PASS " + std::string(password)};
      if (policy.listAfterLogin) batch.emplace_back("LIST");
      batch.insert(batch.end(), policy.ahead.begin(), policy.ahead.end());
      // A refused batch (a name with a line break) is refused again, in the login's words.
      const pop3::Status sent = client.SendAhead(batch);
      // A refused write on a client that is still connected falls through to Login, which reports
      // the refusal; a dropped connection returns at once.
      if (!sent.ok() && !client.connected()) return sent;
    }
    pop3::Status s = client.Login(user, password);
    if (!s.ok() || !policy.listAfterLogin) return s;
    pop3::Result<std::vector<pop3::ListEntry>> list = client.List();
    if (!list.ok()) return list.status();
    opened.count = static_cast<int>(list->size());
    opened.listing = std::move(*list);
    return {};
  };
  opened.status = logIn();
  for (int attempt = 2; retry() && attempt <= policy.loginAttempts; ++attempt) {
    client.Abort();
    wait.Wait(kRetryPauseMs);
    const pop3::Status again = client.Connect(options);
    // A failed reconnect becomes this try's status, so stage stays kLogin and does not go back to
    // kConnect.
    opened.status = again.ok() ? logIn() : again;
  }
  if (opened.status.ok()) opened.stage = OpenedSession::Stage::kOpen;
  return opened;
}

}  // namespace pelimo
