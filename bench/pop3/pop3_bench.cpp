// Fetches the headers of 10,000 messages from a small POP3 server on loopback, once with
// PIPELINING offered and once without, and prints both times and their ratio.
//   bench_pop3 [messages]
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "check/pop3/client.h"
#include "platform/socket_connector.h"
#include "tests/support/loopback.h"

namespace {

// Answers whole batches of commands with one write, as a real server's buffered output does.
void Serve(int fd, bool pipelining, int messages) {
  // Turns off Nagle's delay so each batched reply leaves at once, and the time measured is round
  // trips, not delayed segments.
  int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  std::string header;
  // Twelve filler lines make each message's header realistically long: for i = 3 the line is
  // "X-Header-3: " plus 40 h's and CRLF, 54 bytes.
  for (int i = 0; i < 12; ++i) {
    header += "X-Header-" + std::to_string(i) + ": " + std::string(40, 'h') + "\r\n";
  }
  std::string in;
  std::string out = "+OK bench ready\r\n";
  char buffer[65536];
  bool quit = false;
  // Each pass first sends the replies built in the previous pass (the greeting on the first), then
  // reads. Every command that arrived in one recv is answered by one write.
  while (!quit) {
    if (!pelimo::testing::SendAll(fd, out)) return;
    out.clear();
    ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    in.append(buffer, static_cast<std::size_t>(n));
    std::size_t start = 0;
    // Only whole CRLF-terminated lines are handled. A partial command stays in `in`, because the
    // erase after the loop keeps everything from `start` onward.
    for (std::size_t end; (end = in.find("\r\n", start)) != std::string::npos; start = end + 2) {
      std::string line = in.substr(start, end - start);
      if (line == "CAPA") {
        // Whether CAPA lists PIPELINING is the only difference between the two timed runs.
        out += pipelining ? "+OK\r\nTOP\r\nPIPELINING\r\n.\r\n" : "+OK\r\nTOP\r\n.\r\n";
      } else if (line.rfind("TOP ", 0) == 0) {
        int number = std::atoi(line.c_str() + 4);
        // atoi yields 0 for a non-number, so a malformed TOP falls into the -ERR branch.
        if (number >= 1 && number <= messages) {
          out += "+OK\r\nSubject: message " + std::to_string(number) + "\r\n" + header +
                 "\r\n.\r\n";
        } else {
          out += "-ERR no such message\r\n";
        }
      } else if (line == "QUIT") {
        out += "+OK bye\r\n";
        quit = true;
      } else {
        // Any other command, such as USER or PASS, is simply accepted.
        out += "+OK\r\n";
      }
    }
    in.erase(0, start);
  }
  // Sends the QUIT reply, which was built in the last pass but never written because the loop
  // ended.
  pelimo::testing::SendAll(fd, out);
}

double FetchSeconds(bool pipelining, int messages, std::size_t& bytes) {
  pelimo::testing::LoopbackServer server(
      [pipelining, messages](int fd) { Serve(fd, pipelining, messages); });

  auto connector = pelimo::platform::MakeSocketConnector();
  pelimo::pop3::Client client(*connector);
  pelimo::pop3::ConnectOptions options;
  options.host = "127.0.0.1";
  options.port = server.port();
  std::vector<int> numbers;
  for (int n = 1; n <= messages; ++n) numbers.push_back(n);

  // The clock covers connecting, login, the whole TOP batch and QUIT, not just the header
  // transfer.
  auto start = std::chrono::steady_clock::now();
  bool ok = client.Connect(options).ok() && client.Login("bench", "bench").ok();
  bytes = 0;
  int handed = 0;
  ok = ok && client
                 .TopBatch(numbers, 0,
                           [&](const pelimo::pop3::FetchedMessage& m) {
                             bytes += m.text.size();
                             ++handed;
                             return true;
                           })
                 .ok();
  ok = ok && client.Quit().ok();
  double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // A run that delivered fewer messages than asked counts as failed. -1 is the failure marker that
  // main checks for.
  if (!ok || handed != messages) {
    std::fprintf(stderr, "fetch failed: %s\n", client.LastReply().c_str());
    return -1;
  }
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  // With no argument, 10000 messages are fetched; a non-numeric argument becomes 0.
  const int messages = argc > 1 ? std::atoi(argv[1]) : 10000;
  std::size_t bytes = 0;
  double pipelined = FetchSeconds(true, messages, bytes);
  // The second run overwrites `bytes`; both servers send identical messages, so the printed size
  // holds for either run.
  double oneByOne = FetchSeconds(false, messages, bytes);
  if (pipelined < 0 || oneByOne < 0) return 1;
  std::printf("headers fetched over loopback: %d (%.1f MB)\n", messages, bytes / 1e6);
  std::printf("pipelined (window %d):  %.3f s\n", pelimo::pop3::Limits{}.pipelineWindow,
              pipelined);
  std::printf("one command at a time: %.3f s\n", oneByOne);
  std::printf("one-at-a-time / pipelined: %.1fx\n", oneByOne / pipelined);
  return 0;
}
