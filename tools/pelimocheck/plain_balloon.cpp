/*
 * Renders balloon markup as terminal text. Parsed pieces are appended to a list of lines; then
 * each line loses its trailing blanks, and empty lines at both ends are dropped before the lines
 * are joined with "\n". Icons become bracketed words through IconWord. A rule takes a line of 40
 * dashes, and the onRule flag makes any content after it start a fresh line.
 */
#include "tools/pelimocheck/plain_balloon.h"

#include <vector>

#include "ui/markup/markup_parser.h"

namespace pelimo::check_tool {

namespace {

constexpr std::string_view kIdeographicSpace = "\u3000";

// Strips spaces, tabs and ideographic spaces in any mix, looping until none ends the line; the
// ideographic space is matched as its whole UTF-8 sequence, so no character is cut in half.
void TrimLineEnd(std::string& line) {
  for (;;) {
    if (!line.empty() && (line.back() == ' ' || line.back() == '\t')) {
      line.pop_back();
    } else if (line.size() >= kIdeographicSpace.size() &&
               line.compare(line.size() - kIdeographicSpace.size(), kIdeographicSpace.size(),
                            kIdeographicSpace) == 0) {
      line.resize(line.size() - kIdeographicSpace.size());
    } else {
      return;
    }
  }
}

}  // namespace

// Icon 5 and any other unlisted number fall to the default, e.g. "[icon 5]"; icon 4 yields
// nothing.
std::string IconWord(int icon) {
  switch (icon) {
    case 0: return "[未読]";
    case 1: return "[既読]";
    case 2: return "[CC]";
    case 3: return "[添付]";
    case 4: return "";
    case 6: return "[未読HTML]";
    case 7: return "[既読HTML]";
    default: return "[icon " + std::to_string(icon) + "]";
  }
}

std::string PlainBalloonText(std::string_view markup) {
  using markup::PieceKind;
  std::vector<std::string> lines(1);
  // A rule stands on a line of its own; the line break written after it in the markup ends
  // that line, and anything else that follows starts a new one.
  bool onRule = false;
  // After a rule, this first opens a new line, so text never lands on the dashes.
  auto line = [&]() -> std::string& {
    if (onRule) {
      lines.emplace_back();
      onRule = false;
    }
    return lines.back();
  };
  for (const markup::Piece& piece : markup::ParseMarkup(markup).pieces) {
    switch (piece.kind) {
      case PieceKind::kText: line() += piece.text; break;
      case PieceKind::kIcon: line() += IconWord(piece.icon); break;
      // A break after a rule ends the rule's line, so "rule, BR, text" gives dashes then text with
      // no empty line between.
      case PieceKind::kLineBreak:
        lines.emplace_back();
        onRule = false;
        break;
      case PieceKind::kRule:
        // A rule on a line that already has content moves to a new line; on an empty line it takes
        // that line over.
        if (!line().empty()) lines.emplace_back();
        lines.back() = std::string(40, '-');
        onRule = true;
        break;
    }
  }
  for (std::string& line : lines) TrimLineEnd(line);
  // Lines that held only blanks are empty after trimming, so they are dropped too when they stand
  // at either end.
  std::size_t first = 0;
  std::size_t end = lines.size();
  while (first < end && lines[first].empty()) ++first;
  while (end > first && lines[end - 1].empty()) --end;
  std::string out;
  for (std::size_t i = first; i < end; ++i) out += lines[i] + "\n";
  return out;
}

}  // namespace pelimo::check_tool
