/*
 * Tests reading the mail clients registered under HKLM Software\Clients\Mail: the program path of
 * one client, the lists of installed and offered clients, the results when no keys exist, and the
 * width of the client drop-down. The fixture's Register writes all three keys a client needs,
 * namely its name in the list key's subkeys, its own key and its open command. Exists wraps a set
 * of paths as the file check that the lookups are given.
 */
#include "core/settings/pages/mail_programs.h"

#include <gtest/gtest.h>

#include <set>

#include "fake_registry.h"

namespace pelimo {
namespace {

using Root = RegistryReader::Root;
using testing::FakeRegistry;

class MailPrograms : public ::testing::Test {
 protected:
  void Register(const std::string& client, const std::string& command) {
    // AddKey returns the same list key each time, so subkeys accumulate across registrations.
    registry_.AddKey(Root::kLocalMachine, "Software\\Clients\\Mail").subkeys.push_back(client);
    registry_.AddKey(Root::kLocalMachine, "Software\\Clients\\Mail\\" + client);
    registry_.AddKey(Root::kLocalMachine, "Software\\Clients\\Mail\\" + client + "\\shell\\open\\command")
        .strings[""] = command;
  }
  FileExistsFunction Exists() {
    // The function captures this and must not outlive the fixture.
    return [this](const std::string& path) { return files_.count(path) > 0; };
  }

  FakeRegistry registry_;
  std::set<std::string> files_;
};

TEST_F(MailPrograms, PathOfAQuotedCommandWithAnEnvironmentReferenceAndASwitch) {
  registry_.environment["ProgramFiles"] = "C:\\Program Files";
  Register("Thunder", "\"%ProgramFiles%\\Thunder Mail\\thunder.exe\" -mail \"%1\"");
  const std::string program = "C:\\Program Files\\Thunder Mail\\thunder.exe";

  // The path resolves, but it is refused while the file is absent.
  EXPECT_EQ(MailClientPath(registry_, Exists(), "Thunder"), "");  // no such file yet
  files_.insert(program);
  EXPECT_EQ(MailClientPath(registry_, Exists(), "Thunder"), program);
  EXPECT_EQ(MailClientPath(registry_, Exists(), "Unknown"), "");
}

TEST_F(MailPrograms, CommandsWithoutAnExeNameTheWholeCommand) {
  Register("Script", "C:\\Mail\\start.cmd");
  Register("Empty", "");
  // "" is added as an existing file, yet the empty command still gives no path.
  files_ = {"C:\\Mail\\start.cmd", ""};
  EXPECT_EQ(MailClientPath(registry_, Exists(), "Script"), "C:\\Mail\\start.cmd");
  EXPECT_EQ(MailClientPath(registry_, Exists(), "Empty"), "");
}

TEST_F(MailPrograms, OfferedAreTheInstalledOnesWithAProgramButNeverHotmail) {
  Register("Outlook Express", "C:\\OE\\msimn.exe /mailurl:%1");
  Register("Hotmail", "C:\\HM\\hotmail.exe");
  Register("hotMAIL", "C:\\HM\\hotmail.exe");
  Register("Gone", "C:\\Gone\\gone.exe");
  Register("Becky", "\"C:\\Becky\\B2.EXE\"");
  files_ = {"C:\\OE\\msimn.exe", "C:\\HM\\hotmail.exe", "C:\\Becky\\B2.EXE"};

  // Installed lists every subkey in registration order, including ones whose program is missing.
  EXPECT_EQ(InstalledMailClients(registry_),
            (std::vector<std::string>{"Outlook Express", "Hotmail", "hotMAIL", "Gone", "Becky"}));
  // Offered drops "Hotmail" in any letter case and "Gone", whose program file is absent.
  EXPECT_EQ(OfferedMailClients(registry_, Exists()),
            (std::vector<std::string>{"Outlook Express", "Becky"}));
}

TEST_F(MailPrograms, NothingWithoutTheClientsKey) {
  // A client key of its own is not enough when the list key cannot be opened.
  registry_.AddKey(Root::kLocalMachine, "Software\\Clients\\Mail\\Lone\\shell\\open\\command")
      .strings[""] = "C:\\lone.exe";
  files_ = {"C:\\lone.exe"};
  FakeRegistry empty;
  // A registry with no keys yields nothing from any of these lookups.
  EXPECT_TRUE(InstalledMailClients(empty).empty());
  EXPECT_EQ(MailClientPath(empty, Exists(), "Lone"), "");
  EXPECT_TRUE(OfferedMailClients(empty, Exists()).empty());
  EXPECT_EQ(DefaultMailerPathFromRegistry(empty), "");
}

TEST(MailListDropDown, WidthIsTheWidestTextAndAMarginAndTheScrollBarWhenNeeded) {
  struct Case {
    int widest;
    std::size_t items, visible;
    int expected;
  } cases[] = {
      {120, 3, 8, 130},
      {120, 8, 8, 130},
      {120, 9, 8, 147},
      {0, 0, 8, 10},
  };
  for (const auto& c : cases) {
    // Widest text plus a 10 margin, plus the 17 scroll bar only when items exceed visible: 120
    // gives 130, with 9 of 8 items 120+10+17=147, and no items give 10.
    EXPECT_EQ(MailListDropDownWidth(c.widest, c.items, c.visible, 17), c.expected)
        << c.widest << " " << c.items;
  }
}

}  // namespace
}  // namespace pelimo
