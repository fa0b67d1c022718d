/*
 * Drives a Client from a short text of operations and writes what each returned, one output line
 * per operation, so a test can compare a whole session as a single string. RunOps splits the text
 * on ';' and each operation on spaces, calls the Client method named by the first word, and echoes
 * the operation before its result. Failures are rendered as the error kind's name and the reason,
 * with CR and LF escaped so a result never spans lines. TestAccount supplies the options every
 * "connect" uses.
 */
#include "script_runner.h"

#include <sstream>
#include <vector>

namespace pelimo::pop3::testing {
namespace {

// Splits on sep, trims spaces at both ends of each part and drops empty parts, so " connect;
// ;list;" gives {"connect", "list"}. The <= lets the part after a trailing separator be checked
// too.
std::vector<std::string> Split(std::string_view s, char sep) {
  std::vector<std::string> parts;
  std::size_t pos = 0;
  while (pos <= s.size()) {
    std::size_t end = s.find(sep, pos);
    if (end == std::string_view::npos) end = s.size();
    std::string_view part = s.substr(pos, end - pos);
    while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
    while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
    if (!part.empty()) parts.emplace_back(part);
    pos = end + 1;
  }
  return parts;
}

// The error kind's name, then the reason with CR and LF escaped, so the rendering stays on one
// line.
std::string Render(const Status& s) {
  return std::string(ErrorKindName(s.kind())) + ": " + Escape(s.reason());
}

}  // namespace

// Only CR and LF are rewritten, each into a backslash and a letter; every other byte passes
// through unchanged.
std::string Escape(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      default: out += c;
    }
  }
  return out;
}

ConnectOptions TestAccount() {
  ConnectOptions o;
  o.host = "pop.example.jp";
  o.port = 110;
  o.timeout = std::chrono::seconds(30);
  return o;
}

// Split drops empty parts, so w[0] always exists. A missing argument makes at() throw
// std::out_of_range, and a non-number makes std::stoi throw.
std::string RunOps(Client& client, std::string_view ops) {
  std::ostringstream out;
  for (const std::string& op : Split(ops, ';')) {
    std::vector<std::string> w = Split(op, ' ');
    const std::string& verb = w[0];
    out << op << ": ";
    auto statusLine = [&](const Status& s) {
      out << (s.ok() ? std::string("ok") : Render(s)) << "\n";
    };
    if (verb == "connect") {
      statusLine(client.Connect(TestAccount()));
    } else if (verb == "login") {
      statusLine(client.Login(w.at(1), w.at(2)));
    } else if (verb == "capa") {
      Result<Capabilities> r = client.Capa();
      if (!r.ok()) {
        statusLine(r.status());
        // The failure line is already written, so the success output is skipped.
        continue;
      }
      out << "ok";
      for (const std::string& line : r->lines) out << " [" << line << "]";
      out << (r->pipelining ? " pipelining" : "") << "\n";
    } else if (verb == "stat") {
      Result<StatReply> r = client.Stat();
      if (!r.ok()) {
        statusLine(r.status());
        continue;
      }
      out << "ok " << r->count << " " << r->size << "\n";
    } else if (verb == "list") {
      Result<std::vector<ListEntry>> r = client.List();
      if (!r.ok()) {
        statusLine(r.status());
        continue;
      }
      out << "ok";
      for (const ListEntry& e : *r) out << " " << e.number << ":" << e.size;
      out << "\n";
    } else if (verb == "uidl") {
      Result<std::vector<UidlEntry>> r = client.Uidl();
      if (!r.ok()) {
        statusLine(r.status());
        continue;
      }
      out << "ok";
      for (const UidlEntry& e : *r) out << " " << e.number << ":" << e.uid;
      out << "\n";
    } else if (verb == "top" || verb == "retr") {
      Result<std::string> r = verb == "top"
                                  ? client.Top(std::stoi(w.at(1)), std::stoi(w.at(2)))
                                  : client.Retr(std::stoi(w.at(1)));
      if (!r.ok()) {
        statusLine(r.status());
        continue;
      }
      out << "ok " << Escape(*r) << "\n";
    } else if (verb == "dele") {
      statusLine(client.Dele(std::stoi(w.at(1))));
    } else if (verb == "quit") {
      statusLine(client.Quit());
    } else if (verb == "abort") {
      client.Abort();
      out << "ok\n";
    } else if (verb == "assume") {
      // What an earlier session was told: "assume pipelining" or "assume nothing".
      Capabilities told;
      told.pipelining = w.at(1) == "pipelining";
      client.AssumeCapabilities(told);
      out << "ok\n";
    } else if (verb == "ahead") {
      std::vector<std::string> commands;
      // Cutting off the verb and then splitting on commas keeps the spaces inside commands such as
      // "USER alice". "<LF>" becomes one command that contains a line feed.
      for (const std::string& c : Split(std::string_view(op).substr(verb.size()), ',')) {
        commands.push_back(c == "<LF>" ? "NOOP\nDELE 1" : c);
      }
      statusLine(client.SendAhead(commands));
    } else if (verb == "batch") {
      std::vector<int> numbers;
      for (const std::string& n : Split(w.at(2), ',')) numbers.push_back(std::stoi(n));
      int stopAfter = -1;
      // "stop=N" makes the callback return false on the Nth message: with stop=1, the first call
      // raises handed to 1, which equals stopAfter. The default of -1 is never reached.
      if (w.size() > 3 && w[3].starts_with("stop=")) stopAfter = std::stoi(w[3].substr(5));
      // A last word "quit" is passed to TopBatch as its final argument; the QUIT cases show QUIT
      // then leaving in the same write as the last TOP when the server pipelines.
      const bool thenQuit = w.size() > 3 && w.back() == "quit";
      std::string lines;
      int handed = 0;
      Status s = client.TopBatch(numbers, std::stoi(w.at(1)), [&](const FetchedMessage& m) {
        lines += "  #" + std::to_string(m.number) + " " +
                 (m.status.ok() ? "ok " + Escape(m.text) : Render(m.status)) + "\n";
        return ++handed != stopAfter;
      }, thenQuit);
      // The batch's own status line is written before the per-message lines, even though the
      // messages were handed over first.
      statusLine(s);
      out << lines;
    } else {
      out << "unknown operation\n";
    }
  }
  return out.str();
}

}  // namespace pelimo::pop3::testing
