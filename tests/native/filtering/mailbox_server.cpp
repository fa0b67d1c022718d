#include "mailbox_server.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace pelimo::testing {
namespace {

namespace fs = std::filesystem;

std::string FixtureScript() {
  return std::string(PELIMO_SOURCE_DIR) + "/tests/fixtures/dovecot/dovecot-fixture.py";
}

std::string SampleFolder() { return std::string(PELIMO_SOURCE_DIR) + "/tests/fixtures/mail"; }

std::string Quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) {
    if (c == '\'') {
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + "'";
}

int Run(const std::string& command, std::string& output) {
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return -1;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  const int status = ::pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

std::optional<MailboxServer> MailboxServer::Start(std::string& why) {
  if (::geteuid() != 0) {
    why = "the Dovecot fixture needs root (it creates the system user owning the maildirs)";
    return std::nullopt;
  }
  std::string output;
  if (Run("command -v dovecot", output) != 0) {
    why = "dovecot is not installed";
    return std::nullopt;
  }
  MailboxServer s;
  s.dir = std::string(PELIMO_BINARY_DIR) + "/tests/native/filtering/dovecot-" +
          std::to_string(::getpid());
  output.clear();
  if (Run("python3 " + Quote(FixtureScript()) + " start --dir " + Quote(s.dir) +
              " --user alice:alice-pass",
          output) != 0) {
    why = "the Dovecot fixture failed:\n" + output;
    return std::nullopt;
  }
  std::ifstream ports(s.dir + "/ports.txt");
  std::map<std::string, std::string> facts;
  for (std::string line; std::getline(ports, line);) {
    const std::size_t eq = line.find('=');
    if (eq != std::string::npos) facts[line.substr(0, eq)] = line.substr(eq + 1);
  }
  s.ca_file = facts["ca_file"];
  s.wrong_host_address = facts["wrong_host_address"];
  s.pop3 = std::atoi(facts["pop3"].c_str());
  s.pop3s = std::atoi(facts["pop3s"].c_str());
  s.pop3s_wrong_host = std::atoi(facts["pop3s_wrong_host"].c_str());
  if (s.pop3 == 0 || s.pop3s == 0 || s.pop3s_wrong_host == 0) {
    why = "the Dovecot fixture wrote no ports";
    s.Stop();
    return std::nullopt;
  }
  return s;
}

void MailboxServer::Stop() {
  std::string output;
  Run("python3 " + Quote(FixtureScript()) + " stop --remove --dir " + Quote(dir), output);
}

bool MailboxServer::Load(const std::vector<std::string>& sampleFiles) const {
  // The fixture loads a whole folder in name order; numbered copies keep the order given.
  const fs::path folder = fs::path(dir) / "load";
  fs::remove_all(folder);
  fs::create_directories(folder);
  int i = 0;
  for (const std::string& name : sampleFiles) {
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "%03d-", ++i);
    std::ofstream(folder / (prefix + name), std::ios::binary) << Sample(name);
  }
  std::string output;
  return Run("python3 " + Quote(FixtureScript()) + " load --dir " + Quote(dir) +
                 " --user alice --messages " + Quote(folder.string()),
             output) == 0;
}

std::string MailboxServer::Sample(const std::string& name) {
  std::ifstream in(SampleFolder() + "/" + name, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::vector<std::string> MailboxServer::AllSamples() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(SampleFolder())) {
    if (entry.path().extension() == ".eml") names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace pelimo::testing
