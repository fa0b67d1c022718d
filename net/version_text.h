// What the version dialog says. The web-site address is in net/endpoints.h.
#pragma once

#include <string>

namespace pelimo::net {

inline constexpr const char* kVersionCaption = "バージョン情報";
inline constexpr const char* kShownVersion = "Ver 1.78";
inline constexpr const char* kWebSiteHint = "PelimoのWebサイトへ行きます";
// PLACEHOLDER: the maker's copyright line is deployment data, like the addresses.
inline constexpr const char* kCopyrightLine = "Copyright (C) Pelimo project";

// The text of the version memo.
inline std::string VersionMemoText() {
  return std::string("\r\nこのソフトのバージョンは\r\nPelimo ") + kShownVersion +
         "です\r\n\r\n          ------- END -------";
}

}  // namespace pelimo::net
