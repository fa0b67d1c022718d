// How a message's sender and subject appear in the balloon.
//
// With Kenmei 0 they appear whole. With Kenmei on, sender and subject are shortened to about
// 250 pixels of the character window's font so that the balloon stays narrow: name and
// address share the 250 pixels (each keeps at least 125 when both are long), and a cut part
// ends in "......". Widths come from an injected TextWidth so that the rules run without a
// window; the Win32 side measures with the 12-pixel "MS UI Gothic".
#pragma once

#include <string>
#include <string_view>

#include "check/rows.h"

namespace pelimo {

class TextWidth {
 public:
  virtual ~TextWidth() = default;
  // Width in pixels of UTF-8 text drawn in one line.
  virtual int Pixels(std::string_view text) const = 0;
};

inline constexpr int kShortenedWidth = 250;
inline constexpr int kShortenedHalfWidth = 125;

// kenmei: the Kenmei setting (0 = no shortening). A blank FromName gives the bare address.
std::string ComposeSenderText(std::string_view fromName, std::string_view fromAddress,
                              int kenmei, const TextWidth& width);
std::string ComposeSubjectText(std::string_view subject, int kenmei, const TextWidth& width);

// Fills SenderText and SubjectText of a message that has just been listed.
void SetDisplayForms(ListedMessage& message, int kenmei, const TextWidth& width);

// The longest start of `text` built whole character by whole character, adding the next one
// only while what is built so far is not wider than `limit` (so the result may end one
// character past the limit). Exposed for its own tests.
std::string PrefixUpToWidth(std::string_view text, int limit, const TextWidth& width);

}  // namespace pelimo
