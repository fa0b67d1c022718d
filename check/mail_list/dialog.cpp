/*
 * Runs the mail list window, where each action opens its own POP3 session, does one task and ends
 * it. List fetches the rows; btnDeleteClick proves the ticked rows and deletes them, then lists
 * again; POPUP_SHOWClick and POPUP_READClick first check that the selected row still matches the
 * message at its position. Operation keeps the dialog busy for the whole task, and busy_, running_
 * and closeRequested_ let Cancel abort a running session from inside a wait and close the window
 * once the task unwinds. Row index i is message number i + 1 throughout.
 */
#include "check/mail_list/dialog.h"

#include <map>

#include "check/filter/header_values.h"
#include "check/mail_list/body_text.h"
#include "check/mail_list/deletion.h"
#include "check/mail_list/listing.h"
#include "check/session/open_session.h"
#include "core/text/ascii.h"

namespace pelimo {

namespace {

using pop3::ErrorKind;

// Viewing asks for this many body lines: enough for any mail a person reads in a window.
constexpr int kViewLines = 9999;

// Only a user or password refusal during login is reported as a failed login; any other failure at
// that stage is reported as a lost connection.
bool IsLoginRefusal(const pop3::Status& status) {
  return status.kind() == ErrorKind::kUserRejected ||
         status.kind() == ErrorKind::kPasswordRejected;
}

// Server text is outside input: shown line by line, printable, in a message box.
std::string Printable(std::string_view text) {
  // Each CR LF separated line goes through PrintableExcerpt on its own and the lines are joined
  // again with CR LF; text without CR LF is one excerpt.
  std::string out;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find("\r\n", start);
    out += pop3::PrintableExcerpt(text.substr(start, end - start));
    if (end == std::string_view::npos) break;
    out += "\r\n";
    start = end + 2;
  }
  return out;
}

// Accepts one to five digits after trimming blanks, within 1..65535: "  995 " gives 995, while "",
// "0", "+110" and "70000" give nothing. Five digits also keep the value well inside int.
std::optional<int> ParsePort(std::string_view text) {
  const std::string_view digits = TrimBlanks(text);
  if (digits.empty() || digits.size() > 5) return std::nullopt;
  int value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value < 1 || value > 65535) return std::nullopt;
  return value;
}

// Each subject goes on its own line after a bare CR with a "・" mark; an empty subject shows a
// fixed placeholder.
std::string SubjectsOf(const std::vector<MailRow>& rows, const std::vector<int>& indexes) {
  std::string out;
  for (int index : indexes) {
    const std::string& subject = rows[static_cast<std::size_t>(index)].subject;
    out += "\r・" + (subject.empty() ? std::string("（件名なし）") : subject);
  }
  return out;
}

}  // namespace

// One operation: the status panel says so, btnNewMail is off and no other operation starts
// until it ends, on every path.
class MailListDialog::Operation {
 public:
  // busy_ is set first, so a Cancel during the task aborts the client instead of closing the
  // window.
  explicit Operation(MailListDialog& dialog) : d_(dialog) {
    d_.busy_ = true;
    d_.ports_.view.SetWaitCursor(true);
    d_.ports_.view.SetStatusText(kConnectingText);
    d_.ports_.view.EnableNewMail(false);
  }
  // Runs on every return path. Each handler declares the Operation before its Session, so the
  // session is gone first; running_ is reset so Cancel no longer reaches that client, and a Close
  // asked for meanwhile happens only now.
  ~Operation() {
    d_.ports_.view.SetStatusText("");
    d_.ports_.view.EnableNewMail(true);
    d_.ports_.view.SetWaitCursor(false);
    d_.busy_ = false;
    d_.running_ = nullptr;
    if (d_.closeRequested_) d_.ports_.view.Close();
  }
  Operation(const Operation&) = delete;
  Operation& operator=(const Operation&) = delete;

 private:
  MailListDialog& d_;
};

