// The text the mail viewer shows for one message (the reply to "TOP n 9999").
//
// Which part is shown: in a multipart message the first text/plain part that is not an
// attachment, searched depth first; without one the first text/html part; a message that
// is not multipart shows its body. A part's transfer encoding (base64, quoted-printable) is
// undone and its declared charset honoured; without a usable charset the bytes are read as
// ISO-2022-JP when they hold its escape sequences, as UTF-8 when they are valid UTF-8, and
// as CP932 otherwise. An HTML part is turned into plain text (html_text.h). Encoded words
// left in the text (forwarded headers, say) are decoded. The header block is not shown.
//
// The result is UTF-8 with CR LF line ends and no NUL (a text control would end there).
// Bounded work: multipart nesting beyond kMaxPartDepth is shown as it stands.
#pragma once

#include <string>
#include <string_view>

namespace pelimo {

inline constexpr int kMaxPartDepth = 16;

std::string MailBodyText(std::string_view rawMessage);

// Pieces, tested on their own.
std::string DecodeBase64Body(std::string_view text);
std::string DecodeQuotedPrintableBody(std::string_view text);

}  // namespace pelimo
