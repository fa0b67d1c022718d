// The update dialog's behaviour (TFormUpdate): the question, the second reading of the update
// information, the download with its progress, cancel, the digest check and the start of the
// new setup package. The window (ui/win32/update) draws and forwards its events here.
//
//   asking --Yes--> checking --no newer version--> "最新バージョンがインストールされています。", closed
//                      |     --no server gave the file--> kUpdateCheckFailedText, closed
//                      |
//                      +--> downloading --done, digest right--> setup started, program closing
//                               |        --broken, no length, wrong digest, not https--> failed
//                               +--cancel / Escape--> "ダウンロードを中止しました。", closed
//
// The download is never started from anything but an https address, and the package is
// started only when its SHA-256 is the one the update information names; otherwise the
// saved file is deleted and the download counts as failed.
#pragma once

#include <cstdint>
#include <string>

#include "core/app/prompts.h"
#include "net/update_info.h"

namespace pelimo::net {

inline constexpr const char* kUpdateCaption = "最新バージョンチェック";
inline constexpr const char* kUpdateQuestion = "Pelimoを最新バージョンにしますか？";
inline constexpr const char* kUpdateYesCaption = "はい（&Y)";
inline constexpr const char* kUpdateNoCaption = "いいえ(&N)";
inline constexpr const char* kUpdateCancelCaption = "中止(&S)";
inline constexpr const char* kNewestInstalledText = "最新バージョンがインストールされています。";
// When no server gave the update information, nothing is known about the newest version;
// saying that the newest one is installed would hide a failed check.
inline constexpr const char* kUpdateCheckFailedText =
    "最新バージョンを確認できませんでした。インターネットへの接続とプロキシの設定を確かめてください。";
inline constexpr const char* kStartingSetupText = "現在起動している Pelimoを終了して、セットアップを開始します。";
inline constexpr const char* kDownloadFailedText = "ダウンロードに失敗しました。";
inline constexpr const char* kDownloadCancelledText = "ダウンロードを中止しました。";
inline constexpr const char* kDownloadFileName = "DownLoad.exe";
// The download identifies itself as the browser the first versions of the program used.
inline constexpr const char* kDownloadUserAgent = "Mozilla/4.0 (compatible; MSIE 5.5; Windows 98)";
// A setup package is a few megabytes; an answer far beyond that is not one.
inline constexpr std::uint64_t kDownloadLimitBytes = 64ull * 1024 * 1024;
inline constexpr int kDownloadReceiveTimeoutMs = 10000;
inline constexpr int kKeyEscape = 27;

// "1,234ﾊﾞｲﾄ / 5,678ﾊﾞｲﾄ"
std::string ProgressSizeText(std::uint64_t received, std::uint64_t total);
// "22% 完了しました"; 0 while the total is unknown.
std::string ProgressCaption(std::uint64_t received, std::uint64_t total);

// The dialog as the behaviour sees it.
class UpdateDialogView {
 public:
  virtual ~UpdateDialogView() = default;
  // Yes disabled and hidden, No disabled, the question hidden.
  virtual void ShowChecking() = 0;
  // Gauge and byte counts shown, No enabled and reading "中止(&S)", the animation running.
  virtual void ShowDownloading() = 0;
  virtual void HideAnimation() = 0;
  // Gauge position, byte counts and caption (ProgressSizeText, ProgressCaption).
  virtual void ShowProgress(std::uint64_t received, std::uint64_t total) = 0;
  // Handles the window messages waiting now (the download runs on the window's thread).
  virtual void PumpMessages() = 0;
  // Ends the dialog once its handlers have returned.
  virtual void Close() = 0;
};

// What starting the setup needs from the system and the main window.
class SetupStarter {
 public:
  virtual ~SetupStarter() = default;
  // Opens the file with the shell ("open", default window state).
  virtual void OpenFile(const std::string& path) = 0;
  // Asks the main window to close (the program ends, the setup replaces it).
  virtual void CloseMainWindow() = 0;
};

class UpdateDownload {
 public:
  UpdateDownload(UpdateDialogView& view, Prompts& prompts, SetupStarter& starter,
                 const NetContext& net, UpdateState& update);

  void btnYESClick();
  void btnNoClick();
  void FormKeyDown(int key);

  bool Downloading() const { return downloading_; }
  bool Cancelled() const { return cancelled_; }
  // The setup was started from the downloaded file (which must then stay where it is).
  bool SetupStarted() const { return setupStarted_; }
  std::string DownloadPath() const { return net_.tempFolder + kDownloadFileName; }

 private:
  // The whole body into `body`; false when it broke off, was cancelled, or its length is not
  // the announced one.
  bool Download(std::string& body);

  UpdateDialogView& view_;
  Prompts& prompts_;
  SetupStarter& starter_;
  const NetContext& net_;
  UpdateState& update_;
  bool downloading_ = false;
  bool cancelled_ = false;
  bool setupStarted_ = false;
  std::uint64_t received_ = 0;
  std::uint64_t total_ = 0;
};

}  // namespace pelimo::net
