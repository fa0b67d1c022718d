// Reading the Windows registry through the W APIs: the mail-client lookup and the browser's
// proxy settings.
#pragma once

#include "core/settings/system.h"

namespace pelimo::win32 {

class Win32RegistryReader final : public RegistryReader {
 public:
  // REG_SZ and REG_EXPAND_SZ values (the latter not expanded); any other type reads as "".
  std::optional<std::string> ReadString(Root root, std::string_view keyPath,
                                        std::string_view valueName) override;
  std::string ExpandEnvironmentVariables(std::string_view text) override;
  std::optional<std::string> ReadBinary(Root root, std::string_view keyPath,
                                        std::string_view valueName, std::size_t maxBytes) override;
  std::optional<std::vector<std::string>> SubkeyNames(Root root, std::string_view keyPath) override;
};

}  // namespace pelimo::win32
