// Balloon markup -> a display list: every run with its position, ready for a painter that
// draws it as it stands (the GDI label does nothing but loop over the runs).
//
// Lines break only at <BR>; nothing wraps. A line box always holds the plain font's height
// (an empty line keeps its height), grows for taller text or icons, and text of all sizes
// sits on one baseline. Superscript text is raised until its top meets the top of the
// normal text of the same weight. Icons stand on the bottom of the plain text cell. A line
// with a rule gets a band above its other content, with the rule drawn across the whole
// width in the middle of the band; a line holding nothing but rules is just the band.
// A final empty line after the last <BR> is not shown, so "text<BR>" is one line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ui/markup/text_style.h"

namespace pelimo::markup {

enum class RunKind { kText, kIcon, kRule };

struct Run {
  RunKind kind = RunKind::kText;
  // What is drawn, in pixels from the top left of the label. Text is drawn with the top of
  // its font cell at y; an icon fills width x height; a rule fills its box.
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  // The line the run stands on; anchors take clicks over their whole line height.
  int lineTop = 0;
  int lineHeight = 0;
  TextStyle style;    // kText
  std::string text;   // kText, never empty
  int icon = -1;      // kIcon
  int anchor = -1;    // kText and kIcon inside <A>: index into DisplayList::hrefs
};

struct DisplayList {
  std::vector<Run> runs;
  std::vector<std::string> hrefs;  // anchor targets, by anchor index
  int width = 0;                   // the widest line
  int height = 0;                  // all lines
};

struct LayoutOptions {
  int iconSize = 16;
  int ruleBand = 8;       // height a rule adds to its line
  int ruleThickness = 1;
};

DisplayList LayoutMarkup(std::string_view markup, FontMetrics& metrics,
                         const LayoutOptions& options = {});

// The anchor whose run covers (x, y): horizontally its run, vertically its line. -1 when
// the point is on no anchor.
int AnchorAt(const DisplayList& list, int x, int y);

// The target of the anchor at (x, y), or nullptr. An anchor written with an empty href
// still counts: its target is the empty string.
const std::string* HrefAt(const DisplayList& list, int x, int y);

}  // namespace pelimo::markup
