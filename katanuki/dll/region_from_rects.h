// A region from a list of run rectangles.
#pragma once

#include <span>

#include "katanuki/scan/run_scan.h"
#include "platform/win32/handles.h"

namespace pelimo::katanuki {

// The union of `rects` (in scan order: rows top to bottom, left to right within a row) as one
// region; an empty region for an empty list. No region (a null owner) when GDI refuses.
//
// Why not one ExtCreateRegion call for the whole list: some GDI implementations (Wine's among
// them) add the rectangles of ExtCreateRegion one by one, each time rewriting the whole region,
// so a single call costs the square of the rectangle count - minutes for a checkerboard picture.
// Small ExtCreateRegion calls whose regions are merged pairwise, like a merge sort, keep the
// cost at n log n on every implementation.
win32::ScopedRegion RegionFromRects(std::span<const RunRect> rects);

}  // namespace pelimo::katanuki
