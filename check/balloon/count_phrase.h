// Balloon phrases that carry a number (msgNonKenmei, "メールが、%d 通届いています").
//
// The phrase is the user's own text, so it is never handed to printf: "%d" takes the number
// in decimal, "%%" stands for one "%", and a phrase with no "%d" is used as it is. Anything
// else after a "%" (another conversion, a width, a lone "%" at the end) or a second "%d"
// makes the phrase no valid format for one integer and throws FormatError, which nobody
// catches on the way: the application error handler logs it and the cycle shows no balloon.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace pelimo {

class FormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::string FormatCountPhrase(std::string_view phrase, long long number);

}  // namespace pelimo
