// Blends of the same area of two to five tiles into a display buffer (tracing views).
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"

// ITile appears here by pointer alone, so this forward declaration is enough and includers do not
// pull in the tile class.
class ITile;

using view_tracing_proc = void (*)(ITile* t0, ITile* t1, ITile* t2, ITile* t3, ITile* t4, uint32_t* dst,
                                   short src_row, short dst_row, short step, Rect* r);

// The four functions share the exact signature of view_tracing_proc, so a caller can pick one into
// such a pointer; changing one parameter list means changing the alias and the other three too.
void tile_to_view_tracing(ITile* t0, ITile* t1, ITile* t2, ITile* t3, ITile* t4, uint32_t* dst, short src_row,
                          short dst_row, short step, Rect* r);
void tile_to_view_tracing3(ITile* t0, ITile* t1, ITile* t2, ITile* t3, ITile* t4, uint32_t* dst,
                           short src_row, short dst_row, short step, Rect* r);
void tile_to_view_tracing4(ITile* t0, ITile* t1, ITile* t2, ITile* t3, ITile* t4, uint32_t* dst,
                           short src_row, short dst_row, short step, Rect* r);
void tile_to_view_tracing5(ITile* t0, ITile* t1, ITile* t2, ITile* t3, ITile* t4, uint32_t* dst,
                           short src_row, short dst_row, short step, Rect* r);