// variant selects how header values are read (plain or SSL); count is the message count from the
// login's LIST or from STAT.
struct MailListDialog::Session {
  Session(pop3::Connector& connector, const pop3::Limits& limits) : client(connector, limits) {}
  pop3::Client client;
  int count = 0;
  const HeaderVariant* variant = &kPlainHeaders;
};

// SSL is on only for the value 1; certificate checking is on for any nonzero SSLVerify.
MailListAccount MailListAccountOf(const AccountSettings& account) {
  MailListAccount a;
  a.host = account.Host;
  a.user = account.UserID;
  a.password = account.PassWord;
  a.port = account.MailPort;
  a.ssl = account.SSL == 1;
  a.sslLv = account.SSL_LV;
  a.sslVerify = account.SSLVerify != 0;
  return a;
}

MailListDialog::MailListDialog(MailListAccount account, MailListPorts ports,
                               MailListOptions options)
    : account_(std::move(account)), ports_(ports), options_(std::move(options)) {}

void MailListDialog::FormCreate() { ports_.view.EnableDelete(false); }

bool MailListDialog::FormCanResize(int width, int height) {
  return width >= kMinimumWidth && height >= kMinimumHeight;
}

void MailListDialog::btnCancelClick() {
  if (busy_) {
    // From the message pump inside a wait: the running operation ends with kAborted and its
    // end closes the window. Deletions sent so far die with the connection (no QUIT).
    closeRequested_ = true;
    if (running_ != nullptr) running_->Abort();
    return;
  }
  // With no task running, Cancel closes the window at once.
  ports_.view.Close();
}

void MailListDialog::FormKeyDown(int key) {
  if (key == kEscapeKey) btnCancelClick();
}

void MailListDialog::ListView1MouseDown(bool rightButton) {
  // The popup opens only for a right click on a selected row while no task runs.
  if (rightButton && !busy_ && ports_.view.SelectedRow()) ports_.view.PopUpMenu();
}

void MailListDialog::ListView1DblClick() {
  if (ports_.view.SelectedRow()) POPUP_SHOWClick();
}

// A bad port is reported here and yields no options, so no connection is attempted; abortRequested
// lets a wait inside the connection notice Cancel.
std::optional<pop3::ConnectOptions> MailListDialog::Options() {
  const std::optional<int> port = ParsePort(account_.port);
  if (!port) {
    ports_.prompts.Show(MessageKind::kWarning, kBadPortText + account_.port);
    return std::nullopt;
  }
  pop3::ConnectOptions o;
  o.host = account_.host;
  o.port = *port;
  o.timeout = options_.timeout;
  o.caFile = options_.caFile;
  o.abortRequested = [this] { return closeRequested_; };
  // Without TLS support an SSL account talks plain POP3 to the same port, as the check does.
  o.tls = account_.ssl && ports_.connector.TlsAvailable();
  // Any nonzero SSL_LV becomes 1, and a windowsGeneration below 5 forces 0.
  o.sslLv = account_.sslLv == 0 ? 0 : 1;
  if (options_.windowsGeneration < 5) o.sslLv = 0;
  o.verifyCertificate = account_.sslVerify;
  return o;
}

// After Cancel the failure is the abort's own result and is not shown.
void MailListDialog::ReportLost(const pop3::Status& status) {
  if (closeRequested_) return;
  ports_.prompts.Show(MessageKind::kWarning,
                      std::string(kConnectionLostText) + kReportGap + Printable(status.reason()));
}

// QUIT only while still connected; Abort always follows to drop the connection.
void MailListDialog::Close(Session& session) {
  if (session.client.connected()) session.client.Quit();
  session.client.Abort();
}

