/*
 * Fetches the update file from the primary endpoint, and from the fallback when the primary yields
 * no download URL. Each body is normalised to CR LF lines and written to the temporary copy, then
 * read back and parsed as a profile. Each reading overwrites the URL, digest and notice fields,
 * while newer and found are only ever set, so the fallback's values win but a flag the primary set
 * stays set.
 */
#include "net/update_info.h"

#include <stdexcept>

#include "core/files.h"
#include "core/settings/profile_file.h"
#include "core/text/cp932.h"
#include "net/fetch.h"

namespace pelimo::net {
namespace {

// The body as the lines of a text file, each ended by CR LF (a lone CR or LF also ends one).
std::string AsTextLines(std::string_view body) {
  std::string out;
  out.reserve(body.size() + 16);
  std::size_t i = 0;
  while (i < body.size()) {
    const std::size_t end = body.find_first_of("\r\n", i);
    if (end == std::string_view::npos) {
      out.append(body.substr(i));
      out += "\r\n";
      break;
    }
    out.append(body.substr(i, end - i));
    out += "\r\n";
    i = end + 1;
    // A CR directly followed by LF counts as one break, so a LF b CR LF c becomes three lines each
    // ended by CR LF; an empty body gives an empty text.
    if (body[end] == '\r' && i < body.size() && body[i] == '\n') ++i;
  }
  return out;
}

std::string ReadValue(const ProfileDocument& doc, std::string_view section, std::string_view key,
                      std::string_view fallback) {
  const auto value = doc.Read(section, key);
  // Present values are converted from CP932 to UTF-8; when the key is missing the fallback is
  // returned unconverted.
  return value ? Cp932ToUtf8(*value) : std::string(fallback);
}

// Fetches one endpoint into the temporary copy and reads it back; nullopt when the fetch
// failed. A copy that cannot be written or read is an unexpected failure.
std::optional<ProfileDocument> FetchUpdateFile(const NetContext& net, const std::string& url,
                                               const std::string& localPath) {
  std::string body;
  if (!FetchUrl(net.http, body, url, net.proxyHost, net.proxyPort)) return std::nullopt;
  std::error_code error;
  if (!WriteFileAtomically(localPath, AsTextLines(body), error)) {
    throw std::runtime_error("Pelu.ini を書き込めません: " + localPath + " (" + error.message() + ")");
  }
  const auto bytes = ReadWholeFile(localPath, &error);
  if (!bytes) {
    throw std::runtime_error("Pelu.ini を読み込めません: " + localPath + " (" + error.message() + ")");
  }
  return ProfileDocument(*bytes);
}

void ReadOnce(const NetContext& net, const std::string& url, const std::string& localPath,
              std::string_view currentVersion, UpdateInfo& info) {
  const auto doc = FetchUpdateFile(net, url, localPath);
  if (!doc) return;
  // found rests on the key being present, not on the value read below, which falls back to "100"
  // when the key is missing.
  if (doc->Read("Ver", "Update")) info.found = true;
  info.serverVersion = ReadValue(*doc, "Ver", "Update", "100");
  info.downloadUrl = ReadValue(*doc, "URL", "URL", "");
  info.downloadSha256 = ReadValue(*doc, "URL", "SHA256", "");
  info.noticeUrl = ReadValue(*doc, "URL", "OSIRASEURL", "");
  // Never cleared here: if the primary reported a newer version, a fallback reading that does not
  // still leaves newer true.
  if (IsNewerVersion(info.serverVersion, currentVersion)) info.newer = true;
}

}  // namespace

bool IsNewerVersion(std::string_view server, std::string_view current) {
  // std::char_traits<char> compares by unsigned code value, whatever the sign of char.
  return server.compare(current) > 0;
}

UpdateInfo ReadUpdateInfo(const NetContext& net, const std::string& localPath,
                          std::string_view currentVersion) {
  UpdateInfo info;
  ReadOnce(net, net.endpoints.updatePrimary, localPath, currentVersion, info);
  // The fallback overwrites the same local copy, and when it answers its fields replace the
  // primary's, empty ones included.
  if (info.downloadUrl.empty()) {
    ReadOnce(net, net.endpoints.updateFallback, localPath, currentVersion, info);
  }
  return info;
}

bool ReadNoticeBoardFlag(const NetContext& net, const std::string& localPath) {
  // Starts at "1" so that, when neither endpoint answers, notices keep the board's link.
  std::string flag = "1";
  std::string url;
  if (const auto doc = FetchUpdateFile(net, net.endpoints.updatePrimary, localPath)) {
    flag = ReadValue(*doc, "BBS", "SHOW", "1");
    url = ReadValue(*doc, "URL", "URL", "");
  }
  if (url.empty()) {
    if (const auto doc = FetchUpdateFile(net, net.endpoints.updateFallback, localPath)) {
      flag = ReadValue(*doc, "BBS", "SHOW", "1");
    }
  }
  // Only the exact text "1" counts; any other SHOW value, such as "0", gives false.
  return flag == "1";
}

void VerUpChecking(CycleState& state, UpdateState& update, const AppSettings& app,
                   const NetContext& net) {
  // An empty msgVerUp skips the network entirely, leaving NewVersionAvailable and the update
  // fields as they were.
  if (!app.msgVerUp.empty()) {
    const std::string copy = net.UpdateInfoCopyPath();
    const UpdateInfo info = ReadUpdateInfo(net, copy, kProgramVersion);
    state.NewVersionAvailable = info.newer;
    update.DownloadUrl = info.downloadUrl;
    update.DownloadSha256 = info.downloadSha256;
    update.NoticeUrl = info.noticeUrl;
    DeleteUpdateInfoCopy(copy);
  }
  state.UpdateCheckPending = false;
}

void DeleteUpdateInfoCopy(const std::string& localPath) {
  if (!RemoveFile(localPath)) {
    throw std::runtime_error("Pelu.ini を削除できません: " + localPath);
  }
}

}  // namespace pelimo::net
