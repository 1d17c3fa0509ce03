// Freehand entry: while a path is dragged out, its points and pressures go into the entry path
// (FrisketSet.h) with a dot on screen for each; and the invalidation of the area a path covers.
// The entry path holds at most 5000 points; further ones are ignored. It is left open: the caller
// closes it and hands it on.
#pragma once

#include <cstdint>

#include "base/Bounds.h"
#include "raster/RasterTypes.h"

class canvas;

constexpr int kEntryPointCapacity = 5000;

// Where the points are drawn: the document whose view converts window points, and what shows one
// dot in its window (exclusive-or, so that drawing it twice takes it away); `first` comes with the
// path's first dot, when the pen is set to the exclusive-or mode. Without a dot drawer nothing
// shows.
struct FreehandView {
  canvas* doc = nullptr;
  void (*xor_dot)(void* context, Point window, bool first) = nullptr;
  void* context = nullptr;
};

// Starts the entry path with one point (16.16 window coordinates) and its pressure; false without
// an entry path or a document.
bool frisket_first_point_pressure(FreehandView const& view, int32_t const* window_point, int32_t pressure);
// Appends a point while the entry path holds 1 to 4999 points; false (nothing done) otherwise.
bool frisket_next_point_pressure(FreehandView const& view, int32_t const* window_point, int32_t pressure);
// The pressure stored with entry point i.
int32_t entry_point_pressure(int i);

// Marks the window area of the bounds (16.16 picture) grown by one pixel, and the document area
// from floor(top), floor(left) to ceil(bottom), ceil(right), for redisplay.
void inval_bounds(canvas* doc, Bounds const& bounds);
