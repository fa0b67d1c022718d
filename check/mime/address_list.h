// Address lists of From, To, Cc and Reply-To (RFC 5322 section 3.4, obsolete forms read
// leniently):
//
//   "Yamada, Taro" <taro@example.jp>, hanako@example.jp (Hanako), =?UTF-8?B?...?= <x@y.jp>
//   Friends: a@example.jp, b@example.jp;, undisclosed-recipients:;
//
// A mailbox is a display name and an angle address, or a bare address with an optional
// comment (the comment then serves as the display name, as old mailers meant it). Groups are
// flattened into their members; an empty group yields nothing. Encoded words in the display
// name are decoded, inside quotes too, because Japanese mail programs put them there.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pelimo {

struct MailAddress {
  std::string name;     // display name, decoded and trimmed; empty when there is none
  std::string address;  // the address as written (case kept), e.g. "Taro@Example.jp"

  bool operator==(const MailAddress&) const = default;
};

// Every mailbox of a raw field value (bytes as sent; raw ISO-2022-JP, UTF-8 and CP932 are
// read as in RawHeaderToUtf8). Malformed input gives the best reading it allows, never an
// error; an entry with neither name nor address is left out. Linear in the input.
std::vector<MailAddress> ParseAddressList(std::string_view raw);

}  // namespace pelimo