bool MailListDialog::Open(Session& session, int connectAttempts, int loginAttempts) {
  const std::optional<pop3::ConnectOptions> options = Options();
  if (!options) return false;
  // Set before connecting, so Cancel can abort during connect and login as well.
  running_ = &session.client;
  session.variant = options->tls ? &kSslHeaders : &kPlainHeaders;
  // A plain login includes LIST, which gives the count; over TLS STAT does.
  const OpenedSession opened =
      OpenSession(session.client, *options, account_.user, account_.password,
                  OpenPolicy{connectAttempts, loginAttempts, !options->tls, {}}, ports_.wait);
  // A STAT failure after a good login replaces the ok status and is then reported through the same
  // stage checks below.
  pop3::Status failure = opened.status;
  if (opened.open()) {
    session.count = opened.count;
    if (options->tls) {
      pop3::Result<pop3::StatReply> stat = session.client.Stat();
      if (stat.ok()) {
        session.count = stat->count;
      } else {
        failure = stat.status();
      }
    }
    if (failure.ok()) return true;
  }
  // Read before Abort; used only for a failure at the connect stage.
  const std::string lastReply = Printable(session.client.LastReply());
  session.client.Abort();
  if (closeRequested_) return false;
  if (opened.stage == OpenedSession::Stage::kLogin && IsLoginRefusal(failure)) {
    ports_.prompts.Show(MessageKind::kWarning, std::string(kLoginFailedText) + kReportGap +
                                                  Printable(failure.reason()));
  } else if (opened.stage == OpenedSession::Stage::kConnect) {
    // The server's last words when it said any (a refusing greeting), else ours.
    ports_.prompts.Show(MessageKind::kWarning,
                        std::string(kConnectFailedText) + kReportGap +
                            (lastReply.empty() ? Printable(failure.reason()) : lastReply));
  } else {
    ReportLost(failure);
  }
  return false;
}

// With askAboutTicks and ticked rows, a No keeps the current list; the wait cursor is reset by
// hand there because no Operation exists yet.
MailListDialog::Listed MailListDialog::List(bool askAboutTicks) {
  if (busy_) return Listed::kDeclined;
  ports_.view.SetWaitCursor(true);
  if (askAboutTicks && !ports_.view.TickedRows().empty() &&
      !ports_.prompts.AskYesNo(kNewListingQuestion)) {
    ports_.view.SetWaitCursor(false);
    return Listed::kDeclined;
  }
  Operation operation(*this);
  Session session(ports_.connector, options_.limits);
  // Listing tries three connects and two logins; delete, show and read try once each.
  if (!Open(session, 3, 2)) return Listed::kFailed;

  // The previous rows are cleared and the empty view shown once a session is open, so an empty
  // mailbox or failed fetch never shows the old listing.
  rows_.clear();
  ports_.view.ShowRows(rows_);
  if (session.count < 1) {
    Close(session);
    if (!closeRequested_) ports_.prompts.Show(MessageKind::kInformation, kNoMailText);
    ports_.view.EnableDelete(false);
    return Listed::kEmpty;
  }
  MailListing listing = FetchMailList(session.client, session.count, *session.variant);
  rows_ = std::move(listing.rows);
  ports_.view.ShowRows(rows_);
  ports_.view.EnableDelete(!rows_.empty());
  // Rows fetched before the failure stay shown and deletable; the session is aborted without QUIT.
  if (!listing.status.ok()) {
    session.client.Abort();
    ReportLost(listing.status);
    return Listed::kFailed;
  }
  Close(session);
  return Listed::kRows;
}

void MailListDialog::btnNewMailClick() { List(true); }

