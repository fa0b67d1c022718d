/*
 * Drives the Python Dovecot fixture script through the shell. Start checks for root and an
 * installed dovecot, then runs the script's start command with one --user per entry. It fills the
 * ports, CA file and wrong-host address from the "key=value" lines the script leaves in ports.txt
 * inside the directory. Load writes each message as a numbered file into a per-user folder under
 * that directory and passes the folder to the script's load command; LoadFiles reads files into
 * memory and goes through Load, and Generate leaves making the messages to the script. Every later
 * call passes the same `dir` to the script.
 */
#include "tests/support/dovecot_fixture.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "tests/support/shell.h"

namespace pelimo::testing {
namespace {

namespace fs = std::filesystem;

// The fixture script with its arguments; its own messages go to `output` with ours.
int RunFixture(const std::string& arguments, std::string& output) {
  const std::string script =
      std::string(PELIMO_SOURCE_DIR) + "/tests/fixtures/dovecot/dovecot-fixture.py";
  // Standard error is folded into `output` so that a failed start can report the script's own
  // messages in `why`.
  return RunCommand("python3 " + ShellQuote(script) + " " + arguments + " 2>&1", output);
}

}  // namespace

std::optional<DovecotFixture> DovecotFixture::Start(const std::string& dir,
                                                    const std::vector<std::string>& users,
                                                    std::string& why) {
  if (::geteuid() != 0) {
    why = "the Dovecot fixture needs root (it creates the system user owning the maildirs)";
    return std::nullopt;
  }
  std::string output;
  // "command -v" exits nonzero when no dovecot is on the PATH; the path it prints is discarded
  // when `output` is cleared before the fixture runs.
  if (RunCommand("command -v dovecot", output) != 0) {
    why = "dovecot is not installed";
    return std::nullopt;
  }
  std::string arguments = "start --dir " + ShellQuote(dir);
  for (const std::string& user : users) arguments += " --user " + ShellQuote(user);
  output.clear();
  if (RunFixture(arguments, output) != 0) {
    why = "the Dovecot fixture failed:\n" + output;
    return std::nullopt;
  }
  DovecotFixture d;
  d.dir = dir;
  // Lines without '=' are skipped, and a repeated key keeps its last value. A missing file or key
  // gives an empty string, which atoi turns into 0 for the check below.
  std::ifstream ports(dir + "/ports.txt");
  std::map<std::string, std::string> facts;
  for (std::string line; std::getline(ports, line);) {
    const std::size_t eq = line.find('=');
    if (eq != std::string::npos) facts[line.substr(0, eq)] = line.substr(eq + 1);
  }
  d.caFile = facts["ca_file"];
  d.wrongHostAddress = facts["wrong_host_address"];
  d.pop3 = std::atoi(facts["pop3"].c_str());
  d.pop3s = std::atoi(facts["pop3s"].c_str());
  d.pop3sWrongHost = std::atoi(facts["pop3s_wrong_host"].c_str());
  // A zero port or an empty CA file means the script reported no usable server, so Stop tears down
  // what was started. An empty wrongHostAddress is not treated as a failure.
  if (d.pop3 == 0 || d.pop3s == 0 || d.pop3sWrongHost == 0 || d.caFile.empty()) {
    why = "the Dovecot fixture wrote no ports";
    d.Stop();
    return std::nullopt;
  }
  return d;
}

void DovecotFixture::Stop() const {
  std::string output;
  RunFixture("stop --remove --dir " + ShellQuote(dir), output);
}

bool DovecotFixture::Load(const std::string& user,
                          const std::vector<std::string>& messages) const {
  // The fixture loads a whole folder in name order; numbered names keep the order given.
  const fs::path folder = fs::path(dir) / ("load-" + user);
  // Clearing the folder first drops messages left there by an earlier Load for the same user.
  fs::remove_all(folder);
  fs::create_directories(folder);
  for (std::size_t i = 0; i < messages.size(); ++i) {
    char name[32];
    // Names are six digits and one-based, so the third message becomes "000003.eml"; zero padding
    // keeps name order equal to the given order.
    std::snprintf(name, sizeof name, "%06zu.eml", i + 1);
    std::ofstream out(folder / name, std::ios::binary);
    out << messages[i];
    // A failed write returns false before the script runs, so nothing is loaded.
    if (!out.flush()) return false;
  }
  std::string output;
  return RunFixture("load --dir " + ShellQuote(dir) + " --user " + ShellQuote(user) +
                        " --messages " + ShellQuote(folder.string()),
                    output) == 0;
}

bool DovecotFixture::LoadFiles(const std::string& user,
                               const std::vector<std::string>& files) const {
  std::vector<std::string> messages;
  for (const std::string& file : files) {
    std::ifstream in(file, std::ios::binary);
    // Every file is read before Load writes anything, so a single unreadable file means no load is
    // attempted.
    if (!in) return false;
    std::stringstream bytes;
    bytes << in.rdbuf();
    messages.push_back(bytes.str());
  }
  return Load(user, messages);
}

bool DovecotFixture::Generate(const std::string& user, int count) const {
  std::string output;
  return RunFixture("load --dir " + ShellQuote(dir) + " --user " + ShellQuote(user) +
                        " --generate " + std::to_string(count),
                    output) == 0;
}

}  // namespace pelimo::testing
