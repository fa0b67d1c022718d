#include "two_mailboxes.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

namespace pelimo::testing {

namespace {

namespace fs = std::filesystem;

std::string FixtureScript() {
  return std::string(PELIMO_SOURCE_DIR) + "/tests/fixtures/dovecot/dovecot-fixture.py";
}

}  // namespace

std::string ShellQuote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

int RunCommand(const std::string& command, std::string& output) {
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return -1;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  const int status = ::pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::optional<TwoMailboxes> TwoMailboxes::Start(const std::string& dir, std::string& why) {
  if (::geteuid() != 0) {
    why = "the Dovecot fixture needs root (it creates the system user owning the maildirs)";
    return std::nullopt;
  }
  std::string output;
  if (RunCommand("command -v dovecot", output) != 0) {
    why = "dovecot is not installed";
    return std::nullopt;
  }
  TwoMailboxes s;
  s.dir = dir;
  output.clear();
  if (RunCommand("python3 " + ShellQuote(FixtureScript()) + " start --dir " + ShellQuote(dir) +
                     " --user alice:alice-pass --user bob:bob-pass 2>&1",
                 output) != 0) {
    why = "the Dovecot fixture failed:\n" + output;
    return std::nullopt;
  }
  std::ifstream ports(dir + "/ports.txt");
  std::map<std::string, std::string> facts;
  for (std::string line; std::getline(ports, line);) {
    const std::size_t eq = line.find('=');
    if (eq != std::string::npos) facts[line.substr(0, eq)] = line.substr(eq + 1);
  }
  s.ca_file = facts["ca_file"];
  s.pop3 = std::atoi(facts["pop3"].c_str());
  s.pop3s = std::atoi(facts["pop3s"].c_str());
  if (s.pop3 == 0 || s.pop3s == 0 || s.ca_file.empty()) {
    why = "the Dovecot fixture wrote no ports";
    s.Stop();
    return std::nullopt;
  }
  return s;
}

void TwoMailboxes::Stop() const {
  std::string output;
  RunCommand("python3 " + ShellQuote(FixtureScript()) + " stop --remove --dir " +
                 ShellQuote(dir) + " 2>&1",
             output);
}

bool TwoMailboxes::Load(const std::string& user, const std::vector<std::string>& files) const {
  // The fixture loads a folder in name order; numbered copies keep the order given.
  const fs::path folder = fs::path(dir) / ("load-" + user);
  fs::remove_all(folder);
  fs::create_directories(folder);
  int i = 0;
  for (const std::string& file : files) {
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "%03d-", ++i);
    std::error_code error;
    fs::copy_file(file, folder / (prefix + fs::path(file).filename().string()), error);
    if (error) return false;
  }
  std::string output;
  return RunCommand("python3 " + ShellQuote(FixtureScript()) + " load --dir " + ShellQuote(dir) +
                        " --user " + ShellQuote(user) + " --messages " +
                        ShellQuote(folder.string()) + " 2>&1",
                    output) == 0;
}

}  // namespace pelimo::testing
