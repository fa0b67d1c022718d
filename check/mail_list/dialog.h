// The mail list dialog ("メールの接続確認（メール一覧）") without its window: listing,
// deleting, showing and marking read, each on its own connection, with every message box and
// button state. ui/win32/mail_list/ forwards its events here and draws what the view is told.
//
// Every operation opens a session (the same connect-and-login path as the check's account
// session), does its work, quits and closes. While one runs, btnNewMail is disabled and the
// status panel says "接続中..."; a second operation cannot start from the message pump inside
// a wait. Closing the dialog while one runs cuts the connection (nothing half-done is kept:
// deletions only take effect at QUIT).
//
// Messages can move between the listing and a later operation (mail deleted by another
// program). Deletion, showing and marking read therefore first prove that the message at a
// row's position is still the row's message (deletion.h); otherwise they leave it alone and
// say so.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check/cycle/ports.h"
#include "check/mail_list/rows.h"
#include "check/pop3/client.h"
#include "core/app/prompts.h"
#include "core/settings/settings.h"

namespace pelimo {

inline constexpr const char* kMailListCaption = "メールの接続確認（メール一覧）";
inline constexpr const char* kConnectingText = "接続中...";
inline constexpr const char* kNewListingQuestion =
    "一覧にチェックが付いていますが、最新のメールを取得しますか？";
inline constexpr const char* kConnectFailedText = "接続に失敗しました。";
inline constexpr const char* kLoginFailedText = "認証に失敗しました。設定内容を確認して下さい。";
inline constexpr const char* kNoMailText = "メールはありません。";
inline constexpr const char* kNothingTickedText = "削除するメールを選択して下さい。";
inline constexpr const char* kDeleteQuestion =
    "選択したメールを削除しますか？\r\n削除したメールは、復活出来ません。";
inline constexpr const char* kMarkReadQuestion =
    "メールサーバーによっては、既読にするとメールが削除される可能性があります。\r\r"
    "それでも実行しますか？";
inline constexpr const char* kMarkReadDeletesQuestion =
    "このメールサーバーは、受信したメールを削除する設定です（EXPIRE 0）。\r"
    "既読にすると、このメールはサーバーから削除されます。\r\rそれでも実行しますか？";
inline constexpr const char* kConnectionLostText =
    "メールサーバーとの通信ができなくなりました。";
inline constexpr const char* kMessageMovedText =
    "一覧を取得した後に、サーバーのメールが変わりました。最新のメールを取得して下さい。";
inline constexpr const char* kNotDeletedNoIdText =
    "次のメールにはメッセージIDがなく、同じメールであることを確かめられないため、"
    "削除しませんでした。";
inline constexpr const char* kNotDeletedChangedText =
    "一覧を取得した後にサーバーのメールが変わったため、次のメールは削除しませんでした。";
inline constexpr const char* kBadPortText = "ポート番号が正しい数値ではありません: ";

// Between a message box's first line and the server's text.
inline constexpr const char* kReportGap = "\r\r\r";

inline constexpr int kMinimumWidth = 585;
inline constexpr int kMinimumHeight = 410;
inline constexpr int kEscapeKey = 27;

// The account values as typed on the settings page (not the saved settings).
struct MailListAccount {
  std::string host;
  std::string user;
  std::string password;
  std::string port = "110";  // the port edit's text
  bool ssl = false;
  int sslLv = 1;              // item index of the SSL combo box
  bool sslVerify = true;      // SSLVerify
};

// The values of an account record (the settings dialog's draft of the active tab).
MailListAccount MailListAccountOf(const AccountSettings& account);

// The window as the dialog sees it. Row indexes count from 0.
class MailListView {
 public:
  virtual ~MailListView() = default;
  // Shows these rows (all at once: one update, whatever their number), ticks cleared.
  virtual void ShowRows(const std::vector<MailRow>& rows) = 0;
  virtual std::vector<int> TickedRows() const = 0;
  virtual std::optional<int> SelectedRow() const = 0;
  virtual void SetStatusText(std::string_view text) = 0;
  virtual void EnableNewMail(bool enabled) = 0;
  virtual void EnableDelete(bool enabled) = 0;
  virtual void SetWaitCursor(bool wait) = 0;
  // Shows the mail viewer with this text, modally; returns when it has closed.
  virtual void ShowMailText(std::string_view text) = 0;
  virtual void PopUpMenu() = 0;
  virtual void Close() = 0;
};

struct MailListPorts {
  pop3::Connector& connector;  // its TlsAvailable() is SslAvailable
  PumpingWait& wait;           // the pauses between tries
  Prompts& prompts;
  MailListView& view;
};

struct MailListOptions {
  int windowsGeneration = 5;
  // Bound of every connection attempt and every wait for the server.
  std::chrono::milliseconds timeout{60000};
  // Tests only: trust exactly this CA file for TLS instead of the system store.
  std::string caFile;
  pop3::Limits limits;
};

class MailListDialog {
 public:
  MailListDialog(MailListAccount account, MailListPorts ports, MailListOptions options = {});

  void FormCreate();
  void btnNewMailClick();
  void btnDeleteClick();
  void btnCancelClick();
  void FormKeyDown(int key);
  void ListView1MouseDown(bool rightButton);
  void ListView1DblClick();
  void POPUP_SHOWClick();
  void POPUP_READClick();
  static bool FormCanResize(int width, int height);

  const std::vector<MailRow>& rows() const { return rows_; }
  bool busy() const { return busy_; }

 private:
  class Operation;
  struct Session;
  enum class Listed { kRows, kEmpty, kFailed, kDeclined };
  enum class Same { kYes, kNo, kLost };

  Listed List(bool askAboutTicks);
  std::optional<pop3::ConnectOptions> Options();
  bool Open(Session& session, int connectAttempts, int loginAttempts);
  // Whether the message at row `index`'s position is still the row's message: by UIDL when
  // the row has an id, else by Message-ID (from `header`, or a fresh "TOP n 0"). A row with
  // neither counts as the same, as listed.
  Same CheckSame(Session& session, int index, std::optional<std::string_view> header);
  void ReportLost(const pop3::Status& status);
  void Close(Session& session);

  MailListAccount account_;
  MailListPorts ports_;
  MailListOptions options_;
  std::vector<MailRow> rows_;
  bool busy_ = false;
  bool closeRequested_ = false;
  pop3::Client* running_ = nullptr;
};

}  // namespace pelimo
