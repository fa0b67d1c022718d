#include "ui/markup/layout.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "ui/markup/markup_parser.h"

namespace pelimo::markup {
namespace {

constexpr TextStyle kPlain{};

// Vertical extent of one item around the line's baseline.
struct Extent {
  int above = 0;
  int below = 0;
};

class LineBuilder {
 public:
  LineBuilder(FontMetrics& metrics, const LayoutOptions& options, DisplayList& out)
      : metrics_(metrics), options_(options), out_(out) {
    plain_ascent_ = metrics_.Ascent(kPlain);
    plain_descent_ = metrics_.LineHeight(kPlain) - plain_ascent_;
  }

  // Lays out pieces [begin, end) as one line whose top is at y; returns the line's height.
  int Line(const std::vector<Piece>& pieces, std::size_t begin, std::size_t end, int y) {
    const std::size_t first_run = out_.runs.size();
    bool has_rule = false;
    bool has_content = false;
    Extent line;
    int x = 0;
    // Baseline offsets are kept relative (y = "distance above baseline") until the line's
    // extent is known.
    std::vector<int> above_baseline;
    for (std::size_t i = begin; i < end; ++i) {
      const Piece& p = pieces[i];
      Run run;
      run.anchor = p.anchor;
      if (p.kind == PieceKind::kRule) {
        has_rule = true;
        run.kind = RunKind::kRule;
        run.height = options_.rule_thickness;
        out_.runs.push_back(std::move(run));
        above_baseline.push_back(0);
        continue;
      }
      has_content = true;
      Extent e;
      int top_above_baseline = 0;
      if (p.kind == PieceKind::kIcon) {
        run.kind = RunKind::kIcon;
        run.icon = p.icon;
        run.width = run.height = options_.icon_size;
        e.below = plain_descent_;
        e.above = options_.icon_size - plain_descent_;
        top_above_baseline = e.above;
      } else {
        run.kind = RunKind::kText;
        run.style = p.style;
        run.text = p.text;
        run.width = metrics_.TextWidth(p.text, p.style);
        run.height = metrics_.LineHeight(p.style);
        const int ascent = metrics_.Ascent(p.style);
        int rise = 0;
        if (p.style.superscript) {
          TextStyle normal = p.style;
          normal.superscript = false;
          rise = std::max(0, metrics_.Ascent(normal) - ascent);
        }
        e.above = ascent + rise;
        e.below = run.height - ascent - rise;
        top_above_baseline = e.above;
      }
      run.x = x;
      x += run.width;
      line.above = std::max(line.above, e.above);
      line.below = std::max(line.below, e.below);
      out_.runs.push_back(std::move(run));
      above_baseline.push_back(top_above_baseline);
    }

    // The plain font's cell is the least a line holds, unless the line is only rules.
    if (has_content || !has_rule) {
      line.above = std::max(line.above, plain_ascent_);
      line.below = std::max(line.below, plain_descent_);
    } else {
      line.above = line.below = 0;
    }
    const int band = has_rule ? options_.rule_band : 0;
    const int baseline = y + band + line.above;
    const int height = band + line.above + line.below;
    for (std::size_t r = first_run; r < out_.runs.size(); ++r) {
      Run& run = out_.runs[r];
      run.line_top = y;
      run.line_height = height;
      if (run.kind == RunKind::kRule) {
        run.y = y + (band - run.height) / 2;
      } else {
        run.y = baseline - above_baseline[r - first_run];
      }
    }
    out_.width = std::max(out_.width, x);
    return height;
  }

 private:
  FontMetrics& metrics_;
  const LayoutOptions& options_;
  DisplayList& out_;
  int plain_ascent_ = 0;
  int plain_descent_ = 0;
};

}  // namespace

DisplayList LayoutMarkup(std::string_view markup, FontMetrics& metrics,
                         const LayoutOptions& options) {
  ParsedMarkup parsed = ParseMarkup(markup);
  DisplayList out;
  out.hrefs = std::move(parsed.hrefs);
  const std::vector<Piece>& pieces = parsed.pieces;

  LineBuilder builder(metrics, options, out);
  int y = 0;
  std::size_t begin = 0;
  for (std::size_t i = 0; i <= pieces.size(); ++i) {
    const bool at_end = i == pieces.size();
    if (!at_end && pieces[i].kind != PieceKind::kLineBreak) continue;
    // The empty remainder after a final <BR> (or of an empty text) is no line.
    if (at_end && begin == pieces.size()) break;
    y += builder.Line(pieces, begin, i, y);
    begin = i + 1;
  }
  out.height = y;

  for (Run& run : out.runs) {
    if (run.kind == RunKind::kRule) {
      run.x = 0;
      run.width = out.width;
    }
  }
  return out;
}

int AnchorAt(const DisplayList& list, int x, int y) {
  for (const Run& run : list.runs) {
    if (run.anchor < 0) continue;
    if (x >= run.x && x < run.x + run.width && y >= run.line_top &&
        y < run.line_top + run.line_height) {
      return run.anchor;
    }
  }
  return -1;
}

const std::string* HrefAt(const DisplayList& list, int x, int y) {
  const int anchor = AnchorAt(list, x, y);
  if (anchor < 0 || anchor >= static_cast<int>(list.hrefs.size())) return nullptr;
  return &list.hrefs[static_cast<std::size_t>(anchor)];
}

}  // namespace pelimo::markup
