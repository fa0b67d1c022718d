/*
 * Drives the update dialog. Yes re-reads the update information, then downloads the package on the
 * window's own thread. Messages are pumped between chunks, so No or Escape run nested inside the
 * download; downloading_ and cancelled_ are how the nested and outer handlers see each other. Only
 * a complete 200 answer of the announced length with the published digest is saved and opened.
 */
#include "net/update_download.h"

#include <stdexcept>

#include "core/files.h"
#include "core/settings/settings.h"
#include "core/text/ascii.h"
#include "net/sha256.h"

namespace pelimo::net {
namespace {

// Inserts a comma wherever a multiple of three digits remains: 1234567 has 7 digits, so commas go
// before indexes 1 and 4, giving 1,234,567.
std::string Grouped(std::uint64_t n) {
  std::string digits = std::to_string(n);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

bool IsHttpsAddress(std::string_view url) {
  constexpr std::string_view kScheme = "https://";
  return url.size() > kScheme.size() && EqualsIgnoringAsciiCase(url.substr(0, kScheme.size()), kScheme);
}

}  // namespace

std::string ProgressSizeText(std::uint64_t received, std::uint64_t total) {
  return Grouped(received) + "ﾊﾞｲﾄ / " + Grouped(total) + "ﾊﾞｲﾄ";
}

// Percent times two, plus one, halved: 45 of 200 gives 9000/200 = 45, then 46/2 = 23, so 22.5%
// shows as 23.
std::string ProgressCaption(std::uint64_t received, std::uint64_t total) {
  // Rounded half away from zero, like the "0" format of the first versions.
  const std::uint64_t percent = total == 0 ? 0 : (received * 200 / total + 1) / 2;
  return std::to_string(percent) + "% 完了しました";
}

UpdateDownload::UpdateDownload(UpdateDialogView& view, Prompts& prompts, SetupStarter& starter,
                               const NetContext& net, UpdateState& update)
    : view_(view), prompts_(prompts), starter_(starter), net_(net), update_(update) {}

void UpdateDownload::btnYESClick() {
  // PumpMessages during the download can deliver a second Yes click; this keeps that click from
  // starting a nested download.
  if (downloading_) return;
  view_.ShowChecking();
  const std::string copy = net_.UpdateInfoCopyPath();
  const UpdateInfo info = ReadUpdateInfo(net_, copy, kProgramVersion);
  update_.DownloadUrl = info.downloadUrl;
  update_.DownloadSha256 = info.downloadSha256;
  update_.NoticeUrl = info.noticeUrl;
  if (!info.newer) {
    if (info.found) prompts_.Show(MessageKind::kInformation, kNewestInstalledText);
    else prompts_.Show(MessageKind::kWarning, kUpdateCheckFailedText);
    DeleteUpdateInfoCopy(copy);
    view_.Close();
    return;
  }
  DeleteUpdateInfoCopy(copy);
  view_.ShowDownloading();

  std::string body;
  bool ok = IsHttpsAddress(update_.DownloadUrl) && !IsPlaceholderAddress(update_.DownloadUrl) && Download(body);
  if (ok && !DigestMatches(body, update_.DownloadSha256)) ok = false;
  // btnNoClick has already removed both files and shown the cancel message, so this handler leaves
  // without another prompt or Close.
  if (cancelled_) return;  // the cancel has said all there is to say
  const std::string path = DownloadPath();
  if (ok) {
    std::error_code error;
    ok = WriteFileAtomically(path, body, error);
  }
  if (!ok) {
    RemoveFile(path);
    prompts_.Show(MessageKind::kInformation, kDownloadFailedText);
    view_.Close();
    return;
  }
  prompts_.Show(MessageKind::kInformation, kStartingSetupText);
  starter_.OpenFile(path);
  setupStarted_ = true;
  view_.Close();
  starter_.CloseMainWindow();
}

bool UpdateDownload::Download(std::string& body) {
  class Sink final : public HttpBodySink {
   public:
    Sink(UpdateDownload& owner, std::string& body) : owner_(owner), body_(body) {}
    void Started(std::optional<std::uint64_t> length) override {
      if (length) owner_.total_ = *length;
    }
    bool Received(std::string_view chunk) override {
      if (owner_.cancelled_) return false;
      // Compared against the room left rather than as a sum, so the test cannot overflow; body_
      // never passes kDownloadLimitBytes because every append is checked first.
      if (chunk.size() > kDownloadLimitBytes - body_.size()) return false;
      body_.append(chunk);
      owner_.received_ += chunk.size();
      // Cancel or Escape may run btnNoClick here, which sets cancelled_; the return below then
      // stops the transfer at once.
      owner_.view_.PumpMessages();
      owner_.view_.ShowProgress(owner_.received_, owner_.total_);
      return !owner_.cancelled_;
    }

   private:
    UpdateDownload& owner_;
    std::string& body_;
  };

  HttpRequest request;
  request.url = update_.DownloadUrl;
  request.userAgent = kDownloadUserAgent;
  request.proxyHost = net_.proxyHost;
  request.proxyPort = net_.proxyPort;
  request.reload = true;
  request.receiveTimeoutMs = kDownloadReceiveTimeoutMs;
  received_ = 0;
  total_ = 0;
  downloading_ = true;
  Sink sink(*this, body);
  const HttpResult result = net_.http.Get(request, &sink);
  downloading_ = false;
  if (cancelled_) return false;
  if (result.outcome != HttpOutcome::kComplete || result.status != 200) return false;
  // With no announced length total_ stays 0, so any non-empty body fails here, as does a body cut
  // short of the announced size.
  return received_ == total_;
}

void UpdateDownload::btnNoClick() {
  if (downloading_) {
    view_.HideAnimation();
    RemoveFile(DownloadPath());
    RemoveFile(net_.UpdateInfoCopyPath());
    prompts_.Show(MessageKind::kInformation, kDownloadCancelledText);
    cancelled_ = true;
  }
  view_.Close();
}

void UpdateDownload::FormKeyDown(int key) {
  if (key == kKeyEscape) btnNoClick();
}

}  // namespace pelimo::net
