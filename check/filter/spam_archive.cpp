#include "check/filter/spam_archive.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "check/filter/filter_rules.h"
#include "core/files.h"
#include "core/lists/list_file.h"

namespace pelimo {

namespace {

std::string Digits(int value, int width) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%0*d", width, value);
  return buffer;
}

// Two spam copies can get one name (the same millisecond and subject, or a clock set back);
// the later one gets a number, so neither copy replaces the other.
constexpr int kMaxArchiveNumber = 1000;

std::string UnusedArchivePath(const std::string& folder, const std::string& name) {
  if (!FileExists(folder + name)) return folder + name;
  const std::string stem = name.substr(0, name.size() - std::string_view(".eml").size());
  for (int n = 2; n <= kMaxArchiveNumber; ++n) {
    const std::string numbered = folder + stem + " (" + std::to_string(n) + ").eml";
    if (!FileExists(numbered)) return numbered;
  }
  return {};
}

bool EndsInSeparator(const std::string& path) {
  return !path.empty() && (path.back() == '\\' || path.back() == '/');
}

}  // namespace

std::string SpamArchiveFileName(const ArchiveTime& time, std::string_view subject) {
  std::string name = "[";
  name += Digits(time.year, 4) + Digits(time.month, 2) + Digits(time.day, 2);
  name += ' ';
  name += Digits(time.hour, 2) + Digits(time.minute, 2) + Digits(time.second, 2) +
          Digits(time.millisecond, 3);
  name += "] ";
  name += SanitizeFileName(subject);
  name += ".eml";
  return name;
}

std::string SpamFolderPath(const std::string& dataFolder) {
  // The data folder's own separator keeps the path in one style (backslashes on Windows).
  std::string folder = dataFolder;
  char separator = static_cast<char>(std::filesystem::path::preferred_separator);
  if (EndsInSeparator(folder)) {
    separator = folder.back();
  } else if (!folder.empty()) {
    folder += separator;
  }
  return folder + kSpamFolderName + separator;
}

std::string SaveSpamCopy(const std::string& dataFolder, const ArchiveTime& time,
                         std::string_view subject, std::string_view message) {
  const std::string folder = SpamFolderPath(dataFolder);
  // The system's error text is left out: on Windows it comes in the ANSI code page.
  std::error_code error;
  if (!EnsureFolder(folder.substr(0, folder.size() - 1), error)) {
    throw SpamArchiveError("迷惑メールの保存フォルダを作成できません: " + folder);
  }
  const std::string path = UnusedArchivePath(folder, SpamArchiveFileName(time, subject));
  if (path.empty()) {
    throw SpamArchiveError("迷惑メールの保存ファイル名が使い切られています: " + folder +
                           SpamArchiveFileName(time, subject));
  }
  if (!WriteFileAtomically(path, message, error)) {
    throw SpamArchiveError(CannotWriteMessage(path));
  }
  return path;
}

}  // namespace pelimo
