// The work of Katanuki.dll without the window: picture in a DC -> region.
#pragma once

#include <windows.h>

#include "platform/win32/handles.h"

namespace pelimo::katanuki {

// The region of the non-background pixels of the `width` x `height` picture selected in
// `picture` (background = the colour of pixel (0, 0)). An empty region for a picture without
// pixels. No region (a null owner) when an argument is negative or a GDI call fails. Throws
// std::bad_alloc when the pixels or the rectangle list do not fit in memory.
win32::ScopedRegion RegionFromPicture(HDC picture, int width, int height);

}  // namespace pelimo::katanuki
