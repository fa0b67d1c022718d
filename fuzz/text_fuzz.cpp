// The text conversions every file and header goes through. Properties: every decoder gives
// valid UTF-8; text that has a CP932 form survives CP932 and back; CP932 cuts never split a
// character and never exceed their limit; UTF-16 round trips for valid UTF-8.
#include <string>

#include "core/text/charsets.h"
#include "core/text/cp932.h"
#include "core/text/utf8.h"
#include "fuzz/fuzz_support.h"

using namespace pelimo;
using pelimo::fuzz::Require;

namespace {

const char* const kCharsets[] = {"ISO-2022-JP", "Shift_JIS", "EUC-JP",       "UTF-8",
                                 "ISO-8859-1",  "ISO-8859-15", "Windows-1252", "KOI8-R",
                                 "x-unknown"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t limit = data[0];
  const std::string_view bytes = fuzz::AsText(data + 1, size - 1);

  const std::string fromCp932 = Cp932ToUtf8(bytes);
  Require(IsValidUtf8(fromCp932));
  Require(Cp932ToUtf8(Utf8ToCp932(fromCp932)).size() <= fromCp932.size());

  if (HasCp932Form(bytes)) {
    Require(IsValidUtf8(bytes));
    Require(Cp932ToUtf8(Utf8ToCp932(bytes)) == bytes);
    Require(Cp932Length(bytes) == Utf8ToCp932(bytes).size());
  } else {
    const auto missing = FirstCharWithoutCp932Form(bytes);
    Require(missing && UnicodeToCp932Code(*missing) == 0);
  }

  const std::string_view cut = CutCp932(bytes, limit);
  Require(cut.size() <= limit && bytes.substr(0, cut.size()) == cut);
  const std::string cutText = Cp932ToUtf8(cut);
  Require(fromCp932.compare(0, cutText.size(), cutText) == 0);
  Require(FitCp932(bytes, limit).size() == limit);
  const std::string utf8Cut = CutUtf8ToCp932Bytes(fromCp932, limit);
  Require(Cp932Length(utf8Cut) <= limit);
  Require(fromCp932.compare(0, utf8Cut.size(), utf8Cut) == 0);

  if (IsValidUtf8(bytes)) Require(Utf16ToUtf8(Utf8ToUtf16(bytes)) == bytes);
  Require(IsValidUtf8(Utf16ToUtf8(Utf8ToUtf16(bytes))));

  for (const char* charset : kCharsets) {
    if (const auto text = DecodeCharsetToUtf8(charset, bytes)) Require(IsValidUtf8(*text));
  }
  Require(IsValidUtf8(Iso2022JpToUtf8(bytes)));
  return 0;
}
