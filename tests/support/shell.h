// Running a shell command from a test.
#pragma once

#include <string>

namespace pelimo::testing {

// Runs `command` with /bin/sh; returns its exit status (-1 when it could not run or did not
// exit) and appends its standard output to `output`. Standard error is left alone, so a
// caller that wants it appends " 2>&1" itself.
int RunCommand(const std::string& command, std::string& output);

// `s` as one shell word, whatever it holds.
std::string ShellQuote(const std::string& s);

}  // namespace pelimo::testing
