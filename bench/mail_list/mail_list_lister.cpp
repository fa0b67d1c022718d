// Lists a mailbox the way the mail list dialog's "最新のメールを取得する" does (the dialog
// without its window) and prints one line of JSON: seconds from the click to the list being
// filled, rows, and any message box the dialog would have shown.
//
//   bench_mail_list --port P --user U --password W [--host H] [--tls --ca-file CA]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "check/mail_list/dialog.h"
#include "platform/socket_connector.h"

namespace {

using namespace pelimo;

class CountingView : public MailListView {
 public:
  std::size_t rows = 0;
  void ShowRows(const std::vector<MailRow>& r) override { rows = r.size(); }
  std::vector<int> TickedRows() const override { return {}; }
  std::optional<int> SelectedRow() const override { return std::nullopt; }
  void SetStatusText(std::string_view) override {}
  void EnableNewMail(bool) override {}
  void EnableDelete(bool) override {}
  void SetWaitCursor(bool) override {}
  void ShowMailText(std::string_view) override {}
  void PopUpMenu() override {}
  void Close() override {}
};

class NotedPrompts : public Prompts {
 public:
  std::string shown;
  void Show(MessageKind, std::string_view text) override { shown += std::string(text) + " "; }
  bool AskYesNo(std::string_view) override { return false; }
};

class NoWait : public PumpingWait {
 public:
  void Wait(int) override {}
};

std::string JsonEscaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    if (static_cast<unsigned char>(c) < 0x20) {
      out += ' ';
      continue;
    }
    out += c;
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  MailListAccount account;
  account.host = "127.0.0.1";
  MailListOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const char* next = i + 1 < argc ? argv[i + 1] : "";
    if (a == "--port") account.port = next, ++i;
    else if (a == "--user") account.user = next, ++i;
    else if (a == "--password") account.password = next, ++i;
    else if (a == "--host") account.host = next, ++i;
    else if (a == "--ca-file") options.caFile = next, ++i;
    else if (a == "--tls") account.ssl = true;
    else {
      std::cerr << "bench_mail_list: unknown argument " << a << "\n";
      return 2;
    }
  }
  auto connector = platform::MakeSocketConnector();
  CountingView view;
  NotedPrompts prompts;
  NoWait wait;
  MailListDialog dialog(account, MailListPorts{*connector, wait, prompts, view}, options);
  dialog.FormCreate();
  const auto start = std::chrono::steady_clock::now();
  dialog.btnNewMailClick();
  const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
  std::printf("{\"seconds\": %.4f, \"messages\": %zu, \"shown\": \"%s\"}\n", seconds.count(),
              view.rows, JsonEscaped(prompts.shown).c_str());
  return prompts.shown.empty() ? 0 : 1;
}
