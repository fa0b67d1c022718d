// The settings export (".pelm"): "Pelm.ini" and the four list files in one CP932 text, each
// file's lines after a separator line that names it:
//
//   -=-=-=-=-=-=-=-=-=-=-=-=-=-=-=Pelm.Ini
//   [UserData]
//   ...
//   -=-=-=-=-=-=-=-=-=-=-=-=-=-=-=Himitu.lst
//   -=-=-=-=-=-=-=-=-=-=-=-=-=-=-=Meiwaku.lst     (an empty file: no lines)
//   ...
//
// Sections come in the order Pelm.Ini, Himitu.lst, Meiwaku.lst, Schedule.lst, SendTo.lst,
// each only when its file exists; every line ends in CR LF. The bytes of the files are
// carried as they are (passwords stay in their scrambled form).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelimo {

// The 30-character mark that starts every separator line.
inline constexpr std::string_view kExportSeparatorMark = "-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=";

struct ExportSection {
  std::string fileName;  // the file in the data folder ("Pelm.ini", "SendTo.lst", ...)
  std::string bytes;     // its new content: every line followed by CR LF

  bool operator==(const ExportSection&) const = default;
};

// The export of the files now in `dataFolder` (a path ending in a separator).
std::string BuildSettingsExport(const std::string& dataFolder);

struct ParsedExport {
  bool ok = true;
  std::string error;  // the program's words when !ok
  std::vector<ExportSection> sections;  // one per file, in the order met
};

// Reads an export whole and decides what an import writes. Lines before the first separator
// are dropped, as is a section with an empty name. Only the five names of the format are
// accepted (letter case ignored); any other name (a path, "..", a drive, an unknown file)
// refuses the whole export, as does a file with no section at all. A name met twice counts
// with its last section.
ParsedExport ParseSettingsExport(std::string_view bytes);

struct ImportResult {
  bool ok = true;
  std::string error;
};

// Replaces each file of the parsed export in `dataFolder`, each one whole. Files the export
// holds no section for stay as they are. A failed write stops there and names the file.
ImportResult WriteImportedSections(const ParsedExport& parsed, const std::string& dataFolder);

}  // namespace pelimo
