/*
 * Starts the shared Dovecot fixture in a folder named after the process id, with alice as its only
 * user, and fills alice's mailbox from the .eml samples in the source tree. Start wraps the base
 * fixture, Load turns sample names into their bytes and hands them on in the order given, and
 * AllSamples lists every sample sorted by name.
 */
#include "mailbox_server.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace pelimo::testing {
namespace {

namespace fs = std::filesystem;

std::string SampleFolder() { return std::string(PELIMO_SOURCE_DIR) + "/tests/fixtures/mail"; }

}  // namespace

std::optional<MailboxServer> MailboxServer::Start(std::string& why) {
  // The process id keeps runs that happen at the same time apart.
  auto started = DovecotFixture::Start(std::string(PELIMO_BINARY_DIR) +
                                           "/tests/native/filtering/dovecot-" +
                                           std::to_string(::getpid()),
                                       {"alice:alice-pass"}, why);
  if (!started) return std::nullopt;
  return MailboxServer{std::move(*started)};
}

bool MailboxServer::Load(const std::vector<std::string>& sampleFiles) const {
  std::vector<std::string> messages;
  for (const std::string& name : sampleFiles) messages.push_back(Sample(name));
  return DovecotFixture::Load("alice", messages);
}

std::string MailboxServer::Sample(const std::string& name) {
  // Binary mode keeps the sample's line ends byte for byte.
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
  // directory_iterator gives no set order; sorting makes the list, and whatever a test drops from
  // its end, the same on every run.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace pelimo::testing
