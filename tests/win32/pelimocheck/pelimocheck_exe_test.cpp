// pelimocheck.exe as a Windows user runs it, under Wine: a data folder with a plain and a TLS
// account (SChannel), Japanese mail, the balloon it prints, and the spam copy it leaves in
// "SPAM" under its Japanese name.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "core/lists/list_file.h"
#include "core/settings/settings.h"
#include "core/settings/settings_file.h"
#include "core/text/utf8.h"
#include "tests/native/pelimocheck/expected_balloon.h"

namespace pelimo {
namespace {

namespace fs = std::filesystem;

// The build folder as Wine sees it: the Linux root is drive Z:.
std::string HostPath(const std::string& linuxPath) { return "Z:" + linuxPath; }

std::wstring Wide(const std::string& utf8) {
  const std::u16string w = Utf8ToUtf16(utf8);
  return std::wstring(w.begin(), w.end());
}

fs::path PathOf(const std::string& utf8) {
  return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::map<std::string, std::string> DovecotFacts() {
  std::map<std::string, std::string> facts;
  std::ifstream in(PathOf(HostPath(std::string(PELIMO_BINARY_DIR) +
                                   "/tests/win32/pelimocheck/dovecot/ports.txt")));
  for (std::string line; std::getline(in, line);) {
    const std::size_t eq = line.find('=');
    if (eq != std::string::npos) facts[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return facts;
}

struct Printed {
  DWORD status = 0xFFFFFFFF;
  std::string out;  // CR LF turned into LF
};

// Runs the program with its output on a pipe, as a script would.
Printed RunProgram(const std::string& commandLine) {
  Printed p;
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE read = nullptr;
  HANDLE write = nullptr;
  if (!CreatePipe(&read, &write, &inherit, 0)) return p;
  SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = write;
  startup.hStdError = write;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  PROCESS_INFORMATION process{};
  std::wstring command = Wide(commandLine);
  const BOOL started = CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE,
                                      CREATE_NO_WINDOW, nullptr, nullptr, &startup, &process);
  CloseHandle(write);
  if (started) {
    char buffer[4096];
    DWORD n = 0;
    std::string raw;
    while (ReadFile(read, buffer, sizeof buffer, &n, nullptr) && n > 0) raw.append(buffer, n);
    WaitForSingleObject(process.hProcess, INFINITE);
    GetExitCodeProcess(process.hProcess, &p.status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    for (std::size_t i = 0; i < raw.size(); ++i) {
      if (!(raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n')) p.out += raw[i];
    }
  }
  CloseHandle(read);
  return p;
}

std::string Between(const std::string& text, const std::string& from, const std::string& to) {
  const std::size_t start = text.find(from);
  if (start == std::string::npos) return "(no " + from + ")";
  const std::size_t end = text.find(to, start + from.size());
  return text.substr(start + from.size(), end - start - from.size());
}

TEST(PelimocheckExe, ChecksAPlainAndATlsAccount) {
  const auto facts = DovecotFacts();
  ASSERT_FALSE(facts.empty())
      << "no Dovecot ports file: run this test through ctest, which starts the fixture";
  const std::string data = HostPath(std::string(PELIMO_BINARY_DIR) +
                                    "/tests/win32/pelimocheck/data-" +
                                    std::to_string(GetCurrentProcessId()) + "/");
  fs::remove_all(PathOf(data));
  fs::create_directories(PathOf(data));

  Settings settings;
  AccountSettings& alice = settings.Account(1);
  alice.ID = testing::kAliceId;
  alice.Host = "127.0.0.1";
  alice.UserID = "alice";
  alice.PassWord = "alice-pass";
  alice.MailPort = facts.at("pop3");
  AccountSettings& bob = settings.Account(2);
  bob.ID = testing::kBobId;
  // By name: Wine's certificate check does not match an address against the certificate's
  // IP entries, only its host names.
  bob.Host = "localhost";
  bob.UserID = "bob";
  bob.PassWord = "bob-pass";
  bob.MailPort = facts.at("pop3s");
  bob.SSL = 1;
  settings.app.TimeOut = 10;
  settings.app.meiwaku = 1;
  settings.app.meiwakuSave2File = 1;
  // Widths come from the real font here, so nothing is shortened: the balloon does not
  // depend on which font Wine finds for "MS UI Gothic".
  settings.app.Kenmei = 0;
  ASSERT_TRUE(Ini_Write(data + kSettingsFileName, settings, 100, data).ok());
  ASSERT_TRUE(SaveListFile(data, kMeiwakuListFile, {"未承諾広告"}).ok());
  ASSERT_TRUE(SaveListFile(data, kSendToListFile, {"ml@lists.pelimo.test"}).ok());
  ASSERT_TRUE(SaveListFile(data, kHimituListFile, {"secret@pelimo.test"}).ok());

  const std::string exe = HostPath(std::string(PELIMO_BINARY_DIR) +
                                   "/tools/pelimocheck/pelimocheck.exe");
  // Wine's chain engine only trusts the host's roots as they were at start-up, so the
  // fixture's CA comes in through --ca-file.
  const Printed p = RunProgram("\"" + exe + "\" --data \"" + data + "\" --ca-file \"" +
                               HostPath(facts.at("ca_file")) + "\"");
  EXPECT_EQ(p.status, 0u) << p.out;
  EXPECT_EQ(Between(p.out, "== BalloonText\n", "\nsummary: "), testing::FullMailboxBalloon(false));
  EXPECT_NE(p.out.find("summary: mode=timer accounts=1,2 failed=- check_error=0 listed=10 "
                       "hidden=1 balloon=shown "),
            std::string::npos)
      << p.out;

  int copies = 0;
  for (const auto& entry : fs::directory_iterator(PathOf(data + "SPAM"))) {
    const std::u8string name = entry.path().filename().u8string();
    EXPECT_TRUE(std::string(name.begin(), name.end()).ends_with("] 【未承諾広告】今だけ半額.eml"));
    ++copies;
  }
  EXPECT_EQ(copies, 1);

  // Shortening measures with the character window's font: whatever its exact widths, the
  // 32-character subject and the long sender are cut, short ones are not.
  settings.app.Kenmei = 1;
  ASSERT_TRUE(Ini_Write(data + kSettingsFileName, settings, 100, data).ok());
  const Printed shortened = RunProgram("\"" + exe + "\" --data \"" + data + "\" --ca-file \"" +
                                       HostPath(facts.at("ca_file")) + "\"");
  const std::string balloon = Between(shortened.out, "== BalloonText\n", "\nsummary: ");
  EXPECT_NE(balloon.find("&lt;taro@pelimo.test&gt; 様</U>"), std::string::npos) << balloon;
  EXPECT_NE(balloon.find("......』"), std::string::npos) << balloon;
  EXPECT_NE(balloon.find("......&gt; 様</U>"), std::string::npos) << balloon;
  EXPECT_EQ(balloon.find("お知らせ』"), balloon.rfind("お知らせ』")) << "only the short one whole";
  fs::remove_all(PathOf(data));
}

}  // namespace
}  // namespace pelimo
