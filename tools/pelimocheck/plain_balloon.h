// The balloon as a terminal can show it: the markup's line breaks become lines, icons become
// short words in brackets, a rule becomes a line of dashes, and styles are dropped.
#pragma once

#include <string>
#include <string_view>

namespace pelimo::check_tool {

// What an icon of the balloon's image list stands for, in brackets ("[未読]"); empty for the
// blank icon that only keeps entries aligned.
std::string IconWord(int icon);

// Lines end in "\n"; blanks at the end of a line and empty lines at the start and the end of
// the balloon are left out, the indentation at the start of a line is kept.
std::string PlainBalloonText(std::string_view markup);

}  // namespace pelimo::check_tool
