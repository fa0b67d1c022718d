// libFuzzer target for the balloon markup parser and layout (scripts/fuzz_markup.sh builds
// and runs it). Besides "no crash, no sanitizer report" it checks what the label relies on:
// every run lies inside the reported size, text runs are never empty, anchor indices are
// valid and hit-testing finds each anchor run, and text escaped the way the producers escape
// it comes back unchanged as one text piece.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tests/portable/markup/fake_metrics.h"
#include "ui/markup/layout.h"
#include "ui/markup/markup_parser.h"

namespace {

using namespace pelimo::markup;

void Require(bool ok) {
  if (!ok) std::abort();
}

std::string Escape(std::string_view s) {
  std::string out;
  for (char c : s) {
    if (c == '&') out += "&&";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else out += c;
  }
  return out;
}

void CheckLayout(std::string_view markup) {
  FakeMetrics metrics;
  const DisplayList list = LayoutMarkup(markup, metrics);
  Require(list.width >= 0 && list.height >= 0);
  for (const Run& r : list.runs) {
    Require(r.x >= 0 && r.y >= 0 && r.width >= 0 && r.height >= 0);
    Require(r.x + r.width <= list.width && r.y + r.height <= list.height);
    Require(r.lineTop >= 0 && r.lineTop + r.lineHeight <= list.height);
    Require(r.y >= r.lineTop && r.y + r.height <= r.lineTop + r.lineHeight);
    if (r.kind == RunKind::kText) Require(!r.text.empty());
    if (r.kind == RunKind::kIcon) Require(r.icon >= 0 && r.icon <= kMaxIconIndex);
    Require(r.anchor < static_cast<int>(list.hrefs.size()));
    if (r.anchor >= 0 && r.width > 0) {
      Require(AnchorAt(list, r.x + r.width / 2, r.lineTop) == r.anchor);
    }
  }
}

void CheckEscapedTextSurvives(std::string_view text) {
  const ParsedMarkup parsed = ParseMarkup(Escape(text));
  if (text.empty()) {
    Require(parsed.pieces.empty());
    return;
  }
  Require(parsed.pieces.size() == 1);
  Require(parsed.pieces[0].kind == PieceKind::kText && parsed.pieces[0].text == text);
  Require(parsed.pieces[0].style == TextStyle{} && parsed.pieces[0].anchor == -1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  CheckLayout(input);
  CheckEscapedTextSurvives(input);
  return 0;
}
