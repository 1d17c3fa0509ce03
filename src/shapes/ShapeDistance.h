// How near a point lies to a shape's outline, for tools that follow shapes.
#pragma once

#include <cstdint>

class shape;

// The distance of two 16.16 points (x then y), in 16.16, rounded.
int32_t GetDistance(int32_t const* a, int32_t const* b);

// The shape's outline comes within `distance` (16.16 window pixels) of the 16.16 picture point in
// the focused edit area: its picture distance times the area's scale. False without a focused
// edit area, a shape or a point, and for a hidden shape unless `flag`.
bool IsShapeInDistance(shape* s, int32_t const* point, int32_t distance, bool flag);
