// Pic buffers with per-pixel transparency copied into windows, optionally faded, and the 'PIKT'
// pictures: one pic buffer stored with its rectangle and every pixel most significant byte first;
// and the colour icons, stored as PNG.
#pragma once

#include "raster/RasterTypes.h"

namespace platform {
class Window;
}

namespace palettes {

constexpr long kGhostFade = 0x8000;  // one half in 16.16

// Copies `picture` into the window's content at `dest`, clipped to `clip`: a pixel's top byte t
// weights the window against it (0 the pixel, 255 the window). With a fade f (16.16) an opaque
// pixel shows at the strength f. Nothing unless the picture exists and `dest` meets `clip`; a
// picture whose size is not `dest`'s is reported ("AlphaBlit: size mismatch") and not drawn.
void AlphaBlit(platform::Window* window, char** picture, const Rect& dest, const Rect& clip, long fade);
// Half-faded when `ghost`, else without fade.
void AlphaBlit(platform::Window* window, char** picture, const Rect& dest, const Rect& clip, bool ghost);
// Swaps the rectangle and every pixel between the stored order and the native one; the pixel
// count comes from the rectangle in native order. Nothing for a null handle.
void ByteSwapPIKT(char** picture, bool fromStored);
// Draws 'PIKT' `id` of the program's resources centred in `dest` (clipped to `clip`), unfaded.
void DrawPikt(short id, const Rect& dest, const Rect& clip, platform::Window* const& window);
// Draws colour icon 'cicn' `id` (a PNG) at its own size centred on `dest`, clipped to `clip`.
// Nothing when the window, the icon or its picture is missing.
void DrawColourIcon(short id, const Rect& dest, const Rect& clip, platform::Window* const& window);

}  // namespace palettes
