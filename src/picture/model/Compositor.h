// Compositing of one row or one column of a document with all its layers, the 2 x 2
// neighbourhood sampler, and the reading of a picture's colour with its wet paint. No composited
// image is kept: every run is computed on demand through preallocated scratch rows.
#pragma once

#include <cstdint>

#include "picture/model/Picture.h"
#include "picture/model/Sampling.h"

class layer_mask;

// Scratch storage shared by every compositor (main thread only); made by composite_init.
extern uint32_t* itembuf;        // one item's run before it is combined
extern uint32_t* itembuf2;       // a second item run
extern uint32_t* itemdepth;      // the current depth row; also wet-plane scratch
extern uint32_t* lastitemdepth;  // the depth row cached from the previous run
extern uint8_t* pLMBuf;          // one run of layer-mask bytes
// The depth-row cache: -1 means empty.
extern int32_t lastitemrow;
extern int32_t lastitemcol;
extern int32_t lastitemleng;

constexpr int kMaxRun = 16384;

bool composite_init();
// Empties the depth-row cache; every pass over a document calls it first.
void composite_start();

// The row to composite at step `step` (0 .. rows - 1) of pass number `pass` over `rows` rows: passes
// go alternately down and up. Repeated passes in one direction meet least-recently-used tile reuse
// at its worst when a document holds more tiles than memory (every tile has gone again by the time
// the next pass wants it); turning round at each end starts every pass on the tiles the last one
// left in memory.
inline short composite_pass_row(unsigned pass, short step, short rows) {
  return pass % 2 == 0 ? step : short(rows - 1 - step);
}

// Applies an item's layer mask to its run of n pixels from document row v, column h: mask byte 255
// keeps a pixel, 0 makes it transparent, and a fully transparent pixel stays so; outside the mask's
// rectangle its fill byte holds. Uses pLMBuf.
void mask_item_run(layer_mask const* lm, int v, int h, int n, uint32_t* px);

void get_wet_combined(picture* p, short v, short h, short n, uint32_t* out);
void get_wet_combined(canvas* doc, short v, short h, short n, uint32_t* out);

void pb_get_composited(canvas* doc, short v, short h, short n, uint32_t* out, bool marked_only);
// The document's items (and its impasto) composited over the run already in `out`, which stands
// for the document's own pixels: a thumbnail of a hidden canvas gives a checkerboard there.
void pb_get_composited_over(canvas* doc, short v, short h, short n, uint32_t* out);
void pb_get_composited_extended(canvas* doc, short v, short h, short n, uint32_t* out);
void pb_get_composited_below_floater(canvas* doc, cruiser* stop, short v, short h, short n, uint32_t* out);
void pb_get_column_composited(canvas* doc, short v, short h, short n, uint32_t* out, bool marked_only);
void pb_get_column_composited_below_floater(canvas* doc, cruiser* stop, short v, short h, short n,
                                            uint32_t* out);

// The composite below `stop` of the 2 x 2 neighbourhood of the 16.16 position (x, y), as the
// sampler reads it (pb_get_tmap_neighborhood: half a pixel off, clamped or folded, 15-bit weights),
// with wet paint laid over the document and each layer, and a document that shows its mask giving
// it as grey.
void pb_get_tmap_comp_neighborhood_below_floater(canvas* doc, cruiser* stop, long x, long y, uint32_t* upper,
                                                 uint32_t* lower, unsigned short* fx, unsigned short* fy);
