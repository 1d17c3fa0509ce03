// What an effect, fill or transform bound to the selection acts on, and where: the document's
// three working rectangles (effect_rect in document coordinates, effect_rect_local in the target's
// own, effect_screen_rect in the window) and the property bar's selection read-out.
#pragma once

#include "raster/RasterTypes.h"

class canvas;

// Fills the flags (null ones are skipped; all start false) and the working rectangles:
// `rectangle_only` the effect may ignore the mask; `on_floater` it acts on the current layer;
// `on_mask` on a mask (a mask channel, or the current layer's own or layer mask); `whole` on the
// whole picture or layer. The drop of a floating selection before the effect is not built: with
// no floating selections inside layers it changes nothing.
void is_selection_effect(canvas* doc, bool* rectangle_only, bool* on_floater, bool* on_mask, bool* whole,
                         bool keep_floating_selection);

// What the property bar's position and size read-out shows: 0 nothing, 1 the working rectangle of
// a rectangular selection, 2 the bounds of rendered selection paths.
short rt_corner_display_kind();
// The rectangle of that read-out for the current document (empty for kind 0).
Rect rt_corner_rect();
// Keeps the read-out in step (`tracking` while a selection is dragged out): the palettes are
// handed the rectangle of rt_corner_rect().
void update_rt_corner_info(bool tracking);
