/*
 * Lists the mail clients registered under the machine-wide mail clients key and offers those whose
 * program file exists, and sizes the drop-down part of the lists that show them.
 * OfferedMailClients takes the names from InstalledMailClients, drops Hotmail, and keeps a name
 * only when MailClientPath finds an existing program file for it. The file test comes in as a
 * function.
 */
#include "core/settings/pages/mail_programs.h"

#include "core/text/ascii.h"

namespace pelimo {
namespace {

constexpr int kDropDownMargin = 10;

}  // namespace

std::vector<std::string> InstalledMailClients(RegistryReader& registry) {
  return registry.SubkeyNames(RegistryReader::Root::kLocalMachine, kMailClientsKey)
      .value_or(std::vector<std::string>());
}

std::string MailClientPath(RegistryReader& registry, const FileExistsFunction& fileExists,
                           std::string_view client) {
  // The client's path is only looked up when this read of the key with an empty value name
  // succeeds.
  if (!registry.ReadString(RegistryReader::Root::kLocalMachine, kMailClientsKey, "")) return {};
  std::string path = MailClientProgramPath(registry, client);
  if (path.empty() || !fileExists(path)) return {};
  return path;
}

std::vector<std::string> OfferedMailClients(RegistryReader& registry,
                                            const FileExistsFunction& fileExists) {
  std::vector<std::string> offered;
  for (std::string& client : InstalledMailClients(registry)) {
    if (EqualsIgnoringAsciiCase(client, "HOTMAIL")) continue;
    if (!MailClientPath(registry, fileExists, client).empty()) offered.push_back(std::move(client));
  }
  return offered;
}

int MailListDropDownWidth(int widestItemText, std::size_t itemCount, std::size_t visibleItems,
                          int scrollBarWidth) {
  // Example: widest text 120, 12 items and 8 visible with a scroll bar of 17 gives 120 + 10 + 17 =
  // 147; with 8 items it gives 130.
  return widestItemText + kDropDownMargin + (itemCount > visibleItems ? scrollBarWidth : 0);
}

}  // namespace pelimo
