// The rectangle arithmetic of the rectangle and oval selection tools: a corner point kept on the
// picture, and a rectangle kept to a width / height ratio near given limits. Points are (v, h) and
// rectangles (top, left, bottom, right), in document pixels.
#pragma once

#include "raster/RasterTypes.h"

class picture;

// Clamps `point` so that a square of `size` pixels starting there stays on the picture: each
// coordinate at least 0 and at most the width (height) less `size`.
void scissor(picture const* pict, Point* point, short size);

// The rectangle with one corner at `anchor` and the opposite one towards `current` whose
// width / height is `ratio`, its sides first kept near `limits` with the margin. The shorter
// side decides; a pointer on the anchor gives an empty rectangle at the anchor. Sizes that the
// limits would make negative count as 0, so the rectangle is never inside out.
void constrain_rect(Point const* anchor, Point const* current, Rect* out, Rect const* limits, short margin,
                    double ratio);
