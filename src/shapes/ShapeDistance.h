// How near a point lies to a shape's outline, for tools that follow shapes.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"

class cruiser;
class shape;
struct control_point;

// How near a pixel's centre the outline of a shape must pass for a click there to find it.
constexpr int32_t kShapeHitDistance = 0x40000;

// The distance of two 16.16 points (x then y), in 16.16, rounded.
int32_t GetDistance(int32_t const* a, int32_t const* b);

// The distance from p to the nearest point of the segment a-b: the foot of the perpendicular
// kept within the segment's rows (within its columns for a horizontal segment).
int32_t GetDistanceSegment(int32_t const* a, int32_t const* b, int32_t const* p);
// The distance from p to segment a (from a's anchor to b's anchor), flattened at 1 pixel: pairs of
// points farther apart than `step` count as segments, nearer ones as their first point.
// 0x7fffffff when the point buffer is held by someone else.
int32_t GetDistanceBezier(control_point const* a, control_point const* b, int32_t const* p, int32_t step);
// The smallest over the shape's segments, its closing segment included (sub-shapes are not
// measured); 0x7fffffff when it has none.
int32_t GetDistanceBezier(shape const* s, int32_t const* p, int32_t step);

// The shape's outline comes nearer than `distance` (16.16 window pixels) to the 16.16 picture
// point in the focused edit area: its picture distance times the area's scale, truncated. False
// without a focused edit area, a shape or a point, and for a hidden shape unless include_hidden.
bool IsShapeInDistance(shape* s, int32_t const* point, int32_t distance, bool include_hidden);

// The picture distance (16.16, rounded) from the point to the shape's outline, flattened; none
// (the largest value) for a shape without points.
int32_t shape_outline_distance(shape const& s, int32_t const* point);

// The shape when its outline passes within kShapeHitDistance of the pixel `where`; else none.
cruiser* shape_hit_at(cruiser* item, Point where);
