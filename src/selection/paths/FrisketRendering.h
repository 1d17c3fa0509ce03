// Selection paths drawn into the selection mask (the top byte of a picture's colour pixels: 0
// selected, 255 not): a scan converter with 4 x 4 samples a pixel that adds a path's area, or
// takes it away for an inverted path; the feathered form that draws into scratch, softens it and
// merges it back; and the walk that draws every rendered path of a queue.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"

class picture;
class picture_database;
struct frisket;
struct queue;

// Draws the path and its holes into the mask of the picture's colour store, or of its scratch
// store (the wet-paint store) with `into_scratch`. `changed` becomes the rectangle of the pixels
// written, (0, 0, 0, 0) when none. False when memory for the drawing could not be had (nothing
// was written then).
bool render_frisket(picture* p, frisket* f, bool into_scratch, Rect* changed);
// Draws the path with its feather radius; see the source for the two ways. False when memory ran
// out (the alert was shown and nothing, or the hard-edged rendering only, was written).
bool render_frisket_and_feather(picture* p, frisket* f, Rect* changed);
// Draws every path of the queue that is rendered and neither representative nor drawn by control
// points, in queue order, entering groups; `changed` becomes the union of what they changed. For
// the current document the selection bounds, the mask flags and the marquee follow; a path that
// could not be drawn shows alert 11 and leaves the paths-rendered flag clear. False then.
bool render_frisket_queue(picture* p, queue* friskets, Rect* changed);
// Merges a softened rendering in the mask of `source` into the mask of `target` within `r`, adding
// it, or taking it away for an inverted path.
void merge_friskets(picture_database& source, picture_database& target, Rect const& r, frisket* f);

// The two mask formulas of a pixel written with coverage k of 16 samples (16: full), and of a
// softened coverage s of 255 merged in; t is the mask byte before.
uint8_t mask_after_coverage(uint8_t t, int k, bool inverted);
uint8_t mask_after_merge(uint8_t t, int s, bool inverted);
