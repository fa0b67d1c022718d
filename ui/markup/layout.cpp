/*
 * Lays out balloon markup into a DisplayList of positioned runs and tells which link lies under a
 * point. LayoutMarkup splits the parsed pieces at line breaks and hands each stretch to
 * LineBuilder::Line. Line places runs left to right, finds the line's extent above and below a
 * shared baseline, then fixes each run's y. Rules are stretched afterwards to the widest line.
 * AnchorAt and HrefAt test a point against each run's width and its line's full height.
 */
#include "ui/markup/layout.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "ui/markup/markup_parser.h"

namespace pelimo::markup {
namespace {

// The default style is the plain font, whose ascent and descent set the least a text line holds.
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
    // The descent is derived as line height minus ascent.
    plainAscent_ = metrics_.Ascent(kPlain);
    plainDescent_ = metrics_.LineHeight(kPlain) - plainAscent_;
  }

  // Lays out pieces [begin, end) as one line whose top is at y; returns the line's height.
  int Line(const std::vector<Piece>& pieces, std::size_t begin, std::size_t end, int y) {
    // Runs from this index on belong to this line; their y is set once the line's extent is known.
    const std::size_t firstRun = out_.runs.size();
    bool hasRule = false;
    bool hasContent = false;
    Extent line;
    int x = 0;
    // Baseline offsets are kept relative (y = "distance above baseline") until the line's
    // extent is known.
    std::vector<int> aboveBaseline;
    for (std::size_t i = begin; i < end; ++i) {
      const Piece& p = pieces[i];
      Run run;
      run.anchor = p.anchor;
      if (p.kind == PieceKind::kRule) {
        hasRule = true;
        run.kind = RunKind::kRule;
        run.height = options_.ruleThickness;
        out_.runs.push_back(std::move(run));
        // A rule keeps a slot here so indexes stay aligned with runs, though it is placed by the
        // band instead.
        aboveBaseline.push_back(0);
        continue;
      }
      hasContent = true;
      Extent e;
      int topAboveBaseline = 0;
      if (p.kind == PieceKind::kIcon) {
        run.kind = RunKind::kIcon;
        run.icon = p.icon;
        run.width = run.height = options_.iconSize;
        // The icon rests on the plain descent: with iconSize 16 and plain descent 3, it reaches 13
        // above the baseline and 3 below.
        e.below = plainDescent_;
        e.above = options_.iconSize - plainDescent_;
        topAboveBaseline = e.above;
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
          // Superscript is raised by the gap between the normal and superscript ascents, never
          // lowered: ascents 12 and 8 give rise 4, so its top sits 12 above the baseline.
          rise = std::max(0, metrics_.Ascent(normal) - ascent);
        }
        e.above = ascent + rise;
        e.below = run.height - ascent - rise;
        topAboveBaseline = e.above;
      }
      run.x = x;
      x += run.width;
      line.above = std::max(line.above, e.above);
      line.below = std::max(line.below, e.below);
      out_.runs.push_back(std::move(run));
      aboveBaseline.push_back(topAboveBaseline);
    }

    // The plain font's cell is the least a line holds, unless the line is only rules.
    if (hasContent || !hasRule) {
      line.above = std::max(line.above, plainAscent_);
      line.below = std::max(line.below, plainDescent_);
    } else {
      line.above = line.below = 0;
    }
    // The band is added once above the line if it has any rule.
    const int band = hasRule ? options_.ruleBand : 0;
    const int baseline = y + band + line.above;
    const int height = band + line.above + line.below;
    for (std::size_t r = firstRun; r < out_.runs.size(); ++r) {
      Run& run = out_.runs[r];
      run.lineTop = y;
      run.lineHeight = height;
      if (run.kind == RunKind::kRule) {
        // The rule is centred in the band at the line's top: band 10 and thickness 2 put it at y +
        // 4.
        run.y = y + (band - run.height) / 2;
      } else {
        // The run's top is the baseline minus its own distance above the baseline.
        run.y = baseline - aboveBaseline[r - firstRun];
      }
    }
    out_.width = std::max(out_.width, x);
    return height;
  }

 private:
  FontMetrics& metrics_;
  const LayoutOptions& options_;
  DisplayList& out_;
  int plainAscent_ = 0;
  int plainDescent_ = 0;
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
  // i runs up to pieces.size() inclusive, so a last stretch without a closing break is still laid
  // out.
  for (std::size_t i = 0; i <= pieces.size(); ++i) {
    const bool atEnd = i == pieces.size();
    if (!atEnd && pieces[i].kind != PieceKind::kLineBreak) continue;
    // The empty remainder after a final <BR> (or of an empty text) is no line.
    if (atEnd && begin == pieces.size()) break;
    y += builder.Line(pieces, begin, i, y);
    begin = i + 1;
  }
  out.height = y;

  // The widest line is known only now, so every rule spans it from x 0.
  for (Run& run : out.runs) {
    if (run.kind == RunKind::kRule) {
      run.x = 0;
      run.width = out.width;
    }
  }
  return out;
}

// The first run in order that holds the point wins; runs with a negative anchor are skipped, and
// -1 means none.
int AnchorAt(const DisplayList& list, int x, int y) {
  for (const Run& run : list.runs) {
    if (run.anchor < 0) continue;
    if (x >= run.x && x < run.x + run.width && y >= run.lineTop &&
        y < run.lineTop + run.lineHeight) {
      return run.anchor;
    }
  }
  return -1;
}

const std::string* HrefAt(const DisplayList& list, int x, int y) {
  const int anchor = AnchorAt(list, x, y);
  // An anchor with no matching href yields nullptr, just as no anchor does.
  if (anchor < 0 || anchor >= static_cast<int>(list.hrefs.size())) return nullptr;
  return &list.hrefs[static_cast<std::size_t>(anchor)];
}

}  // namespace pelimo::markup
