// The checks behind the settings dialog's OK button (and its export button), in the order the
// user meets them, and the store step that follows when they all pass. A failed check names
// the page, the account tab and the control the dialog shows and focuses with its message;
// the window only carries that out.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/settings/settings_draft.h"
#include "core/settings/system.h"

namespace pelimo {

// POP3 host names of the free-mail services whose users often type the wrong user name:
// Outlook.com (Hotmail) wants the whole address, Yahoo! JAPAN only the part before "@".
inline constexpr const char* kHotmailPop3Host = "outlook.office365.com";
inline constexpr const char* kYahooJapanPop3Host = "pop.mail.yahoo.co.jp";

// Where users are sent for the SSL files when an account's port says SSL but SSL cannot run.
// A deployment constant: the page the program's own distribution names.
inline constexpr const char* kSslDownloadPage = "https://pelimo.example.com/download/";

// Page names of the dialog (their lookup ignores letter case).
inline constexpr const char* kPageAccount = "Account";
inline constexpr const char* kPageMusic = "Music";
inline constexpr const char* kPagePass = "pass";
inline constexpr const char* kPageHimitu = "himitu";
inline constexpr const char* kPageProxy = "Proxy";

// The name of an account control on tab `account` (1-6). `role` is the name on tab 1;
// the others follow the dialog's own naming: "edtID" -> "edtID_2", "edtMailPort1" ->
// "edtMailPort2", "btnShow" -> "btnShow2".
std::string AccountControlName(const std::string& role, int account);

struct CheckFailure {
  std::string message;
  std::string page;     // page to show; empty leaves the page as it is
  int tab = 0;          // account tab to make active (1-6); 0 leaves it
  std::string focus;    // control to focus; empty focuses nothing

  bool operator==(const CheckFailure&) const = default;
};

class ApplyEnvironment {
 public:
  virtual ~ApplyEnvironment() = default;
  virtual bool FileExists(const std::string& path) = 0;
  // Whether the SSL libraries were found at start-up.
  virtual bool SslAvailable() = 0;
};

// Runs every check in order and returns the first failure, or nothing when all pass.
// Two things happen on the way, as the dialog has always done them: an empty second sound
// path takes the first one (in the draft), and every account whose port field is empty gets
// the port "110" in `model` at once; that change stays even when a later check fails.
std::optional<CheckFailure> ApplyChecks(SettingsDraft& draft, Settings& model,
                                        ApplyEnvironment& environment);

// The text of a failed store step: which file, and why, in the user's words.
struct StoreResult {
  bool ok = true;
  std::string error;
};

// The store step after the checks: the four lists ("SendTo.lst", "Himitu.lst",
// "Meiwaku.lst", "Schedule.lst" in that order) and then "Pelm.ini". `stored` becomes the
// live settings only when everything was written; a failed write stops there and says which
// file could not be written.
StoreResult WriteStoredSettings(const SettingsDraft& draft, const Settings& stored,
                                std::int32_t windowLeft, const std::string& dataFolder);

}  // namespace pelimo
