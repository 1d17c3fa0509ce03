// The eight transform handles of a reference layer: where they lie, which one a window point
// hits, and the transforms that the scale, skew and rotate drags make; and the predicates that
// tell what a group holds. The drags' tracking and drawing are the application's.
#pragma once

#include <cstdint>

#include "picture/model/Picture.h"

// Handle numbers run clockwise from the bottom-left corner: even numbers are corners, odd numbers
// edge midpoints.
struct FloaterHandle {
  short number;
  // The anchor of the scale drag, the opposite handle: 0 left, 1 middle, 2 right (x); 0 top, 1
  // middle, 2 bottom (y), on the source's own edges.
  short anchor_x, anchor_y;
  bool scales_x, scales_y;
  short cursor;
};
inline constexpr FloaterHandle kFloaterHandles[8] = {
    {0, 2, 0, true, true, 120},  {1, 2, 1, true, false, 118}, {2, 2, 2, true, true, 117},
    {3, 1, 2, false, true, 119}, {4, 0, 2, true, true, 116},  {5, 0, 1, true, false, 118},
    {6, 0, 0, true, true, 121},  {7, 1, 0, false, true, 119},
};
// The order in which a hit test tries the handles: corners first.
inline constexpr short kHandleSearchOrder[8] = {2, 4, 0, 6, 3, 1, 5, 7};
// The order in which they are drawn.
inline constexpr short kHandleDrawOrder[8] = {2, 3, 4, 1, 0, 7, 5, 6};
constexpr short kSkewCursorSides = 123, kSkewCursorEnds = 122, kRotateCursor = 217;
constexpr short kNoHandle = -1;

// The 16.16 picture points of the eight handles (by number) of a layer that has handles: a shape
// (on its 16.16 bounds), a group of nothing but shapes and a floating reference layer with a
// source (on their last pixels). False for every other layer; a text layer's come from its
// display bounds through text_handle_points.
bool floater_handle_points(cruiser const* item, int32_t points[8][2]);
// The handles of a text's display bounds: the corners and the means of neighbouring corners.
void text_handle_points(float left, float top, float right, float bottom, int32_t points[8][2]);
// The handle whose seven-pixel square (-3 .. +3 about its point) holds `p`, corners first;
// kNoHandle for none. `window` holds the handles' window points by number.
short floater_handle_hit(Point const window[8], Point p);

// The drags' transforms. Each takes the transform as it was at the mouse-down and the pointer's
// state now, and gives the new transform with its backward matrix; false when the round is
// skipped (nothing to apply, or a matrix without an inverse).
// Skew, edge handles: (dx, dy) the pointer's 16.16 offset from the start.
bool skew_floater_transform(ref_trans const& old, short handle, int width, int height, int32_t dx, int32_t dy,
                            ref_trans* out);
// Scale: q the start point and p the pointer, both in reference coordinates under `saved`;
// `source` the source's bounds; `proportional` for Shift on a corner.
bool scale_floater_transform(ref_trans const& saved, short handle, Rect const& source, bool proportional,
                             int32_t const* q, int32_t const* p, ref_trans* out);
// Rotate, corner handles, about the anchor `a`: q the start point, p the pointer (16.16 picture).
bool rotate_floater_transform(ref_trans const& saved, int32_t const* a, int32_t const* q, int32_t const* p,
                              ref_trans* out);
// The toolbox's fixed-point angle (16.16 radians) of a vector, and sine and cosine in 2.30.
int32_t fix_atan2(int32_t y, int32_t x);
int32_t frac_sin(int32_t angle);
int32_t frac_cos(int32_t angle);

// What a group holds; false for anything that is not a group. The "all" forms accept an empty
// group; group_has_lock looks at the locks of members that are not groups only.
bool is_group_of_all_shapes(cruiser const* item);
bool is_group_of_all_real_pictures(cruiser const* item);
bool is_group_of_all_pfloaters(cruiser const* item);
bool group_has_real_pictures(cruiser const* item);
bool group_has_shapes(cruiser const* item);
bool group_has_pfloaters(cruiser const* item);
bool group_has_lock(cruiser const* item);
