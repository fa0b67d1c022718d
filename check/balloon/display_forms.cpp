/*
 * Produces the balloon's sender and subject strings, shortened by pixel width when Kenmei is on.
 * ComposeSenderText and ComposeSubjectText measure through the injected TextWidth and cut with
 * PrefixUpToWidth, which grows a prefix character by character. SetDisplayForms stores both
 * results in a ListedMessage.
 */
#include "check/balloon/display_forms.h"

#include "check/balloon/markup.h"
#include "core/text/utf8.h"

namespace pelimo {

namespace {

constexpr std::string_view kCutMark = "......";

std::string WholeSender(std::string_view fromName, std::string_view fromAddress) {
  std::string s(fromName);
  s += " <";
  s += fromAddress;
  s += '>';
  return s;
}

}  // namespace

std::string PrefixUpToWidth(std::string_view text, int limit, const TextWidth& width) {
  std::string prefix;
  std::size_t pos = 0;
  // The width is tested before each character is added; for example, with 10-pixel characters and
  // a limit of 25, the loop stops at three characters, 30 pixels.
  while (pos < text.size() && width.Pixels(prefix) <= limit) {
    const std::size_t start = pos;
    // The bytes NextCodePoint advances pos over are appended together as one unit.
    NextCodePoint(text, pos);
    prefix.append(text.substr(start, pos - start));
  }
  return prefix;
}

std::string ComposeSenderText(std::string_view fromName, std::string_view fromAddress,
                              int kenmei, const TextWidth& width) {
  // A blank name also drops the angle brackets, and the address comes back unshortened even with
  // Kenmei on.
  if (IsBlank(fromName)) return std::string(fromAddress);
  if (kenmei == 0) return WholeSender(fromName, fromAddress);

  const int wA = width.Pixels(fromAddress);
  const int wN = width.Pixels(fromName);
  // For example, a name of 100 pixels and an address of 140 fit within 250 and stay whole.
  if (wA + wN <= kShortenedWidth) return WholeSender(fromName, fromAddress);

  // A short part keeps its width; a long one gets what the other leaves of the 250 pixels,
  // but never less than half.
  std::string sender;
  if (wN <= kShortenedHalfWidth) {
    sender.append(fromName).append(" <");
  } else {
    // If the address is long too, the name is held to 125 pixels; otherwise it gets 250 minus the
    // address width, so an address of 90 pixels leaves the name 160.
    const int limit = wA >= kShortenedHalfWidth ? kShortenedHalfWidth : kShortenedWidth - wA;
    sender.append(PrefixUpToWidth(fromName, limit, width)).append(kCutMark).append(" <");
  }
  if (wA <= kShortenedHalfWidth) {
    sender.append(fromAddress).append(">");
  } else {
    // Same rule for the address, measured against the name's full, uncut width.
    const int limit = wN >= kShortenedHalfWidth ? kShortenedHalfWidth : kShortenedWidth - wN;
    sender.append(PrefixUpToWidth(fromAddress, limit, width)).append(kCutMark).append(">");
  }
  return sender;
}

std::string ComposeSubjectText(std::string_view subject, int kenmei, const TextWidth& width) {
  // The subject has the whole 250 pixels to itself.
  if (kenmei == 0 || width.Pixels(subject) <= kShortenedWidth) return std::string(subject);
  return PrefixUpToWidth(subject, kShortenedWidth, width).append(kCutMark);
}

void SetDisplayForms(ListedMessage& message, int kenmei, const TextWidth& width) {
  message.SenderText = ComposeSenderText(message.FromName, message.FromAddress, kenmei, width);
  message.SubjectText = ComposeSubjectText(message.Subject, kenmei, width);
}

}  // namespace pelimo
