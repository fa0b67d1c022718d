#include "servers.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace pelimo::pop3::testing {
namespace {

std::string FixtureScript() {
  return std::string(PELIMO_SOURCE_DIR) + "/tests/fixtures/dovecot/dovecot-fixture.py";
}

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

}  // namespace

int RunCommand(const std::string& command, std::string& output) {
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return -1;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  int status = ::pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::optional<Dovecot> Dovecot::Start(const std::vector<std::string>& users, std::string& why) {
  if (::geteuid() != 0) {
    why = "the Dovecot fixture needs root (it creates the system user owning the maildirs)";
    return std::nullopt;
  }
  std::string output;
  if (RunCommand("command -v dovecot", output) != 0) {
    why = "dovecot is not installed";
    return std::nullopt;
  }
  Dovecot d;
  d.dir = std::string(PELIMO_BINARY_DIR) + "/tests/native/pop3/dovecot-" +
          std::to_string(::getpid());
  std::string command = "python3 " + Quote(FixtureScript()) + " start --dir " + Quote(d.dir);
  for (const std::string& u : users) command += " --user " + Quote(u);
  output.clear();
  if (RunCommand(command, output) != 0) {
    why = "the Dovecot fixture failed:\n" + output;
    return std::nullopt;
  }
  std::ifstream ports(d.dir + "/ports.txt");
  std::map<std::string, std::string> facts;
  for (std::string line; std::getline(ports, line);) {
    std::size_t eq = line.find('=');
    if (eq != std::string::npos) facts[line.substr(0, eq)] = line.substr(eq + 1);
  }
  d.ca_file = facts["ca_file"];
  d.wrong_host_address = facts["wrong_host_address"];
  d.pop3 = std::atoi(facts["pop3"].c_str());
  d.pop3s = std::atoi(facts["pop3s"].c_str());
  d.pop3s_wrong_host = std::atoi(facts["pop3s_wrong_host"].c_str());
  if (d.pop3 == 0 || d.pop3s == 0 || d.pop3s_wrong_host == 0) {
    why = "the Dovecot fixture wrote no ports";
    d.Stop();
    return std::nullopt;
  }
  return d;
}

void Dovecot::Stop() {
  std::string output;
  RunCommand("python3 " + Quote(FixtureScript()) + " stop --remove --dir " + Quote(dir),
             output);
}

bool Dovecot::Load(const std::string& user, const std::vector<std::string>& messages) const {
  std::filesystem::path source = dir + "/source-" + user;
  std::filesystem::remove_all(source);
  std::filesystem::create_directories(source);
  for (std::size_t i = 0; i < messages.size(); ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "%06zu.eml", i + 1);
    std::ofstream(source / name, std::ios::binary) << messages[i];
  }
  std::string output;
  return RunCommand("python3 " + Quote(FixtureScript()) + " load --dir " + Quote(dir) +
                        " --user " + Quote(user) + " --messages " + Quote(source.string()),
                    output) == 0;
}

bool Dovecot::Generate(const std::string& user, int count) const {
  std::string output;
  return RunCommand("python3 " + Quote(FixtureScript()) + " load --dir " + Quote(dir) +
                        " --user " + Quote(user) + " --generate " + std::to_string(count),
                    output) == 0;
}

LoopbackServer::LoopbackServer(std::function<void(int fd)> serve, int connections) {
  listen_fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(listen_fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::listen(listen_fd_, 8);
  socklen_t length = sizeof address;
  ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this, serve = std::move(serve), connections] {
    for (int i = 0; i < connections; ++i) {
      // Never hang a test run on a client that did not come.
      pollfd p{listen_fd_, POLLIN, 0};
      if (::poll(&p, 1, 10000) <= 0) return;
      int fd = ::accept(listen_fd_, nullptr, nullptr);
      if (fd < 0) return;
      serve(fd);
      ::close(fd);
    }
  });
}

LoopbackServer::~LoopbackServer() {
  if (thread_.joinable()) thread_.join();
  ::close(listen_fd_);
}

void SendAll(int fd, const std::string& data) {
  std::size_t sent = 0;
  while (sent < data.size()) {
    ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<std::size_t>(n);
  }
}

std::string ReadLine(int fd) {
  std::string line;
  char c;
  while (::recv(fd, &c, 1, 0) == 1) {
    if (c == '\n') break;
    line += c;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

}  // namespace pelimo::pop3::testing
