// Writes a data folder for the demo run: one account on the local demo mailbox, settings
// that show the balloon at start-up, and the demo mailing list in "SendTo.lst". The files
// are written by the program's own settings code, so they are exactly what it reads.
//
//   pelimo-demo-settings DATA_FOLDER HOST PORT USER PASSWORD MAILING_LIST_ADDRESS
#include <cstdio>
#include <string>
#include <system_error>

#include "core/files.h"
#include "core/lists/list_file.h"
#include "core/settings/settings.h"
#include "core/settings/settings_file.h"

int main(int argc, char** argv) {
  if (argc != 7) {
    std::fprintf(stderr, "usage: pelimo-demo-settings DATA_FOLDER HOST PORT USER PASSWORD LIST_ADDRESS\n");
    return 2;
  }
  std::string folder = argv[1];
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
  std::error_code error;
  if (!pelimo::EnsureFolder(folder, error)) {
    std::fprintf(stderr, "pelimo-demo-settings: cannot create %s: %s\n", folder.c_str(), error.message().c_str());
    return 1;
  }

  pelimo::Settings settings;
  pelimo::AccountSettings& account = settings.Account(1);
  account.ID = "デモ";
  account.Host = argv[2];
  account.MailPort = argv[3];
  account.UserID = argv[4];
  account.PassWord = argv[5];
  pelimo::AppSettings& app = settings.app;
  app.WaitTime = 0;
  app.StartMailCheck = 0;
  app.NoMailFukidasi = 1;
  app.Kankaku = 5;
  app.DblTimeFG = 1;
  app.DblTime = 60;

  // The character stands right of the middle, so the balloon opens towards the left.
  const pelimo::SettingsSaveResult saved = pelimo::Ini_Write(folder + pelimo::kSettingsFileName, settings, 900, folder);
  if (!saved.ok()) {
    std::fprintf(stderr, "pelimo-demo-settings: %s\n", saved.reason().c_str());
    return 1;
  }
  const pelimo::ListSaveResult list = pelimo::SaveListFile(folder, pelimo::kSendToListFile, {argv[6]});
  if (!list.ok()) {
    std::fprintf(stderr, "pelimo-demo-settings: cannot write %s\n", pelimo::kSendToListFile);
    return 1;
  }
  std::printf("%s\n", folder.c_str());
  return 0;
}
