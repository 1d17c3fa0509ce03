// Geometry of tile outlines: orientation, area, the even-odd point test, bounds, the outward
// offset that makes an outset, loops cut after an offset, the subtraction with which a new tile
// is cut back from the outsets it would enter, and the tile under a point.
#pragma once

#include <cstdint>

#include "mosaic/MosaicRecords.h"

// 16.16 product and quotient, computed in double and truncated toward zero.
int32_t fixed_mul(int32_t a, int32_t b);
int32_t fixed_div(int32_t a, int32_t b);

// 1 when the outline's signed sum is zero or positive, else 0.
int tile_boundary_ort(tile_boundary const* b);
bool orient_tile_boundary(tile_boundary* b, int wanted);
void reverse_tile_boundary(tile_boundary* b);
// Twice the enclosed area, 16.16; 0x7FFF0000 when a large outline's area overflows.
int32_t tile_boundary_area(tile_boundary const* b);
// -1, 0 or 1: whether the edge a-b crosses the ray from p toward +x.
int findcrossing(tile_point p, tile_point a, tile_point b);
int pt_in_tile_boundary(tile_point p, tile_boundary const* b);
bool pt_in_bounds(tile_point p, fixed_bounds const& r);
bool bounds_overlap(fixed_bounds const& a, fixed_bounds const& b);
void tile_boundary_bounds(tile_boundary* b);
tile_boundary* compress_degenerates(tile_boundary* b);
// Cuts off the loops of a self-intersecting outline; the outline kept may be a new one (the old
// one is freed then).
tile_boundary* trim_self_intersections(tile_boundary* b, fixed_bounds const& reference);
// A new outline offset outward by d from an outline in orientation 0; null without memory.
tile_boundary* widen_tile_boundary(tile_boundary* b, int32_t d);
// A new outline offset inward by d; null without memory or when the outline would collapse.
tile_boundary* inset_tile_boundary(tile_boundary* b, int32_t d);
void scale_tile_boundary(tile_boundary* b, int32_t sx, int32_t sy);
void translate_tile_boundary(tile_boundary* b, int32_t dx, int32_t dy);

// The parts of A outside B (both in orientation 1) appended to `out` as outlines; `found` tells
// whether the two meet. False (nothing added) without memory.
bool tile_subtract(tile_boundary* a, tile_boundary* b, queue* out, bool* found);
// Cuts the new tile's outline back from the existing tile's outset; with nothing left the tile
// has no outline.
void chop_tile(mosaic_tile* fresh, mosaic_tile const* existing);
mosaic_tile* pick_tile(canvas* doc, tile_point p);
