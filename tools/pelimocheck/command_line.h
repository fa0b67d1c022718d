// The command line of pelimocheck:
//
//   pelimocheck --data DIR [--manual] [--plain] [--ca-file FILE] [--cycles N]
//
// DIR is a data folder as the program keeps it (Pelm.ini and the list files). Arguments are
// UTF-8 here; the Windows entry point converts its UTF-16 arguments first.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace pelimo::check_tool {

struct Options {
  std::string dataFolder;
  // Run the cycle as a double-click on the character would.
  bool manual = false;
  // Print the balloon as readable text instead of its markup.
  bool plain = false;
  // Trust exactly this PEM CA file for TLS accounts instead of the system store (a server
  // with its own CA, as on a test bench). Certificates are still verified.
  std::string caFile;
  // Checks in one process, one after the other, each printed as a check of its own. From the
  // second on, headers already seen are taken from memory, as in the notifier.
  int cycles = 1;
  bool help = false;
};

struct ParsedCommandLine {
  std::optional<Options> options;
  std::string error;  // why the arguments are no valid command line (options unset)
};

// `args` without the program name.
inline constexpr int kMaxCycles = 1000;

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);

std::string UsageText();

}  // namespace pelimo::check_tool
