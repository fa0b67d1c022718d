// Builds the script of a scripted POP3 server that holds given messages, for the exchange a
// correct account session has with it: login, the count, the capabilities, one TOP per
// message (all sent ahead when the server offers PIPELINING), then whatever the test adds
// (RETR, DELE), then QUIT.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "check/pop3/scripted_transport.h"

namespace pelimo::testing {

// A message as lines (LF-separated, no CR), header, empty line, body.
struct Mail {
  std::string text;
  std::string id;  // its Message-ID

  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
      const std::size_t end = text.find('\n', start);
      if (end == std::string::npos) {
        if (start < text.size()) lines.push_back(text.substr(start));
        break;
      }
      lines.push_back(text.substr(start, end - start));
      start = end + 1;
    }
    return lines;
  }

  // What TOP n k sends: the header, the empty line and k body lines.
  std::vector<std::string> Top(int bodyLines) const {
    std::vector<std::string> out;
    bool inBody = false;
    int body = 0;
    for (const std::string& line : Lines()) {
      if (inBody && body++ >= bodyLines) break;
      out.push_back(line);
      if (!inBody && line.empty()) inBody = true;
    }
    return out;
  }

  // The message with CR LF line ends, as RETR hands it over.
  std::string WithCrLf() const {
    std::string out;
    for (const std::string& line : Lines()) out += line + "\r\n";
    return out;
  }
};

inline Mail MakeMail(std::string_view from, std::string_view subject, std::string_view id,
                     std::string_view extraHeaders = "") {
  std::string text = "From: " + std::string(from) + "\nTo: alice@example.jp\nSubject: " +
                     std::string(subject) + "\nMessage-ID: <" + std::string(id) + ">\n";
  text += extraHeaders;
  text += "\nfirst body line\nsecond body line\n";
  return Mail{text, "<" + std::string(id) + ">"};
}

enum class Kind { kPlain, kSsl };

class MailboxScript {
 public:
  MailboxScript(Kind kind, std::vector<Mail> mails, bool pipelining)
      : kind_(kind), mails_(std::move(mails)), pipelining_(pipelining) {}

  // A message body, dot-stuffed.
  static void SendLines(pop3::Script& s, const std::vector<std::string>& lines) {
    for (const std::string& line : lines) s.Server(line.starts_with(".") ? "." + line : line);
    s.Server(".");
  }

  pop3::Script Build(const std::function<void(pop3::Script&)>& afterHeaders = nullptr,
                     bool quit = true) const {
    pop3::Script s;
    const int n = static_cast<int>(mails_.size());
    s.Server("+OK Dovecot ready.").Client("USER alice").Server("+OK");
    s.Client("PASS secret").Server("+OK Logged in.");
    if (kind_ == Kind::kPlain) {
      s.Client("LIST").Server("+OK " + std::to_string(n) + " messages:");
      for (int i = 1; i <= n; ++i) s.Server(std::to_string(i) + " " + std::to_string(100 + i));
      s.Server(".");
    } else {
      for (int twice = 0; twice < 2; ++twice) {
        s.Client("STAT").Server("+OK " + std::to_string(n) + " " + std::to_string(100 * n));
      }
    }
    const int lines = kind_ == Kind::kPlain ? 1 : 0;
    if (n > 0) {
      s.Client("CAPA").Server("+OK");
      s.Server("TOP");
      if (pipelining_) s.Server("PIPELINING");
      s.Server(".");
      auto top = [&](int i) {
        return "TOP " + std::to_string(i) + " " + std::to_string(lines);
      };
      if (pipelining_) {
        for (int i = 1; i <= n; ++i) s.Client(top(i));
      }
      for (int i = 1; i <= n; ++i) {
        if (!pipelining_) s.Client(top(i));
        if (missing_.count(i)) {
          s.Server("-ERR Message is deleted.");
          continue;
        }
        s.Server("+OK");
        SendLines(s, mails_[static_cast<std::size_t>(i - 1)].Top(lines));
      }
    }
    if (afterHeaders) afterHeaders(s);
    if (quit) s.Client("QUIT").Server("+OK Logging out.");
    return s;
  }

  // RETR n answered with the whole message.
  void Retr(pop3::Script& s, int n) const {
    s.Client("RETR " + std::to_string(n)).Server("+OK");
    SendLines(s, mails_[static_cast<std::size_t>(n - 1)].Lines());
  }

  MailboxScript& Missing(int n) {
    missing_.insert(n);
    return *this;
  }

 private:
  Kind kind_;
  std::vector<Mail> mails_;
  bool pipelining_;
  std::set<int> missing_;
};

}  // namespace pelimo::testing
