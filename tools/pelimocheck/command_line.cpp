/*
 * Turns the argument list into Options, or into an error message, in one left-to-right pass. Each
 * long option may carry its value after "=" or in the next argument. The first problem found stops
 * the scan and returns a ParsedCommandLine with only its error set. --data is required unless help
 * is asked for. --data and --ca-file may each appear once, while --cycles, --manual and --plain
 * may repeat, and the last --cycles wins.
 */
#include "tools/pelimocheck/command_line.h"

namespace pelimo::check_tool {

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
  ParsedCommandLine parsed;
  Options options;
  bool haveData = false;
  bool haveCa = false;
  // Returns a copy of parsed whose options are still unset, because options are moved in only
  // after the whole scan succeeds.
  auto fail = [&](std::string why) {
    parsed.error = std::move(why);
    return parsed;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // "--data=DIR" and "--data DIR" both work; the value of the first form may be empty,
    // which is refused below like a missing one.
    std::string name = arg;
    std::optional<std::string> inlineValue;
    // Only arguments that begin with "--" are split at '=', so "-h=x" stays whole and ends as an
    // unknown argument.
    if (arg.rfind("--", 0) == 0) {
      const std::size_t eq = arg.find('=');
      if (eq != std::string::npos) {
        name = arg.substr(0, eq);
        inlineValue = arg.substr(eq + 1);
      }
    }
    // Takes the next argument by advancing i, so the loop does not read it again as an option;
    // past the last argument it yields nullopt.
    auto value = [&]() -> std::optional<std::string> {
      if (inlineValue) return inlineValue;
      if (i + 1 >= args.size()) return std::nullopt;
      return args[++i];
    };
    if (name == "--data" || name == "--ca-file") {
      // Binds to the flag of whichever of the two options this is, so one branch serves both and
      // refuses a repeat before reading any value.
      bool& seen = name == "--data" ? haveData : haveCa;
      if (seen) return fail(name + " is given twice");
      std::optional<std::string> v = value();
      if (!v || v->empty()) return fail(name + " needs a value");
      (name == "--data" ? options.dataFolder : options.caFile) = *v;
      seen = true;
    } else if (name == "--cycles") {
      std::optional<std::string> v = value();
      int n = 0;
      // At most four characters, so n cannot overflow; "0012" gives 12, while "12345", "5x" and ""
      // are refused.
      bool digits = v && !v->empty() && v->size() <= 4;
      for (char c : v.value_or("")) {
        if (c < '0' || c > '9') digits = false;
        if (digits) n = n * 10 + (c - '0');
      }
      if (!digits || n < 1 || n > kMaxCycles) {
        return fail("--cycles needs a number from 1 to " + std::to_string(kMaxCycles));
      }
      options.cycles = n;
    } else if (inlineValue) {
      return fail(name + " takes no value");
    } else if (name == "--manual") {
      options.manual = true;
    } else if (name == "--plain") {
      options.plain = true;
    } else if (name == "--help" || name == "-h") {
      options.help = true;
    } else {
      return fail("unknown argument: " + arg);
    }
  }
  // Help waives the --data requirement, so "--help" alone parses.
  if (!options.help && !haveData) return fail("--data DIR is required");
  parsed.options = std::move(options);
  return parsed;
}

std::string UsageText() {
  return "usage: pelimocheck --data DIR [--manual] [--plain] [--ca-file FILE] [--cycles N]\n"
         "\n"
         "Runs one check cycle over the accounts of the data folder DIR (Pelm.ini and the\n"
         "list files), as the notifier would, and prints the check log, the balloon text and\n"
         "a summary line. Spam is deleted and archived as the settings say.\n"
         "\n"
         "  --manual        check as a double-click on the character does\n"
         "  --plain         print the balloon as readable text instead of markup\n"
         "  --ca-file FILE  trust this PEM CA file for TLS accounts instead of the system store\n"
         "  --cycles N      run N checks in one process, each printed in turn; from the second\n"
         "                  on, headers already seen are remembered (1 to 1000)\n"
         "\n"
         "Exit status: 0 checked, 1 an account failed (or the check stopped on an error),\n"
         "2 bad usage or unreadable data folder.\n";
}

}  // namespace pelimo::check_tool
