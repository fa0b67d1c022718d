/*
 * Runs the Python http fixture script through the shell and talks to its servers through files
 * under the fixture directory. Start clears the directory, starts the script and reads the ports
 * and CA file from ports.txt. Put and Remove write or delete a body file and its ".meta" companion
 * in the "site" subfolder, under a percent-encoded name. Requests and ClearRequests read and
 * delete requests.log. Stop runs the script's stop command and then removes the directory itself.
 */
#include "tests/support/http_fixture.h"

#include <filesystem>
#include <fstream>
#include <map>

#include "tests/support/shell.h"

namespace pelimo::testing {
namespace {

namespace fs = std::filesystem;

int RunFixture(const std::string& arguments, std::string& output) {
  const std::string script = std::string(PELIMO_SOURCE_DIR) + "/tests/fixtures/http/http-fixture.py";
  // Standard error goes into `output`, so a failed start can show the script's messages.
  return RunCommand("python3 " + ShellQuote(script) + " " + arguments + " 2>&1", output);
}

// The fixture's file name for a resource: the path and query percent-encoded.
std::string SiteName(const std::string& pathAndQuery) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : pathAndQuery) {
    // Unreserved characters are kept and every other byte becomes %XX in uppercase hex, so "/t?x"
    // gives "%2Ft%3Fx" and "/" never creates a subfolder.
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
        c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  // The bytes go to a ".tmp" sibling that is then renamed over the target, so a reader of `path`
  // sees either the old file or the complete new one.
  const fs::path tmp = path.string() + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  fs::rename(tmp, path);
}

}  // namespace

std::optional<HttpFixture> HttpFixture::Start(const std::string& dir, std::string& why) {
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::string output;
  if (RunFixture("start --dir " + ShellQuote(dir), output) != 0) {
    why = "the http fixture failed:\n" + output;
    return std::nullopt;
  }
  std::map<std::string, std::string> facts;
  std::ifstream ports(dir + "/ports.txt");
  for (std::string line; std::getline(ports, line);) {
    const std::size_t eq = line.find('=');
    if (eq != std::string::npos) facts[line.substr(0, eq)] = line.substr(eq + 1);
  }
  HttpFixture f;
  f.dir = dir;
  f.caFile = facts["ca_file"];
  f.http = std::atoi(facts["http"].c_str());
  f.https = std::atoi(facts["https"].c_str());
  f.proxy = std::atoi(facts["proxy"].c_str());
  // Only the three ports are checked; an empty caFile passes.
  if (f.http == 0 || f.https == 0 || f.proxy == 0) {
    why = "the http fixture wrote no ports";
    f.Stop();
    return std::nullopt;
  }
  return f;
}

void HttpFixture::Stop() const {
  std::string output;
  RunFixture("stop --dir " + ShellQuote(dir), output);
  // The error_code overload keeps a directory that is missing or already removed from throwing.
  std::error_code ec;
  fs::remove_all(dir, ec);
}

void HttpFixture::Put(const std::string& pathAndQuery, const std::string& body,
                      const std::vector<std::string>& meta) const {
  const fs::path site = fs::path(dir) / "site";
  const std::string name = SiteName(pathAndQuery);
  std::string metaText;
  for (const std::string& line : meta) metaText += line + "\n";
  // Each entry becomes one line of the ".meta" file, which is written before the body and is empty
  // when `meta` is empty.
  WriteFile(site / (name + ".meta"), metaText);
  WriteFile(site / name, body);
}

void HttpFixture::Remove(const std::string& pathAndQuery) const {
  const fs::path site = fs::path(dir) / "site";
  std::error_code ec;
  // Both removes ignore errors, so removing a path that was never Put does nothing.
  fs::remove(site / SiteName(pathAndQuery), ec);
  fs::remove(site / (SiteName(pathAndQuery) + ".meta"), ec);
}

std::vector<std::string> HttpFixture::Requests() const {
  std::vector<std::string> lines;
  // A missing log gives an empty vector.
  std::ifstream log(dir + "/requests.log");
  for (std::string line; std::getline(log, line);) lines.push_back(line);
  return lines;
}

void HttpFixture::ClearRequests() const {
  std::error_code ec;
  fs::remove(fs::path(dir) / "requests.log", ec);
}

}  // namespace pelimo::testing
