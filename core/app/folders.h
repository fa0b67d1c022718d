// The folders the program works in and the files start-up moves or deletes in them.
//
// Every folder ends in a backslash (or the separator the caller uses), so a file's path is the
// folder followed by its name.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/settings/system.h"

namespace pelimo {

// The run's folders are a SystemFolders record (core/settings/system.h).
using Folders = SystemFolders;

// Appends a backslash unless the path already ends in one (or in a slash).
std::string WithTrailingSeparator(std::string path);

using ExistsPredicate = std::function<bool(const std::string& path)>;

// Leftovers of an interrupted update download and check, deleted at every start.
std::vector<std::string> UpdateLeftovers(const Folders& folders);

// One file of the one-time move from the program folder to the data folder: copy `from` to
// `to`, then rename `from` to `backup`.
struct PlannedMove {
  std::string from;
  std::string to;
  std::string backup;
  bool operator==(const PlannedMove&) const = default;
};

// Older versions kept the settings, the list files and the error log beside the program.
// A file moves when the data folder lacks it and the program folder has it; nothing moves when
// both folders are the same.
std::vector<PlannedMove> PlanDataFolderMove(const Folders& folders, const ExistsPredicate& exists);

}  // namespace pelimo

namespace pelimo {

// Creates the data folder when it does not exist (one level: its parent must exist). False,
// with the reason in the program's own words, when it cannot be had.
bool EnsureDataFolder(const std::string& dataFolder, std::string& error);

// Copies a file; false when the copy failed (it may have left part of `to` behind).
using CopyFunction = std::function<bool(const std::string& from, const std::string& to)>;

// Carries out the move: each file is copied to a temporary name beside its target and renamed
// to the target only when the copy is complete, so a copy cut short (a full disk, a crash)
// never stands as the user's file at the next start. Copies never replace a file, and a copy
// or rename that fails is left as it is (the file stays where it was, and the next start tries
// again). `copy` is replaceable for tests.
void MoveFilesToDataFolder(const Folders& folders, const CopyFunction& copy = {});

// The temporary name a moved file is copied to (exposed for tests).
std::string MoveTempPath(const std::string& target);

// Deletes the update leftovers that exist.
void DeleteUpdateLeftovers(const Folders& folders);

}  // namespace pelimo
