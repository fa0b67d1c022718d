// The system's CP932 converter, as the yardstick for ours.
#pragma once

#include <string>
#include <string_view>

namespace pelimo::bench {

const char* PeerName();
std::string PeerCp932ToUtf8(std::string_view cp932);
std::string PeerUtf8ToCp932(std::string_view utf8);

}  // namespace pelimo::bench
