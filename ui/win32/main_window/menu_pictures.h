// The 16 x 16 pictures of the character's menu, drawn by the program itself:
//   0 a tool, 1 a mailbox, 2 a note, 3 nothing, 4 a globe, 5 a power button, 6 a question mark.
#pragma once

#include <windows.h>

#include "platform/win32/handles.h"

namespace pelimo {

inline constexpr int kMenuPictureSize = 16;
inline constexpr int kMenuPictureCount = 7;

// A 32-bit bitmap with an alpha channel (transparent around the drawing), as menus take it;
// null for picture 3 (which is empty on purpose) and for an index outside 0..6.
win32::ScopedBitmap DrawMenuPicture(int index);

}  // namespace pelimo