// Delete is disabled at once and enabled again on each path that keeps the current list; a
// finished deletion rebuilds the list instead.
void MailListDialog::btnDeleteClick() {
  if (busy_) return;
  ports_.view.EnableDelete(false);
  const std::vector<int> ticked = ports_.view.TickedRows();
  if (ticked.empty()) {
    ports_.view.EnableDelete(true);
    ports_.prompts.Show(MessageKind::kInformation, kNothingTickedText);
    return;
  }
  if (!ports_.prompts.AskYesNo(kDeleteQuestion)) {
    ports_.view.EnableDelete(true);
    return;
  }
  DeletionPlan plan;
  {
    Operation operation(*this);
    Session session(ports_.connector, options_.limits);
    pop3::Client& client = session.client;
    // The rows stay as they were, so Delete is enabled again.
    auto lost = [&](const pop3::Status& status) {
      client.Abort();  // no QUIT: nothing marked so far is deleted
      ReportLost(status);
      ports_.view.EnableDelete(true);
    };
    if (!Open(session, 1, 1)) {
      ports_.view.EnableDelete(true);
      return;
    }
    std::map<int, std::string> uids;
    bool serverUids = false;
    bool rowsHaveUids = false;
    // UIDL is asked only when a ticked row has a uid; a refused UIDL with the connection still up
    // is treated like a server without ids, and every row then goes by Message-ID.
    for (int index : ticked) {
      if (index >= 0 && index < static_cast<int>(rows_.size()) &&
          !rows_[static_cast<std::size_t>(index)].uid.empty()) {
        rowsHaveUids = true;
      }
    }
    if (rowsHaveUids && session.count > 0) {
      pop3::Result<std::vector<pop3::UidlEntry>> list = client.Uidl();
      if (list.ok()) {
        serverUids = true;
        for (const pop3::UidlEntry& e : *list) uids[e.number] = e.uid;
      } else if (!client.connected()) {
        return lost(list.status());
      }
    }
    std::map<int, std::string> messageIds;
    const std::vector<int> numbers = HeadersNeeded(rows_, ticked, session.count, serverUids);
    // Zero body lines fetch headers only; a message whose TOP fails gets no entry, and
    // PlanDeletion puts its row under changed.
    const pop3::Status fetched = numbers.empty() ? pop3::Status() :
        client.TopBatch(numbers, 0, [&](const pop3::FetchedMessage& message) {
          if (message.status.ok()) {
            messageIds[message.number] =
                ReadHeaderValues(message.text, *session.variant).MessageId;
          }
          return true;
        });
    if (!fetched.ok()) return lost(fetched);
    plan = PlanDeletion(rows_, ticked, session.count, serverUids, uids, messageIds);
    for (int number : plan.dele) {
      const pop3::Status s = client.Dele(number);
      if (!s.ok() && !client.connected()) return lost(s);
    }
    // The server deletes at QUIT; a QUIT that fails may have deleted nothing.
    const pop3::Status quit = client.Quit();
    client.Abort();
    if (!quit.ok()) {
      ReportLost(quit);
      ports_.view.EnableDelete(true);
      return;
    }
  }
  // rows_ still holds the listing the user ticked, so the subjects match. One unprovable and one
  // changed row give two paragraphs with a blank line between.
  std::string note;
  if (!plan.unprovable.empty()) note += kNotDeletedNoIdText + SubjectsOf(rows_, plan.unprovable);
  if (!plan.changed.empty()) {
    if (!note.empty()) note += "\r\r";
    note += kNotDeletedChangedText + SubjectsOf(rows_, plan.changed);
  }
  if (!note.empty() && !closeRequested_) ports_.prompts.Show(MessageKind::kInformation, note);
  // Called after the block has ended the Operation, since List returns kDeclined while busy_ is
  // set; it asks nothing, as the ticks are gone with the old rows.
  if (closeRequested_) return;
  rows_.clear();
  ports_.view.ShowRows(rows_);
  List(false);
}

// Prefers the UIDL when the row has a uid; a refused UIDL with the connection up falls through to
// the Message-ID. A given header saves a second TOP. Row index 2 is number 3, so with two messages
// on the server the answer is kNo.
MailListDialog::Same MailListDialog::CheckSame(Session& session, int index,
                                               std::optional<std::string_view> header) {
  const MailRow& row = rows_[static_cast<std::size_t>(index)];
  const int number = index + 1;
  if (number > session.count) return Same::kNo;
  pop3::Client& client = session.client;
  if (!row.uid.empty()) {
    pop3::Result<std::vector<pop3::UidlEntry>> list = client.Uidl();
    if (list.ok()) {
      for (const pop3::UidlEntry& e : *list) {
        if (e.number == number) return e.uid == row.uid ? Same::kYes : Same::kNo;
      }
      return Same::kNo;
    }
    if (!client.connected()) return Same::kLost;
  }
  if (row.messageId.empty()) return Same::kYes;  // nothing to prove it by; as listed
  std::string fetched;
  if (!header) {
    pop3::Result<std::string> top = client.Top(number, 0);
    if (!top.ok()) return client.connected() ? Same::kNo : Same::kLost;
    fetched = std::move(*top);
    header = fetched;
  }
  return ReadHeaderValues(*header, *session.variant).MessageId == row.messageId ? Same::kYes
                                                                                 : Same::kNo;
}

