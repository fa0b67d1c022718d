#include "katanuki/dll/region_from_rects.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace pelimo::katanuki {
namespace {

using win32::ScopedRegion;

// Rectangles per ExtCreateRegion call. Measured under Wine with 1024 x 1024 pictures: 8 is the
// fastest for both a checkerboard and a character outline; with 64 the checkerboard takes
// almost twice as long, as each call is quadratic in its own rectangles there.
constexpr std::size_t kChunk = 8;

// RGNDATA with room for one chunk: the header, then the rectangles, with nothing between.
struct ChunkData {
  RGNDATAHEADER header;
  RECT rects[kChunk];
};
static_assert(offsetof(ChunkData, rects) == sizeof(RGNDATAHEADER) &&
              offsetof(RGNDATA, Buffer) == sizeof(RGNDATAHEADER));

ScopedRegion RegionOfChunk(std::span<const RunRect> chunk, ChunkData& data) {
  RECT bound{chunk.front().left, chunk.front().top, chunk.front().right, chunk.back().bottom};
  for (std::size_t i = 0; i < chunk.size(); ++i) {
    const RunRect& r = chunk[i];
    data.rects[i] = RECT{r.left, r.top, r.right, r.bottom};
    bound.left = std::min<LONG>(bound.left, r.left);
    bound.right = std::max<LONG>(bound.right, r.right);
  }
  data.header.dwSize = sizeof data.header;
  data.header.iType = RDH_RECTANGLES;
  data.header.nCount = static_cast<DWORD>(chunk.size());
  data.header.nRgnSize = static_cast<DWORD>(chunk.size() * sizeof(RECT));
  data.header.rcBound = bound;
  return ScopedRegion(::ExtCreateRegion(
      nullptr, static_cast<DWORD>(sizeof data.header + chunk.size() * sizeof(RECT)),
      reinterpret_cast<const RGNDATA*>(&data)));
}

// Merges `from` into `into`.
bool Absorb(ScopedRegion& into, const ScopedRegion& from) {
  return ::CombineRgn(into.get(), into.get(), from.get(), RGN_OR) != ERROR;
}

}  // namespace

ScopedRegion RegionFromRects(std::span<const RunRect> rects) {
  if (rects.empty()) return ScopedRegion(::CreateRectRgn(0, 0, 0, 0));

  // Regions waiting to be merged, each the union of 2^level consecutive chunks, levels falling
  // towards the back: two neighbours of the same level are merged at once, so every merge
  // joins regions of similar size and each rectangle is copied about log2(n) times.
  struct Pending {
    ScopedRegion region;
    int level;
  };
  std::vector<Pending> pending;
  ChunkData data;
  for (std::size_t at = 0; at < rects.size(); at += kChunk) {
    const std::size_t count = std::min(kChunk, rects.size() - at);
    ScopedRegion region = RegionOfChunk(rects.subspan(at, count), data);
    if (!region) return {};
    int level = 0;
    while (!pending.empty() && pending.back().level == level) {
      if (!Absorb(pending.back().region, region)) return {};
      region = std::move(pending.back().region);
      pending.pop_back();
      ++level;
    }
    pending.push_back(Pending{std::move(region), level});
  }
  while (pending.size() > 1) {
    if (!Absorb(pending[pending.size() - 2].region, pending.back().region)) return {};
    pending.pop_back();
  }
  return std::move(pending.front().region);
}

}  // namespace pelimo::katanuki
