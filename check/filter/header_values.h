// The header values filtering works with, read from the reply to "TOP n k".
//
// A plain session and an SSL session read them slightly differently (the program has always
// shown their mail that way, and the users' list files are written against it). Everything
// that differs is one row of HeaderVariant; the rules after the read are shared.
//
//   value        plain session                    SSL session
//   TOP lines    1 (header and first body line)   0 (header only)
//   FromName     display name of the From entry   the same, cut just before the address
//                                                 when the address is written inside it
//   To           the To addresses, ","-joined      the To field as written (unparsed)
//   ReplyTo      first Reply-To address           every Reply-To address, ", "-joined
//   Cc           every Cc address, ","-joined      every Cc address, ", "-joined
#pragma once

#include <string>
#include <string_view>

namespace pelimo {

struct HeaderValues {
  std::string FromAddress;
  std::string FromName;
  std::string Status;
  std::string ContentType;
  std::string Subject;
  std::string To;
  std::string ReplyTo;
  std::string Cc;
  std::string MessageId;
};

struct HeaderVariant {
  const char* name;
  int topLines;
  // Keep only the characters of the name before the address (less the one in between) when
  // the address occurs in the name past its first character.
  bool cutNameAtAddress;
  // true: To as written; false: the parsed To addresses.
  bool rawTo;
  // true: every Reply-To address; false: the first only.
  bool allReplyTo;
  // Joins address lists.
  const char* listSeparator;
};

inline constexpr HeaderVariant kPlainHeaders{"plain", 1, false, false, false, ","};
inline constexpr HeaderVariant kSslHeaders{"SSL", 0, true, true, true, ", "};

HeaderValues ReadHeaderValues(std::string_view rawHeader, const HeaderVariant& variant);

// The SSL session's display-name rule on its own: when `address` (non-empty) first occurs in
// `name` at 1-based character position p > 1, the first p - 2 characters.
std::string CutNameAtAddress(std::string_view name, std::string_view address);

}  // namespace pelimo
