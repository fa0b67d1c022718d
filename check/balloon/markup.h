// The balloon markup: a small HTML subset ("<BR>", "<B>", "<U>", "<SUP>", "<HR>",
// "<IMG src="idx:N">", "<A href="X">", "&lt;", "&gt;", "&&") in which every balloon text is
// written, and the helpers that keep user and mail text safe inside it.
#pragma once

#include <string>
#include <string_view>

namespace pelimo {

// Doubles every "&" and writes "<" and ">" as "&lt;" and "&gt;", so that mail and user text
// shows literally. Every such text goes through here before it enters balloon markup.
std::string EscapeBalloonText(std::string_view text);

// True when nothing but ASCII blanks and control characters remains after trimming (the
// ideographic space U+3000 is not blank: the balloon indents with it).
bool IsBlank(std::string_view text);

// Icons of the balloon's image list, referenced as "<IMG src="idx:N">".
enum class BalloonIcon {
  kUnread = 0,
  kRead = 1,
  kSeveralRecipients = 2,
  kAttachment = 3,
  kNoAttachment = 4,
  kUnreadHtml = 6,
  kReadHtml = 7,
};

std::string IconTag(BalloonIcon icon);

}  // namespace pelimo
