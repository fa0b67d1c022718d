// The update information "Pelu.ini" the maker publishes, and the background version check.
//
//   [Ver]
//   Update=179                      newest version, written without a point (1.79)
//   [URL]
//   URL=https://.../setup.exe       the new setup package
//   SHA256=<64 hex digits>          the package's digest; without it nothing is started
//   OSIRASEURL=https://.../osirase.txt
//   [BBS]
//   SHOW=1                          "1": notices end with the notice board's link
//
// Sections and keys match without regard to letter case. The file is asked for at the
// primary endpoint first; when that gives no URL (unreachable, an error page, or a file
// without one) the copy on the download site is read as well and its values win.
#pragma once

#include <string>
#include <string_view>

#include "check/cycle_state.h"
#include "core/settings/settings.h"
#include "net/endpoints.h"
#include "net/http.h"

namespace pelimo::net {

inline constexpr const char* kUpdateInfoFileName = "Pelu.ini";

// What the internet services need from the run: the client, where to go, the proxy of the
// settings and the temporary folder (ending in a separator).
struct NetContext {
  HttpClient& http;
  Endpoints endpoints;
  std::string proxyHost;
  int proxyPort = 0;
  std::string tempFolder;

  std::string UpdateInfoCopyPath() const { return tempFolder + kUpdateInfoFileName; }
};

// The values read from the update information.
struct UpdateInfo {
  bool newer = false;  // the server's version is newer than ours
  // Some endpoint answered with the file itself (it names a version). Without that nothing
  // is known about the newest version: no server answered, or each gave something else.
  bool found = false;
  std::string serverVersion;
  std::string downloadUrl;
  std::string downloadSha256;
  std::string noticeUrl;
};

// The main window's copy of what the last reading found.
struct UpdateState {
  std::string DownloadUrl;
  std::string DownloadSha256;
  std::string NoticeUrl;
};

// Versions are compared as plain strings, character by character, a proper prefix being the
// smaller: "179", "1780", "18" are newer than "178"; "1000" and "100" are not.
bool IsNewerVersion(std::string_view server, std::string_view current);

// Reads the primary and, when needed, the fallback file through the temporary copy at
// `localPath` (left in place: every caller deletes it). A failure to write or read that copy
// throws, for the application's error handler.
UpdateInfo ReadUpdateInfo(const NetContext& net, const std::string& localPath,
                          std::string_view currentVersion);

// Whether notices carry the notice board's link: SHOW of the primary file, or of the fallback
// when the primary gave no URL. True when neither answers.
bool ReadNoticeBoardFlag(const NetContext& net, const std::string& localPath);

// The cycle's background check. With msgVerUp empty it asks nothing; in every case it clears
// UpdateCheckPending.
void VerUpChecking(CycleState& state, UpdateState& update, const AppSettings& app,
                   const NetContext& net);

// Deletes the temporary copy; throws when it exists and cannot be deleted.
void DeleteUpdateInfoCopy(const std::string& localPath);

}  // namespace pelimo::net
