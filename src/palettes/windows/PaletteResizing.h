// Resizing a palette by the grow box in its bottom right corner: the limits of its size, the
// tracking loop, the stored size that follows and what is drawn again.
#pragma once

#include "base/Event.h"
#include "palettes/PaletteRecords.h"
#include "raster/RasterTypes.h"

namespace palettes {

class score_card_object;

// The window's content, local; a score-card palette leaves out its 1-pixel edges, its scroll
// bar and (flag 0x10) the strip at the bottom. Nothing for a null palette.
void palette_get_content_rect(const palette* p, Rect& r);
// The smallest content: with a scroll bar 211 plus its width by 16 plus its height; otherwise
// the top left corner and every base-state object (a score card 200 wide; a score-card palette's
// scroll bar left out), plus a 12-pixel margin right and below in a palette without cards.
void calculate_min_pal_rect(const palette* p, Rect& r);
// The largest content: the palette's stored size; a score-card palette 270 wide (plus the scroll
// bar with one). All zero for a null palette.
void calculate_max_pal_rect(const palette* p, Rect& r);
// Grows the stored size of the current state (the window resized with an update) or of the base
// state, and the window with it. The tracking loop passes 0 for `d_top` and `d_left`.
void resize_palette(palette* p, short d_top, short d_left, short d_height, short d_width);
// A press in the grow box (`event.where` local to the content). A score-card palette that holds
// exactly one card resizes that card with it.
void palette_grow_box_hit(palette* p, const platform::Event& event);
// Follows the pointer from `start` (local) until the button is released, resizing within the
// limits. Nothing for a null palette or one without a grow box.
void TrackPaletteResize(palette* p, platform::Point start, score_card_object* card, bool free_width);

}  // namespace palettes
