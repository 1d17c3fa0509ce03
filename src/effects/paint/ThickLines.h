// Thick anti-aliased line segments whose half-width changes linearly from one end to the other,
// with round caps and round joins, drawn into the alpha bytes of a coverage plane of a picture
// (which keeps the highest coverage any shape gave a pixel) or into a preview buffer (white
// moved toward the current colour by the coverage). One target at a time.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"

class canvas;
class picture;
class picture_database;

// Starts drawing on `plane` of `pic` (its size); in coverage mode the edge profile follows the
// current brush variant's profile kind. False when the row buffers cannot be had.
bool start_picture_line_rendering(canvas* doc, picture* pic, picture_database* plane, bool coverage,
                                  bool unused);
// Starts drawing on a preview buffer of rows x cols pixels, which becomes white with alpha 0.
bool start_preview_line_rendering(uint32_t* buffer, short rows, short cols);
// Ends drawing (frees the row buffers); a pending segment stays pending.
void end_line_rendering();

// Points are 16.16 (x, y) pairs in target pixels, half-widths 16.16. Each drawing call answers
// whether it drew into a non-empty clipped rectangle and then stores that rectangle in `out`.
// Queues p0 -> p1, drawing the pending segment's body and the round join (or the start cap of a
// first segment). A zero-length segment draws nothing and changes nothing.
bool render_line(const int32_t* p0, const int32_t* p1, int32_t w0, int32_t w1, Rect* out, bool hard_edges,
                 bool unused = false);
// Draws the pending segment with its end cap and clears it.
bool render_line_end(Rect* out, bool hard_edges, bool unused = false);
// The clipped rectangle a segment with its two end discs can touch, drawing nothing; false when it
// lies wholly outside the target.
bool render_line_rect(const int32_t* p0, const int32_t* p1, int32_t w0, int32_t w1, Rect* out,
                      bool hard_edges);

// The edge profile of the current brush variant's profile kind: 4097 levels, or none (linear).
void compute_profile_table();
const uint8_t* line_profile_table();

// Rounding as the drawing uses it: floor and ceiling into 16 bits, and rounding with exact halves
// toward zero.
short dfloor(double x);
short dceiling(double x);
short dround(double x);
