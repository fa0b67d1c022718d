// The Content-Type field (RFC 2045 section 5.1):
//
//   Content-Type: Multipart/Mixed; boundary="----=_NextPart_000"; charset=iso-2022-jp
//
// type and subtype compared without case; parameters "name=value", the value a token or a
// quoted string; comments in parentheses may stand anywhere between the parts.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pelimo {

struct ContentType {
  std::string type;     // lower-cased, e.g. "multipart"; empty when the value names none
  std::string subtype;  // lower-cased, e.g. "mixed"
  std::vector<std::pair<std::string, std::string>> parameters;  // names lower-cased

  // "type/subtype", or empty when there is no type.
  std::string MediaType() const;
  // The value of the first parameter called `name` (given in lower case).
  std::optional<std::string_view> Parameter(std::string_view name) const;
};

// Reads a raw Content-Type value. A value that names no "type/subtype" gives empty type and
// subtype (and whatever parameters it has).
ContentType ParseContentType(std::string_view raw);

// The balloon's icon tests. They look for the media type anywhere in the trimmed, lower-cased
// raw value, not only in the type itself: "multipart/related; type=\"text/html\"" - an HTML
// mail with pictures inside - counts as HTML as well as having attachments.
bool ContentTypeShowsHtml(std::string_view raw);        // "text/html"
bool ContentTypeShowsAttachment(std::string_view raw);  // "multipart/mixed" or "multipart/related"

}  // namespace pelimo
