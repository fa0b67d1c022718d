// Sets up one mail account in a data folder, for running the program or pelimocheck against
// a real mailbox before the settings dialog is at hand. The rest of the settings file is
// kept; the password is read from standard input (without echo on a terminal), never from the
// command line where other users could see it, and stored in the file's scrambled form.
//
//   pelimo-account --data DIR --host HOST --user USER [--account N] [--port PORT]
//                  [--ssl 0|1] [--verify 0|1] [--id NAME]
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <string>
#include <system_error>

#include "core/files.h"
#include "core/settings/settings.h"
#include "core/settings/settings_file.h"
#include "core/settings/system.h"

namespace {

// Exit code 2 marks a usage error; failures after the options are accepted return 1.
int Usage(const char* problem) {
  std::fprintf(stderr, "pelimo-account: %s\n", problem);
  std::fprintf(stderr,
               "usage: pelimo-account --data DIR --host HOST --user USER [--account N] "
               "[--port PORT] [--ssl 0|1] [--verify 0|1] [--id NAME]\n"
               "       the password is read from standard input\n");
  return 2;
}

std::string ReadPassword() {
  // Echo is turned off only on a terminal, so piped input works unchanged. The prompt goes to
  // stderr, leaving stdout for the final report.
  const bool terminal = isatty(STDIN_FILENO);
  termios saved{};
  if (terminal) {
    std::fprintf(stderr, "パスワード: ");
    tcgetattr(STDIN_FILENO, &saved);
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
  }
  std::string password;
  std::getline(std::cin, password);
  if (terminal) {
    // The saved terminal settings are restored after the single line is read, and the newline that
    // the hidden input swallowed is printed.
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    std::fprintf(stderr, "\n");
  }
  // A trailing CR from CRLF input is dropped; a password ending in "\r" would otherwise be stored
  // with it.
  if (!password.empty() && password.back() == '\r') password.pop_back();
  return password;
}

bool IsFlag(const std::string& value) { return value == "0" || value == "1"; }

}  // namespace

int main(int argc, char** argv) {
  // The account defaults to "1" when --account is not given.
  std::map<std::string, std::string> options{{"--account", "1"}};
  // Arguments are read as name and value pairs. A repeated option keeps its last value.
  for (int i = 1; i < argc; i += 2) {
    const std::string name = argv[i];
    if (name != "--data" && name != "--host" && name != "--user" && name != "--account" &&
        name != "--port" && name != "--ssl" && name != "--verify" && name != "--id") {
      return Usage(("unknown option " + name).c_str());
    }
    if (i + 1 >= argc) return Usage(("missing value after " + name).c_str());
    options[name] = argv[i + 1];
  }
  for (const char* required : {"--data", "--host", "--user"}) {
    if (!options.count(required)) return Usage((std::string(required) + " is required").c_str());
  }
  const std::string& number = options["--account"];
  // Exactly one digit from 1 to 6, so "10" and "01" are refused.
  if (number.size() != 1 || number[0] < '1' || number[0] > '6') {
    return Usage("--account takes a number from 1 to 6");
  }
  if (options.count("--port")) {
    const std::string& port = options["--port"];
    const long value = std::strtol(port.c_str(), nullptr, 10);
    // The digit check refuses "+25" and "25x"; the range check refuses "", "0" and "70000". A very
    // long digit string makes strtol give LONG_MAX, which the range check also refuses.
    if (port.find_first_not_of("0123456789") != std::string::npos || value < 1 || value > 65535) {
      return Usage("--port takes a number from 1 to 65535");
    }
  }
  for (const char* flag : {"--ssl", "--verify"}) {
    if (options.count(flag) && !IsFlag(options[flag])) {
      return Usage((std::string(flag) + " takes 0 or 1").c_str());
    }
  }

  std::string folder = options["--data"];
  // Adds the separator so the settings file name can be appended directly.
  if (folder.back() != '/') folder += '/';
  std::error_code error;
  if (!pelimo::EnsureFolder(folder, error)) {
    std::fprintf(stderr, "pelimo-account: cannot create %s: %s\n", folder.c_str(),
                 error.message().c_str());
    return 1;
  }

  const std::string file = folder + pelimo::kSettingsFileName;
  pelimo::Settings settings;
  pelimo::SystemFolders folders = pelimo::QuerySystemFolders();
  folders.DataFolder = folder;
  const auto system = pelimo::CreatePlatformSettingsSystem();
  // The existing file is read first, so the other accounts and settings are written back as they
  // were. Read warnings are reported but do not stop the run.
  const pelimo::SettingsLoadResult loaded =
      pelimo::Ini_Read(file, true, settings, folders, *system);
  for (const std::string& warning : loaded.warnings) {
    std::fprintf(stderr, "pelimo-account: %s\n", warning.c_str());
  }

  // The single digit '1' to '6' becomes account number 1 to 6.
  pelimo::AccountSettings& account = settings.Account(number[0] - '0');
  account.Siyou = 0;
  account.Host = options["--host"];
  account.UserID = options["--user"];
  if (options.count("--id")) account.ID = options["--id"];
  // Without --id and without an ID already in the file, the user name doubles as the ID.
  if (account.ID.empty()) account.ID = account.UserID;
  if (options.count("--port")) account.MailPort = options["--port"];
  if (options.count("--ssl")) account.SSL = options["--ssl"] == "1";
  if (options.count("--verify")) account.SSLVerify = options["--verify"] == "1";
  // Read after every option has been checked, so a bad command line never asks for the password.
  account.PassWord = ReadPassword();
  if (account.PassWord.empty()) {
    // Returning here leaves the settings file exactly as it was.
    std::fprintf(stderr, "pelimo-account: the password is empty; nothing written\n");
    return 1;
  }

  const pelimo::SettingsSaveResult saved =
      pelimo::Ini_Write(file, settings, settings.app.Left, folder);
  if (!saved.ok()) {
    std::fprintf(stderr, "pelimo-account: %s\n", saved.reason().c_str());
    return 1;
  }
  std::printf("account %s (%s@%s:%s%s) written to %s\n", number.c_str(), account.UserID.c_str(),
              account.Host.c_str(), account.MailPort.c_str(), account.SSL ? ", TLS" : "",
              file.c_str());
  return 0;
}
