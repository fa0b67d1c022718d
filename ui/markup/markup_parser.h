// Balloon markup -> a flat list of styled pieces.
//
// The markup is a small HTML subset, the one format every balloon text is written in:
//
//   <BR>                  line break (the only way a line ends)
//   <B> </B>              bold
//   <U> </U>              underline
//   <SUP> </SUP>          superscript
//   <HR>                  horizontal rule across the balloon
//   <IMG src="idx:N">     picture N of the label's 16 x 16 icon list
//   <A href="X"> </A>     anchor; a click hands X to the owner
//   &lt;  &gt;  &&        "<", ">" and "&"
//
// Tag and attribute names ignore letter case; attribute values may be quoted with " or ' or
// left bare, and the three entities are decoded inside them too. Blanks (ASCII spaces and the
// ideographic space U+3000) are kept exactly as written, because lines are indented with them.
//
// Whatever is not one of the above is shown as the text it is, never dropped: an unknown tag
// ("<FONT color=red>"), a "<" that does not open a well-formed tag ("a < b", "<B" at the
// end), an unknown entity ("&amp;", a lone "&"), a closing tag with nothing open ("</B>"),
// an <IMG> whose source is not "idx:N", an <A> without href.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ui/markup/text_style.h"

namespace pelimo::markup {

enum class PieceKind { kText, kLineBreak, kRule, kIcon };

struct Piece {
  PieceKind kind = PieceKind::kText;
  TextStyle style;        // kText only
  int anchor = -1;        // index into ParsedMarkup::hrefs; kText and kIcon
  std::string text;       // kText: never empty
  int icon = -1;          // kIcon: the N of "idx:N"

  friend bool operator==(const Piece&, const Piece&) = default;
};

struct ParsedMarkup {
  // Adjacent text of the same style and anchor is already joined into one piece.
  std::vector<Piece> pieces;
  // One entry per <A> that opened, in order; the target may be empty.
  std::vector<std::string> hrefs;
};

// Icon indices above this are not taken as an icon reference (the tag is shown as text).
inline constexpr int kMaxIconIndex = 9999;

// Never fails: every input, however broken, gives pieces that show all of its text.
ParsedMarkup ParseMarkup(std::string_view markup);

}  // namespace pelimo::markup