void MailListDialog::POPUP_SHOWClick() {
  if (busy_) return;
  const std::optional<int> selected = ports_.view.SelectedRow();
  if (!selected || *selected < 0 || *selected >= static_cast<int>(rows_.size())) return;
  Operation operation(*this);
  Session session(ports_.connector, options_.limits);
  if (!Open(session, 1, 1)) return;
  const int number = *selected + 1;
  std::optional<std::string> raw;
  // A number beyond the count leaves raw empty; same is then kNo and the moved-message warning is
  // shown.
  if (number <= session.count) {
    pop3::Result<std::string> top = session.client.Top(number, kViewLines);
    if (top.ok()) {
      raw = std::move(*top);
    } else if (!session.client.connected()) {
      session.client.Abort();
      return ReportLost(top.status());
    }
  }
  // The text fetched for viewing also serves as the header for the Message-ID comparison.
  const Same same = raw ? CheckSame(session, *selected, *raw) : Same::kNo;
  if (same == Same::kLost) {
    session.client.Abort();
    // kLost carries no status, so a closed-connection status is built from the last reply.
    return ReportLost(pop3::Status(ErrorKind::kConnectionClosed, session.client.LastReply()));
  }
  Close(session);
  if (closeRequested_) return;
  if (same == Same::kNo) {
    ports_.prompts.Show(MessageKind::kWarning, kMessageMovedText);
    return;
  }
  // The body is decoded and shown only after the session is closed.
  ports_.view.ShowMailText(MailBodyText(*raw));
}

void MailListDialog::POPUP_READClick() {
  if (busy_) return;
  const std::optional<int> selected = ports_.view.SelectedRow();
  if (!selected || *selected < 0 || *selected >= static_cast<int>(rows_.size())) return;
  {
    Operation operation(*this);
    Session session(ports_.connector, options_.limits);
    if (!Open(session, 1, 1)) return;
    pop3::Client& client = session.client;
    if (session.count > 0) {
      const Same same = CheckSame(session, *selected, std::nullopt);
      if (same == Same::kLost) {
        client.Abort();
        return ReportLost(pop3::Status(ErrorKind::kConnectionClosed, client.LastReply()));
      }
      if (same == Same::kNo) {
        Close(session);
        if (!closeRequested_) ports_.prompts.Show(MessageKind::kWarning, kMessageMovedText);
      } else {
        // CAPA only chooses the wording of the question; a refused CAPA with the connection up
        // uses the plain question, and a lost one is reported.
        pop3::Result<pop3::Capabilities> caps = client.Capa();
        const bool deletes = caps.ok() && caps->DeletesRetrievedMail();
        if (!client.connected()) return ReportLost(caps.status());
        // Asked with the connection open; the answer decides only about RETR.
        if (ports_.prompts.AskYesNo(deletes ? kMarkReadDeletesQuestion : kMarkReadQuestion)) {
          // The retrieved text itself is not used.
          pop3::Result<std::string> retr = client.Retr(*selected + 1);
          if (!retr.ok() && !client.connected()) return ReportLost(retr.status());
        }
      }
    }
    Close(session);
  }
  // Runs after the block, once the Operation has ended and busy_ is clear; it asks before
  // replacing a list with ticked rows.
  if (!closeRequested_) List(true);
}

}  // namespace pelimo
