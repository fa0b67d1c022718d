/*
 * Checks how a mail program's file path is cut out of a registered command line and how the
 * default mailer's path follows the registry. A table of commands drives ProgramPathFromCommand
 * directly. A map-backed RegistryReader fake, filled one entry at a time, then walks
 * DefaultMailerPathFromRegistry through three states: no client key, a client without a command,
 * and a quoted command holding an environment reference.
 */
#include "core/settings/system.h"

#include <gtest/gtest.h>

#include <map>

namespace pelimo {
namespace {

TEST(MailClient, ProgramPathFromCommand) {
  struct Case {
    const char* command;
    const char* path;
  } cases[] = {
      {"\"C:\\Program Files\\Mail\\mail.exe\" /mailurl:%1", "C:\\Program Files\\Mail\\mail.exe"},
      {"C:\\Mail\\MAIL.EXE -x", "C:\\Mail\\MAIL.EXE"},
      {"c:\\a.exe\\b.exe", "c:\\a.exe"},  // the first ".EXE" ends the path
      {"rundll32 mail.dll,Open", "rundll32 mail.dll,Open"},
      {"", ""},
  };
  // Streaming the command makes a failing case name its input.
  for (const auto& c : cases) EXPECT_EQ(ProgramPathFromCommand(c.command), c.path) << c.command;
}

// Each stored entry is keyed "root|key|value", so a key exists only through the values stored
// under it.
class FakeRegistry : public RegistryReader {
 public:
  // "root|key|value" -> text; a key is open when any entry of it exists.
  std::map<std::string, std::string> values;
  std::map<std::string, std::string> environment;

  std::optional<std::string> ReadString(Root root, std::string_view key,
                                        std::string_view value) override {
    const std::string prefix =
        std::string(root == Root::kLocalMachine ? "HKLM" : "HKCU") + "|" + std::string(key) + "|";
    bool keyExists = false;
    for (const auto& [k, v] : values) {
      // rfind at 0 is a starts-with test, and the "|" after the key keeps subkeys apart:
      // "HKLM|Software\\Clients\\Mail\\Thunder\\...|" does not start with
      // "HKLM|Software\\Clients\\Mail|".
      if (k.rfind(prefix, 0) == 0) keyExists = true;
    }
    if (!keyExists) return std::nullopt;
    const auto it = values.find(prefix + std::string(value));
    // An open key without the value gives an empty text rather than nullopt, so a missing key and
    // a missing value stay distinguishable.
    return it == values.end() ? std::string() : it->second;
  }
  std::string ExpandEnvironmentVariables(std::string_view text) override {
    std::string out(text);
    for (const auto& [name, value] : environment) {
      const std::string ref = "%" + name + "%";
      // The search restarts from the front after each replacement, so "%ProgramFiles%\\Thunder"
      // becomes "C:\\Program Files\\Thunder".
      for (auto pos = out.find(ref); pos != std::string::npos; pos = out.find(ref)) {
        out.replace(pos, ref.size(), value);
      }
    }
    return out;
  }
};

TEST(MailClient, DefaultMailerPathFollowsTheRegisteredClient) {
  FakeRegistry registry;
  EXPECT_EQ(DefaultMailerPathFromRegistry(registry), "");  // no Clients\Mail key

  // The empty value name is the key's default value; here it names the registered client.
  registry.values["HKLM|Software\\Clients\\Mail|"] = "Thunder";
  EXPECT_EQ(DefaultMailerPathFromRegistry(registry), "");  // client without a command

  registry.values["HKLM|Software\\Clients\\Mail\\Thunder\\shell\\open\\command|"] =
      "\"%ProgramFiles%\\Thunder\\thunder.exe\" -mail";
  registry.environment["ProgramFiles"] = "C:\\Program Files";
  // The reference is expanded and the quoted path is kept up to ".exe", which drops the "-mail"
  // switch.
  EXPECT_EQ(DefaultMailerPathFromRegistry(registry), "C:\\Program Files\\Thunder\\thunder.exe");
}

}  // namespace
}  // namespace pelimo
