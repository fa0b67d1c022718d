#include "core/settings/export_file.h"

#include "core/files.h"
#include "core/lists/list_file.h"
#include "core/settings/settings_file.h"
#include "core/text/ascii.h"

namespace pelimo {
namespace {

struct SectionName {
  const char* inExport;  // as the separator line writes it
  const char* file;      // the file in the data folder
};

// In the order of the export. The settings file's section has always been spelt "Pelm.Ini".
constexpr SectionName kSections[] = {
    {"Pelm.Ini", kSettingsFileName},     {"Himitu.lst", kHimituListFile},
    {"Meiwaku.lst", kMeiwakuListFile},   {"Schedule.lst", kScheduleListFile},
    {"SendTo.lst", kSendToListFile},
};

const SectionName* FindSection(std::string_view name) {
  for (const auto& section : kSections) {
    if (EqualsIgnoringAsciiCase(name, section.inExport)) return &section;
  }
  return nullptr;
}

// Blanks and control characters at both ends go, as for every name the user's tools wrote.
std::string_view TrimControls(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}

void AppendLines(std::string& out, std::string_view bytes) {
  for (const auto& line : SplitTextLines(bytes)) {
    out += line;
    out += "\r\n";
  }
}

}  // namespace

std::string BuildSettingsExport(const std::string& dataFolder) {
  std::string out;
  for (const auto& section : kSections) {
    const auto bytes = ReadWholeFile(dataFolder + section.file);
    if (!bytes) continue;
    out += kExportSeparatorMark;
    out += section.inExport;
    out += "\r\n";
    AppendLines(out, *bytes);
  }
  return out;
}

ParsedExport ParseSettingsExport(std::string_view bytes) {
  ParsedExport parsed;
  const SectionName* current = nullptr;
  bool inSection = false;  // a separator has been met (its name may have been empty)
  std::string collected;
  auto finish = [&] {
    if (current == nullptr) return;
    for (auto& section : parsed.sections) {
      if (section.fileName == current->file) {
        section.bytes = collected;
        return;
      }
    }
    parsed.sections.push_back({current->file, collected});
  };

  for (const auto& line : SplitTextLines(bytes)) {
    if (line.compare(0, kExportSeparatorMark.size(), kExportSeparatorMark) != 0 ||
        line.size() < kExportSeparatorMark.size()) {
      if (inSection) {
        collected += line;
        collected += "\r\n";
      }
      continue;
    }
    finish();
    collected.clear();
    inSection = true;
    // The name is what stands after the mark, at most 30 characters of it.
    const std::string_view name =
        TrimControls(std::string_view(line).substr(kExportSeparatorMark.size(), 30));
    if (name.empty()) {
      current = nullptr;
      continue;
    }
    current = FindSection(name);
    if (current == nullptr) {
      return {false,
              "設定ファイルに読み込めない項目「" + std::string(name) +
                  "」があります。\r設定ファイルが壊れているか、別の形式のファイルです。",
              {}};
    }
  }
  finish();
  if (parsed.sections.empty()) {
    return {false, "設定ファイルの形式が正しくありません。", {}};
  }
  return parsed;
}

ImportResult WriteImportedSections(const ParsedExport& parsed, const std::string& dataFolder) {
  for (const auto& section : parsed.sections) {
    const std::string path = dataFolder + section.fileName;
    std::error_code error;
    if (!WriteFileAtomically(path, section.bytes, error)) {
      return {false, CannotWriteMessage(path)};
    }
  }
  return {};
}

}  // namespace pelimo
