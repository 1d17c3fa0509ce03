// How near a point lies to a shape's outline, for tools that follow shapes.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"

class cruiser;
class shape;

// How near a pixel's centre the outline of a shape must pass for a click there to find it.
constexpr int32_t kShapeHitDistance = 0x40000;

// The distance of two 16.16 points (x then y), in 16.16, rounded.
int32_t GetDistance(int32_t const* a, int32_t const* b);

// The shape's outline comes within `distance` (16.16 window pixels) of the 16.16 picture point in
// the focused edit area: its picture distance times the area's scale. False without a focused
// edit area, a shape or a point, and for a hidden shape unless `flag`.
bool IsShapeInDistance(shape* s, int32_t const* point, int32_t distance, bool flag);

// The picture distance (16.16, rounded) from the point to the shape's outline, flattened; none
// (the largest value) for a shape without points.
int32_t shape_outline_distance(shape const& s, int32_t const* point);

// The shape when its outline passes within kShapeHitDistance of the pixel `where`; else none.
cruiser* shape_hit_at(cruiser* item, Point where);
