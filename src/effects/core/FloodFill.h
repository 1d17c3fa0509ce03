// A seed fill over a raster it never sees: the caller says which pixels belong to the region and
// receives each horizontal run of it once. The fill walks the region row by row, each run found
// casting a "shadow" onto the rows next to it to be scanned later; memory grows with the region's
// outline, not its area. One fill at a time: a span routine must not start another.
#pragma once

#include <cstddef>

// Fills from (x, y). `is_interior` must answer 0 outside the raster and for pixels already handed
// to `span_routine` (which may be null). Returns 0 when done, -1 when stopped by abort_flood or
// when memory for the fill's records ran out (spans already delivered stay delivered).
int flood_fill(int x, int y, int (*is_interior)(int x, int y),
               void (*span_routine)(int left, int right, int y));

// Stops the running fill before it visits the next shadow; meant for the span routine.
void abort_flood();

// Where the fill takes memory for its records, in blocks; null means none could be had. Tests put
// a failing one in place to see the fill give up cleanly.
using FloodBlockAllocator = void* (*)(std::size_t bytes);
extern FloodBlockAllocator& flood_block_allocator;  // a field of effects::effects_state()
