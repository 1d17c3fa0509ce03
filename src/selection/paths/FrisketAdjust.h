// What the path adjuster computes before anything is drawn: the eight hot spots of a selected
// path or closed group and which one a point hits, the pick of a path under the pointer (nearest
// outline, then inside), the paths a rubber band takes, and the factors of the scale, skew and
// rotate drags. Points and bounds are 16.16 picture units; `one` is one screen pixel in them.
#pragma once

#include <cstdint>

#include "base/Bounds.h"
#include "raster/Queue.h"
#include "raster/RasterTypes.h"

class picture;
struct frisket;

constexpr short kNoFrisketHotspot = -1;

// The hot spots of bounds, numbered 0 (left, top), 1 (left, middle), 2 (left, bottom),
// 3 (middle, bottom), 4 (right, bottom), 5 (right, middle), 6 (right, top), 7 (middle, top).
void frisket_hotspot_points(Bounds const& b, int32_t out[8][2]);
// The point lies in the 5-pixel square of the hot spot `s`: 2 pixels before, strictly less than 3
// after on each axis.
bool frisket_pt_in_hotspot(int32_t one, int32_t const* p, int32_t const* s);
// The hot spot under `p` among the owners of the queue, newest (last) first and, within one path,
// the lowest number; kNoFrisketHotspot when none.
short frisket_hotspot_at(queue* q, int32_t const* p, int32_t one);
// Calls `fn` for every hot-spot owner of the queue: selected plain paths and selected closed
// groups, and those inside open groups.
void for_each_hotspot_owner(queue* q, void (*fn)(frisket* owner, void* context), void* context);

// The top-level path whose outline passes within 2 screen pixels of `p` (the nearest), else the
// first path in list order (newest first, into open groups) that holds `p`; none when neither.
frisket* pick_frisket_at(picture* p, int32_t const* point, int32_t one);
// The inside pick alone; `was_selected` tells whether the path found is selected.
frisket* rt_pick_frisket(picture* p, int32_t const* point, bool* was_selected);

// Picture pixels (top, left, bottom, right) as ordered 16.16 bounds.
void convert_rect(Rect const& r, Bounds* out);
// selfrisket on every top-level path whose bounds touch or overlap `b` (members of open groups
// one by one).
void pick_friskets_within(queue* q, Bounds const& b);

// The fixed point, the scaling axes and the cursor of a scale handle.
struct FrisketScaleHandle {
  int32_t anchor[2];
  bool x_scales, y_scales;
  short cursor;
};
FrisketScaleHandle frisket_scale_handle(Bounds const& b, short handle);
// The factors that carry the press point to `p` about `anchor` on each scaling axis; false when the
// move is to be ignored (the pointer on the fixed point, or the press on it on both axes). An axis
// whose press lies on the fixed point's line keeps 1.0. With `proportional` (Shift, both axes) the
// shorter side of `b` takes the magnitude of the longer side's factor, keeping its own sign.
bool frisket_scale_factors(FrisketScaleHandle const& h, int32_t const* press, int32_t const* p,
                           bool proportional, Bounds const& b, int32_t* xf, int32_t* yf);

// The skew of an edge handle (1, 3, 5, 7): its fixed point, whether x drives it, the cursor.
struct FrisketSkewHandle {
  int32_t anchor[2];
  bool x_apply;
  short cursor;
};
FrisketSkewHandle frisket_skew_handle(Bounds const& b, short handle);
// The skew factors for the pointer at `p` after a press at `s`; false when ignored.
bool frisket_skew_factors(FrisketSkewHandle const& h, int32_t const* s, int32_t const* p, int32_t* xf,
                          int32_t* yf);
// The rotation matrix (a, b, c, d) turning `s` towards `p` about `anchor`; false for p = anchor.
bool frisket_rotation_matrix(int32_t const* anchor, int32_t const* s, int32_t const* p, int32_t* m);
