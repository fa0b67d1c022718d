// "Pelm.ini" as a user, an editor or an old version may have left it: any bytes, the wholly
// scrambled old form and the one-byte password form included (the load converts them in
// place). Property: whenever every value read can be stored, a save and a second load give
// back exactly the settings of the first load.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "core/files.h"
#include "core/settings/password.h"
#include "core/settings/profile_file.h"
#include "core/settings/settings_file.h"
#include "core/text/cp932.h"
#include "fuzz/fuzz_support.h"

using namespace pelimo;
using pelimo::fuzz::Require;

namespace {

class NoFilesSystem : public SettingsSystem {
 public:
  std::string DefaultMailerPath() override { return "C:\\Mail\\mailer.exe"; }
  int MonitorCount() override { return 1; }
  bool FileExists(const std::string&) override { return false; }
};

std::string WorkFolder() {
  static const std::string folder = [] {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("pelimo-settings-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    return dir.string() + "/";
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = fuzz::AsText(data, size);
  const std::string folder = WorkFolder();
  const std::string ini = folder + kSettingsFileName;
  Require(SaveFileAtomically(ini, bytes).ok());

  SystemFolders folders;
  folders.ProgramFolder = "C:\\Pelimo\\";
  folders.DataFolder = folder;
  NoFilesSystem system;
  Settings first;
  Ini_Read(ini, true, first, folders, system);
  Require(!first.fileUnreadable);

  if (!FindUnstorableSetting(first)) {
    Require(Ini_Write(ini, first, first.app.Left, folder).ok());
    Settings second;
    const SettingsLoadResult again = Ini_Read(ini, true, second, folders, system);
    Require(again.warnings.empty());
    Require(second == first);
  }

  // The pieces on their own: the document keeps every byte it does not write, and a stored
  // password is the password it came from.
  ProfileDocument doc(bytes);
  (void)doc.Read("UserData", "Kankaku");
  doc.Write("UserData", "Kankaku", "7");
  Require(ProfileDocument(doc.Bytes()).Read("UserData", "Kankaku") == "7");
  const std::string password = UnscramblePassword(bytes);
  if (!password.empty() && HasCp932Form(password)) {
    Require(UnscramblePassword(ScramblePassword(password)) == password);
  }
  return 0;
}
