// HTML mail as plain text for the mail viewer. Not a renderer: line breaks where the mail says
// "<BR>", tags, style blocks and comments removed, runs of blank lines folded, the common
// character references written out.
//
//   1. "<BR>" and "<br>" become CR LF, "&nbsp;" a space.
//   2. Removed: each style block ("<style ...>" up to the next "</style>", letters in any
//      case), each comment ("<!--" up to the next "-->"), every other tag ("<" up to the next
//      ">"). Each block ends at the nearest end mark, so text between two comments or two
//      style blocks stays.
//   3. Every stretch of white space that holds at least one CR LF becomes a single CR LF.
//   4. "&lt;" "&gt;" "&quot;" "&#39;" "&apos;" "&amp;" and numeric references ("&#12354;",
//      "&#x3042;") become their characters, so that an HTML mail about "a < b" reads so.
// A "<" without a later ">" (or a block start without its end) is left as text. Linear in
// the length of the input.
#pragma once

#include <string>
#include <string_view>

namespace pelimo {

// `html` is UTF-8 with CR LF line ends.
std::string HtmlToPlainText(std::string_view html);

}  // namespace pelimo
