// Moving a rectangle of a picture database between representations and between databases: colour
// to float luminance and back (an anti-aliased threshold image, a coverage mask in one colour, or
// plain grey), a linear remap of floats, copying and swapping rectangles, and a rectangle's colours
// reduced to a colour set by median cut. Each works row by row, calls its progress after each row
// with the share of rows done, and leaves everything as it was when its row buffers cannot be had.
//
// fracproc is the progress callback effects and the auto-painting tools hand to these and to the
// kernels: a stage's own 0 .. 1 mapped through wk_stepfactor and wk_offset onto the whole run.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"
#include "raster/tiles/PictureDatabase.h"

using DatabaseProgress = void (*)(float fraction);

// The share of the whole the running stage takes and the share done before it (fields of
// effects::effects_state()).
extern float& wk_stepfactor;
extern float& wk_offset;

// Reports f * wk_stepfactor + wk_offset to the progress display, which may latch the user's stop
// in effects::aborted for the effect to test after the call.
void fracproc(float fraction);

// Pixels to floats: 0.3 R + 0.59 G + 0.11 B over 255; the top byte is dropped.
void convert_to_luminance(picture_database db, const Rect* rect, DatabaseProgress progress);
// Floats to grey pixels: each pixel the share of the cell between it and its right and lower
// neighbours that lies above the threshold (a value equal to it is outside).
void convert_to_pixel(picture_database db, const Rect* rect, float threshold, DatabaseProgress progress);
// The same share in the top byte, below it the colour's red, green and blue.
void convert_to_masked_pixel(picture_database db, const Rect* rect, float threshold, unsigned long colour,
                             DatabaseProgress progress);
// Floats to grey pixels of the same level (clamped to 0 .. 1).
void convert_to_pixel_classic(picture_database db, const Rect* rect, DatabaseProgress progress);
// Each float v becomes (v - low) / (high - low) within 0 .. 1; with high equal to low, values
// above low become 1 and the rest 0.
void transfer_database(picture_database db, const Rect* rect, float low, float high,
                       DatabaseProgress progress);
// The source's rectangle into the destination at the same place: mask bytes with `mask`, whole
// pixels otherwise.
void copy_database(picture_database source, picture_database destination, const Rect* rect,
                   DatabaseProgress progress, bool mask);
// The two rectangles exchanged.
void swap_databases(picture_database first, picture_database second, const Rect* rect,
                    DatabaseProgress progress);
// colours[0 .. n - 1] := n representative colours 0x00RRGGBB of the rectangle, in the median cut's
// order. Alert 11 when the row buffer or the histogram cannot be had; the array is then left as
// it was (as it is when the colour table cannot be had). n is 1 .. 4094.
void compute_color_set_database(picture_database db, const Rect* rect, short n, unsigned long colours[],
                                DatabaseProgress progress);
