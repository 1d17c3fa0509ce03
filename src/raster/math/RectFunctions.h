// Small functions over QuickDraw rectangles (top, left, bottom, right) that palette controls,
// the document window, selections, documents and effects share. Where one of two rectangles is
// changed, it is the second.
#pragma once

#include "raster/RasterTypes.h"

// The interiors overlap; rectangles that only share an edge do not.
bool rects_overlap(Rect const& a, Rect const& b);
void offset_rect(Rect& r, short dh, short dv);
// Moves left and right inwards by `dh`, top and bottom by `dv`; negative values grow it.
void inset_rect(Rect& r, short dh, short dv);
// `b` becomes the smallest rectangle holding both; an empty `a` still widens it.
void merge_rect(Rect const& a, Rect& b);
// `b` becomes the common part, edge by edge; the result may be empty.
void intersect_rect(Rect const& a, Rect& b);
// Clips `r` to `limit` edge by edge and moves the matching edge of `s` by the same distance, so a
// destination and its source rectangle are clipped together.
void parallel_clip_rect(Rect& r, Rect& s, Rect const& limit);
