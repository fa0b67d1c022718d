#include "test_support.h"

#include <sstream>

namespace pelimo::test {

std::string SourceFile(const std::string& relative) {
  // The source tree is reached through Wine's drive for the Unix root.
  return WinePath(std::string(PELIMO_SOURCE_DIR) + "/" + relative);
}

std::vector<std::string> FileLines(const std::string& path) {
  std::vector<std::string> lines;
  std::istringstream in(ReadFile(path));
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

}  // namespace pelimo::test
