// Reading the Windows registry through the W APIs, for the mail-client lookup.
#pragma once

#include "core/settings/system.h"

namespace pelimo::win32 {

class Win32RegistryReader final : public RegistryReader {
 public:
  // REG_SZ and REG_EXPAND_SZ values (the latter not expanded); any other type reads as "".
  std::optional<std::string> ReadString(Root root, std::string_view keyPath,
                                        std::string_view valueName) override;
  std::string ExpandEnvironmentVariables(std::string_view text) override;
};

}  // namespace pelimo::win32
