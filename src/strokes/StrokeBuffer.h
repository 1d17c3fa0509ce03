// The kept stroke: up to 1200 points of the last recorded stroke, for replays and for taking the
// pen's expression values of a new stroke from it; and its geometry once centred.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "brushengine/core/BrushTracking.h"
#include "raster/RasterTypes.h"

constexpr short kStrokeBufferPoints = 1200;

extern BrushSavePnt* stroke_array;  // kStrokeBufferPoints records once init_stroke has run
extern short nstroke;
// Take pressure, tilt, bearing, wheel and rotation from the kept stroke instead of the pen.
extern bool use_stroke_data;
extern short gstrokeoffset;  // next kept point for use_stroke_data

// The geometry of the centred stroke, 16.16.
extern int32_t stroke_original_start[2];   // x, y of its first point before centring
extern int32_t stroke_original_center[2];  // cx, cy
extern int32_t stroke_center_x;            // the negated first point after centring
extern int32_t stroke_center_y;
extern int32_t stroke_bounds[4];  // min x, min y, max x, max y about the centre

// Allocates the buffer; false when it cannot be had.
bool init_stroke();
void start_stroke();
// Keeps a copy while fewer than kStrokeBufferPoints are kept; later points are dropped.
void save_stroke(BrushSavePnt const* pt);
// Moves the kept points so that their bounding box is centred on the origin.
void center_stroke();
// Forward: the first point becomes the origin; backward restores the centred form.
void uncenter_stroke(bool forward);
// Forward: the centred stroke goes back to where it was drawn.
void unoffset_stroke(bool forward);
// The kept stroke's bounds in whole pixels, one pixel wider on each side.
void stroke_max_rect(Rect* r);

// The point the engine is handed under use_stroke_data: position and time from `pt`, the pen's
// other values from the next kept point (the first for a first point); past the last kept point,
// pressure 0 and the last point's angles. `pt` itself when the kept stroke is not used.
BrushSavePnt stroke_data_point(BrushSavePnt const& pt, bool first, bool replaying);

// A saved stroke as the resource loader gives it (in host order; big-endian in the file, which the
// 'STRK' flipper turns): a 16-bit count n, then n points of 32
// bytes (the eight values of a point), or of 28 in the older form without the rotation, which
// becomes 0. A resource is of the newer form exactly when it is 2 + 32 n bytes long. `points`
// takes at most `room` points; a count that is negative, above `room` or beyond the resource's
// bytes loads nothing (false, `count` and `points` untouched), as does any missing argument.
bool set_stroke_array(std::span<const std::uint8_t> resource, short* count, BrushSavePnt* points, short room);
// The same form made from `count` points (the newer form, 2 + 32 count bytes).
std::vector<std::uint8_t> pack_stroke_array(short count, const BrushSavePnt* points);
