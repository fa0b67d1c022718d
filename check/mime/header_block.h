// The header block of a mail message as a POP3 server sends it (RFC 5322 section 2.2):
//
//   Subject: =?ISO-2022-JP?B?GyRCJUYlOSVIGyhC?=      one field: name, colon, value
//    =?ISO-2022-JP?B?GyRCJWEhPCVrGyhC?=             a line starting with a blank continues it
//   From: Taro <taro@example.jp>
//                                                   an empty line ends the header
//   body...
//
// Lines end in CR LF or in a bare LF. Values are kept as bytes exactly as sent (unfolded, the
// blanks around them trimmed); decoding them is the job of header_text.h and friends, because
// which decoding applies depends on the field.
//
// Whatever the server sends, the work is bounded by bytes: at most kMaxHeaderBlockBytes of
// input are looked at and a field value is cut at kMaxFieldBytes. Anything beyond is dropped
// and `truncated()` says so. The number of fields is not bounded on its own (the input bound
// already limits it): a header padded with thousands of junk fields must still yield the From
// and Subject that come after them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelimo {

inline constexpr std::size_t kMaxHeaderBlockBytes = 512 * 1024;
inline constexpr std::size_t kMaxFieldBytes = 64 * 1024;

struct HeaderField {
  std::string name;   // as sent, e.g. "Message-Id"
  std::string value;  // raw bytes, unfolded, surrounding blanks trimmed
};

class HeaderBlock {
 public:
  HeaderBlock() = default;

  // Reads the fields of `raw` up to the first empty line (or the end of the input). A line that
  // is neither a field nor a continuation (no colon, or a blank inside the name) is skipped,
  // together with any continuation lines that follow it.
  static HeaderBlock Parse(std::string_view raw);

  const std::vector<HeaderField>& fields() const { return fields_; }

  // The raw value of the first field called `name` (ASCII letters compared without case), or
  // nothing when the message has no such field.
  std::optional<std::string_view> Find(std::string_view name) const;

  // True when the input went beyond one of the bounds above and something was dropped.
  bool truncated() const { return truncated_; }

 private:
  std::vector<HeaderField> fields_;
  bool truncated_ = false;
};

}  // namespace pelimo
