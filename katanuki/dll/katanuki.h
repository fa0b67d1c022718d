// Katanuki.dll: cuts a window to the outline of a picture. Pelimo.exe links against it at load
// time (CMake target `Katanuki`).
#pragma once

#include <windows.h>

// Callers import the function; the DLL itself exports it through Katanuki.def.
#ifdef KATANUKI_BUILDING_DLL
#define KATANUKI_API
#else
#define KATANUKI_API __declspec(dllimport)
#endif

#ifdef __cplusplus
extern "C" {
#endif

// Gives `window` the shape of the picture selected in `picture` (top-left pixel at (0, 0),
// `width` x `height` pixels): pixels of the colour of pixel (0, 0) become holes, all others
// stay. Pixel coordinates are the window's own (the picture is drawn at its top-left corner).
// The window is redrawn.
//
// Returns the region now set as the window's shape. It belongs to the window system from then
// on: do not use or delete it. On failure (bad arguments, no memory, a GDI call refused) the
// result is null and the window's shape is unchanged. A picture that is all background gives
// an empty region: the window still exists but shows nothing.
KATANUKI_API HRGN WINAPI Katanukisparent(HWND window, HDC picture, int width, int height);

#ifdef __cplusplus
}
#endif
