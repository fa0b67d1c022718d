/*
 * Runs the tool end to end: parses the arguments, checks the data folder, settings file and CA
 * file, loads the settings, then runs the cycles and folds each outcome into the result. Any
 * failure before the cycles returns status 2 with a message on standard error. After that, the
 * status is the highest of the per-check statuses, so one failing check in a run of many gives 1.
 */
#include "tools/pelimocheck/tool.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <system_error>

#include "core/files.h"
#include "core/settings/settings_file.h"
#include "core/settings/system.h"
#include "platform/archive_clock.h"
#include "platform/socket_connector.h"
#include "tools/pelimocheck/check_run.h"
#include "tools/pelimocheck/command_line.h"
#include "tools/pelimocheck/report.h"

namespace pelimo::check_tool {

namespace {

// The path is read from UTF-8 bytes through u8string and converted to the native encoding, so
// non-ASCII folder names do not depend on the locale.
std::filesystem::path NativePath(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

// The usage text follows only argument errors, not a missing folder or file.
ToolResult BadUsage(std::string why, bool withUsage) {
  ToolResult result;
  result.exitStatus = kExitBadUsage;
  result.err = "pelimocheck: " + why + "\n";
  if (withUsage) result.err += UsageText();
  return result;
}

}  // namespace

// The steady clock's origin is arbitrary, so only differences between two readings mean anything.
double SteadyClockSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Each call formats the entry point's local time with the user's long-time picture, read again
// every time.
std::string LocalLogClock::LongTimeNow() {
  return FormatDateTimePicture(localNow_(), QueryUserDateTimeFormats().longTime);
}

ToolResult RunTool(const std::vector<std::string>& args, ToolPlatform& platform) {
  const ParsedCommandLine parsed = ParseCommandLine(args);
  if (!parsed.options) return BadUsage(parsed.error, true);
  const Options& options = *parsed.options;
  // Help goes to standard output with status 0, before --data is checked.
  if (options.help) return ToolResult{kExitChecked, UsageText(), {}};

  std::string folder = options.dataFolder;
  std::error_code error;
  // The error_code overload reports a folder that cannot be examined as bad usage instead of
  // throwing.
  if (!std::filesystem::is_directory(NativePath(folder), error)) {
    return BadUsage("the data folder " + folder + " does not exist or is no folder", false);
  }
  // folder is non-empty here because the parser refuses an empty --data. The separator is added
  // because RunRequest::dataFolder must end in one and the settings path is built by
  // concatenation.
  if (folder.back() != '/' && folder.back() != '\\') folder += '/';
  const std::string settingsFile = folder + kSettingsFileName;
  // The content is discarded; this read only proves the file readable before Ini_Read loads it.
  if (!ReadWholeFile(settingsFile, &error)) {
    return BadUsage("cannot read " + settingsFile + ": " + error.message(), false);
  }
  if (!options.caFile.empty() && !FileExists(options.caFile)) {
    return BadUsage("the CA file " + options.caFile + " does not exist", false);
  }

  ToolResult result;
  // Loaded as the notifier loads it, old file forms converted in place included.
  Settings settings;
  SystemFolders folders = QuerySystemFolders();
  // System folders as queried, except that the data folder is the one given.
  folders.DataFolder = folder;
  std::unique_ptr<SettingsSystem> system = CreatePlatformSettingsSystem();
  // Load warnings go to standard error but leave the exit status unchanged.
  const SettingsLoadResult loaded = Ini_Read(settingsFile, true, settings, folders, *system);
  for (const std::string& warning : loaded.warnings) {
    result.err += "pelimocheck: warning: " + warning + "\n";
  }

  std::unique_ptr<pop3::Connector> connector = platform::MakeSocketConnector();
  platform::SystemArchiveClock archiveClock;
  RunSystem runSystem{*connector,        platform.width,  platform.connection, platform.wait,
                      platform.logClock, archiveClock,    platform.seconds};
  // Starts at 0; each check can only raise it through std::max.
  result.exitStatus = kExitChecked;
  RunCycles(settings, RunRequest{folder, options.manual, options.caFile}, runSystem,
            options.cycles, [&](const RunOutcome& outcome) {
              const std::string report = FormatReport(outcome, options.manual, options.plain);
              // With writeOut set, the report leaves at once and only one report is held at a
              // time; without it, all reports accumulate in out.
              if (platform.writeOut) {
                platform.writeOut(report);
              } else {
                result.out += report;
              }
              result.err += Diagnostics(outcome, options.manual);
              result.exitStatus = std::max(result.exitStatus, ExitStatus(outcome));
            });
  return result;
}

}  // namespace pelimo::check_tool
