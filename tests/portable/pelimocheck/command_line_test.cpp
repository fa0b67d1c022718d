/*
 * ParseCommandLine turns pelimocheck's argument list either into options or into an error text
 * with no options. These cases cover the accepted spellings, each refusal message, and --help.
 * --data is required unless --help is given, may appear once, and takes its value either as the
 * next argument or after '='. --manual and --plain are flags that take no value, and --ca-file
 * takes a value.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/pelimocheck/command_line.h"

namespace pelimo::check_tool {
namespace {

TEST(CommandLine, AcceptedForms) {
  struct Case {
    std::vector<std::string> args;
    std::string data;
    bool manual, plain;
    std::string ca;
  } cases[] = {
      {{"--data", "D"}, "D", false, false, ""},
      {{"--data=D"}, "D", false, false, ""},
      {{"--manual", "--data", "データ", "--plain"}, "データ", true, true, ""},
      {{"--data", "D", "--ca-file", "ca.pem"}, "D", false, false, "ca.pem"},
      {{"--ca-file=ca.pem", "--data=D=x"}, "D=x", false, false, "ca.pem"},
      // A value is taken as it is, even when it looks like an option.
      {{"--data", "--manual"}, "--manual", false, false, ""},
  };
  // Only the first '=' splits the name from the value, so --data=D=x gives D=x. Options may come
  // in any order.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    const ParsedCommandLine parsed = ParseCommandLine(c.args);
    ASSERT_TRUE(parsed.options.has_value()) << parsed.error;
    EXPECT_EQ(parsed.options->dataFolder, c.data);
    EXPECT_EQ(parsed.options->manual, c.manual);
    EXPECT_EQ(parsed.options->plain, c.plain);
    EXPECT_EQ(parsed.options->caFile, c.ca);
    EXPECT_FALSE(parsed.options->help);
  }
}

// An empty value, whether written after '=' or given as an empty next argument, counts as missing.
// A stray word or a short option is reported as unknown.
TEST(CommandLine, RefusedForms) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {{}, "--data DIR is required"},
      {{"--manual"}, "--data DIR is required"},
      {{"--data"}, "--data needs a value"},
      {{"--data="}, "--data needs a value"},
      {{"--data", ""}, "--data needs a value"},
      {{"--data", "a", "--data", "b"}, "--data is given twice"},
      {{"--data", "a", "--ca-file"}, "--ca-file needs a value"},
      {{"--data", "a", "--manual=yes"}, "--manual takes no value"},
      {{"--data", "a", "-m"}, "unknown argument: -m"},
      {{"--data", "a", "extra"}, "unknown argument: extra"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    const ParsedCommandLine parsed = ParseCommandLine(c.args);
    EXPECT_FALSE(parsed.options.has_value());
    EXPECT_EQ(parsed.error, c.error);
  }
}

// --help on its own is accepted without --data.
TEST(CommandLine, HelpNeedsNoDataFolder) {
  const ParsedCommandLine parsed = ParseCommandLine({"--help"});
  ASSERT_TRUE(parsed.options.has_value());
  EXPECT_TRUE(parsed.options->help);
}

}  // namespace
}  // namespace pelimo::check_tool
