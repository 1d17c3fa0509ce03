// The drop stores: the pen types that drag the picture's own pixels along the stroke instead of
// laying colour. Each pixel under the dab takes the pixel some way behind it along the stroke
// direction, the distance growing with its coverage (and the paper grain for the grainy types) up
// to the grain setting times the radius. Both stores read the whole dab from the unchanged picture
// into the clone buffer first, then write it back, so no result feeds another.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"

struct BrushStateRec;

// The colour store and the impasto store of pen types 17, 25, 26 and 27.
void drop_store(void* pen, Point where, void* unused, void* pict, BrushStateRec* state);
void drop_depth_store(void* pen, Point where, void* unused, void* pict, BrushStateRec* state);

// Their rectangle, row and span procedures, driven by for_all_pen_spans with the store's context:
// first pass (rowproc + spanproc) computes the moved pixels, second (rowproc2 + storespan) writes
// them back.
void drop_rectproc(Rect* clipped, Rect* clipped_in_dab, Point corner, short hot_column, short hot_row,
                   void* context);
void drop_rowproc(short row, void* context);
void drop_spanproc(uint8_t* coverage, short count, short first_column, short row, void* context);
void drop_depth_rowproc(short row, void* context);
void drop_depth_spanproc(uint8_t* coverage, short count, short first_column, short row, void* context);
void drop_rowproc2(short row, void* context);
void drop_storespan(uint8_t* coverage, short count, short first_column, short row, void* context);
void drop_depth_storespan(uint8_t* coverage, short count, short first_column, short row, void* context);

// The largest weight a pixel can have for a pen type and selection mode (1 none, 2 by the
// selection, 3 by its complement): the divisor of the displacement steps.
int32_t drop_weight_divisor(int pen_type, int selection_mode);
