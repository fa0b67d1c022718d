/*
 * Plans and carries out the start-up move of settings and list files from the program folder to
 * the data folder, creates that folder, and deletes update leftovers. PlanDataFolderMove picks the
 * files through an exists predicate. MoveFilesToDataFolder follows the plan: it copies each file
 * to a temporary name, renames the copy into place, and then renames the source to its backup.
 */
#include "core/app/folders.h"

#include <array>

namespace pelimo {
namespace {

struct MovedFile {
  const char* name;
  const char* backup;
};

// In this order: a move interrupted half-way leaves the settings moved first.
constexpr std::array<MovedFile, 6> kMovedFiles{{
    {"Pelm.ini", "Pelm.bak"},
    {"Schedule.lst", "Schedule.bak"},
    {"Himitu.lst", "Himitu.bak"},
    {"Meiwaku.lst", "Meiwaku.bak"},
    {"SendTo.lst", "SendTo.bak"},
    {"_Error.txt", "_Error.bak"},
}};

}  // namespace

std::string WithTrailingSeparator(std::string path) {
  if (path.empty() || (path.back() != '\\' && path.back() != '/')) path += '\\';
  return path;
}

std::vector<std::string> UpdateLeftovers(const Folders& folders) {
  return {folders.TempFolder + "Download.exe", folders.TempFolder + "Pelu.ini"};
}

std::vector<PlannedMove> PlanDataFolderMove(const Folders& folders, const ExistsPredicate& exists) {
  std::vector<PlannedMove> plan;
  // Only equal strings count as the same folder.
  if (folders.ProgramFolder == folders.DataFolder) return plan;
  for (const MovedFile& file : kMovedFiles) {
    const std::string from = folders.ProgramFolder + file.name;
    const std::string to = folders.DataFolder + file.name;
    // An existing target is never replaced, so a file already in the data folder keeps it, and the
    // program folder's copy stays where it is.
    if (!exists(to) && exists(from)) plan.push_back({from, to, folders.ProgramFolder + file.backup});
  }
  return plan;
}

}  // namespace pelimo

#include <filesystem>
#include <system_error>

#include "core/files.h"

namespace pelimo {

bool EnsureDataFolder(const std::string& dataFolder, std::string& error) {
  std::string folder = dataFolder;
  while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
  const std::filesystem::path path(std::u8string(folder.begin(), folder.end()));
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return true;
  // The second is_directory covers a folder that appeared after the first check, where
  // create_directory returns false.
  if (std::filesystem::create_directory(path, ec) || std::filesystem::is_directory(path, ec)) {
    return true;
  }
  error = "データフォルダを作成できません: " + dataFolder;
  return false;
}

std::string MoveTempPath(const std::string& target) { return target + ".moving"; }

void MoveFilesToDataFolder(const Folders& folders, const CopyFunction& copy) {
  // An empty copy function falls back to CopyFileNoOverwrite.
  const CopyFunction& copyFile = copy ? copy : CopyFunction(CopyFileNoOverwrite);
  const auto plan = PlanDataFolderMove(folders, [](const std::string& p) { return FileExists(p); });
  for (const PlannedMove& move : plan) {
    const std::string temp = MoveTempPath(move.to);
    RemoveFile(temp);  // what an earlier, interrupted start left
    if (!copyFile(move.from, temp) || !RenameFile(temp, move.to)) {
      RemoveFile(temp);
      continue;
    }
    // The source is renamed only once the target is in place; if this rename fails, the next start
    // finds the target and plans nothing for that file.
    RenameFile(move.from, move.backup);
  }
}

void DeleteUpdateLeftovers(const Folders& folders) {
  for (const std::string& path : UpdateLeftovers(folders)) RemoveFile(path);
}

}  // namespace pelimo
