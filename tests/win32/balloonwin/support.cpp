/*
 * Joins the build folder with a relative path and converts the result through WinePath.
 */
#include "support.h"

namespace pelimo::test {

std::string BuiltFile(const std::string& relative) {
  return WinePath(std::string(PELIMO_BINARY_DIR) + "/" + relative);
}

}  // namespace pelimo::test
